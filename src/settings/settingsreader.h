#pragma once

#include <QString>
#include <QtGlobal>

// What a reader of settings values needs: the store itself, which reads the file afresh for
// each value, or a snapshot of it, which reads it once for the values of one operation.
class SettingsReader
{
public:
    virtual ~SettingsReader() = default;

    virtual QString ReadString(const QString& section, const QString& name,
                               const QString& defaultValue) const = 0;
    virtual qint32 ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const = 0;
    virtual bool ReadBool(const QString& section, const QString& name, bool defaultValue) const = 0;

protected:
    SettingsReader() = default;
    SettingsReader(const SettingsReader&) = default;
    SettingsReader& operator=(const SettingsReader&) = default;
};
