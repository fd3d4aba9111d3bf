#pragma once

#include "settings/inidocument.h"

#include <QString>
#include <QtGlobal>

// The values of one settings operation, read and changed together and written back by
// SettingsStore::update() in one replacement of the file. Reads follow the store's reading
// rules and see the batch's own writes; writes store the same text forms as the store's.
class SettingsBatch
{
public:
    explicit SettingsBatch(IniDocument document) : m_document(std::move(document)) {}

    QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const;
    qint32 ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const;
    bool ReadBool(const QString& section, const QString& name, bool defaultValue) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, qint32 value);
    void WriteBool(const QString& section, const QString& name, bool value);

    // Whether a write changed a stored value; a write of the value already stored does not.
    bool isChanged() const { return m_changed; }
    // The section of the first value that changed: the one a failed write names.
    const QString& firstChangedSection() const { return m_firstChangedSection; }
    const IniDocument& document() const { return m_document; }

private:
    IniDocument m_document;
    QString m_firstChangedSection;
    bool m_changed = false;
};
