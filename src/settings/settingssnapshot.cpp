/*
 * Answers reads from one IniDocument. ReadString and ReadInteger check the section first, then
 * valueText decodes the stored bytes and throws on invalid UTF-8. ReadBool builds on ReadInteger.
 */
#include "settings/settingssnapshot.h"

#include "base/apperror.h"
#include "settings/integertext.h"

QString SettingsSnapshot::valueText(const QString& section, const QString& name) const
{
    const std::optional<QByteArray> raw = m_document.rawValue(section, name);
    if (!raw)
        return QString();
    std::optional<QString> text = IniDocument::decodeValue(*raw);
    if (!text)
        throw AppError(QStringLiteral("'%1' のデータ型が不正です").arg(name));
    return *text;
}

QString SettingsSnapshot::ReadString(const QString& section, const QString& name,
                                     const QString& defaultValue) const
{
    if (!m_document.hasSection(section))
        return defaultValue;
    // With an empty default, a missing value still reads as empty through valueText, so that case
    // needs no test here.
    if (!defaultValue.isEmpty() && !m_document.rawValue(section, name))
        return defaultValue;
    return valueText(section, name);
}

qint32 SettingsSnapshot::ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const
{
    if (!m_document.hasSection(section))
        return defaultValue;
    // A missing value gives empty text, which parseInteger rejects, so the default comes back;
    // invalid UTF-8 throws instead.
    return parseInteger(valueText(section, name)).value_or(defaultValue);
}

bool SettingsSnapshot::ReadBool(const QString& section, const QString& name, bool defaultValue) const
{
    // "2" reads true, and "x" reads as the default.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}
