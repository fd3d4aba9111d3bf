#pragma once

#include "settings/inidocument.h"
#include "settings/settingsreader.h"

#include <QString>
#include <QtGlobal>

// The values of the settings file as read at one moment, with the reading rules every
// reader relies on. SettingsStore reads through a fresh snapshot for each value; take a
// snapshot yourself (SettingsStore::snapshot()) only to read several values within one
// operation, and never keep it beyond that, or another copy's writes go unseen.
class SettingsSnapshot : public SettingsReader
{
public:
    explicit SettingsSnapshot(IniDocument document) : m_document(std::move(document)) {}

    // The value's text. The default comes back when the section does not exist, or when
    // the default is not empty and the value does not exist; otherwise a missing value
    // reads as the empty text, and a value stored as the empty text reads as empty too.
    // Throws AppError "'<name>' のデータ型が不正です" when the value is not valid UTF-8.
    QString ReadString(const QString& section, const QString& name,
                       const QString& defaultValue) const override;
    // The value read as an integer (parseInteger()); the default when the section or the
    // value is missing or the text is no 32-bit integer. Throws as ReadString does.
    qint32 ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const override;
    // ReadInteger with the default as 1 or 0; true for any integer but 0.
    bool ReadBool(const QString& section, const QString& name, bool defaultValue) const override;

private:
    // The value's text with a missing value as empty; throws on a value that is no text.
    QString valueText(const QString& section, const QString& name) const;

    IniDocument m_document;
};
