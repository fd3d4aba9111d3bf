/*
 * Reads wrap the batch's document in a temporary SettingsSnapshot, so they follow the snapshot's
 * rules and see writes already made. Writes encode the text, skip values already stored as those
 * bytes, and record the first section that changed.
 */
#include "settings/settingsbatch.h"

#include "settings/settingssnapshot.h"

QString SettingsBatch::ReadString(const QString& section, const QString& name,
                                  const QString& defaultValue) const
{
    // The snapshot constructor takes its document by value, so each read copies m_document.
    return SettingsSnapshot(m_document).ReadString(section, name, defaultValue);
}

qint32 SettingsBatch::ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const
{
    return SettingsSnapshot(m_document).ReadInteger(section, name, defaultValue);
}

bool SettingsBatch::ReadBool(const QString& section, const QString& name, bool defaultValue) const
{
    return SettingsSnapshot(m_document).ReadBool(section, name, defaultValue);
}

void SettingsBatch::WriteString(const QString& section, const QString& name, const QString& value)
{
    const QByteArray stored = IniDocument::encodeValue(value);
    // A missing value compares as nothing, so it is written even when the new text is empty.
    if (m_document.rawValue(section, name) == stored)
        return;
    m_document.setRawValue(section, name, stored);
    // Only the first change sets the section; later changes keep it.
    if (!m_changed)
        m_firstChangedSection = section;
    m_changed = true;
}

void SettingsBatch::WriteInteger(const QString& section, const QString& name, qint32 value)
{
    // QString::number gives decimal text, for example "-5", which parseInteger reads back.
    WriteString(section, name, QString::number(value));
}

void SettingsBatch::WriteBool(const QString& section, const QString& name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}
