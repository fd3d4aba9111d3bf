#pragma once

#include "settings/settingsbatch.h"
#include "settings/settingsreader.h"
#include "settings/settingssnapshot.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The per-user settings: one INI file standing in for the registry key of the running
// executable, ${XDG_CONFIG_HOME:-$HOME/.config}/Holvik/Tavimolen/<base>.ini, where <base>
// is the executable's file name without folder and extension. A copy of the program under
// another name therefore has its own, independent settings.
//
// The object is only a handle naming the file: it keeps nothing open and caches nothing.
// Every read reads the file afresh, and every write is on disk when it returns, so a value
// written by one operation, or by another running copy, is seen by the next reader at once.
//
// A write takes an advisory lock (flock on "<file>.lock"), re-reads the file, changes its
// values and replaces the file atomically (temporary file in the same folder, fsync,
// rename). Two running copies therefore lose no value the other wrote, and a crash or a
// full disk leaves the previous file intact. A write that changes nothing takes no lock and
// leaves the file alone. An operation that writes several values does so in one update(),
// so they reach the disk together, with one lock and one sync, or not at all.
//
// Names compare without regard to case, as registry names do. See SettingsSnapshot for
// the reading rules and IniDocument for the file's form.
class SettingsStore : public SettingsReader
{
public:
    // The store of the running executable (needs a QCoreApplication).
    SettingsStore();
    // The store kept in the given file.
    explicit SettingsStore(QString filePath);

    static QString defaultFilePath();
    const QString& filePath() const { return m_filePath; }

    // One read of the file, for several values read within one operation.
    SettingsSnapshot snapshot() const;
    // The file's bytes; nothing when it does not exist. A file that exists but cannot be
    // read also gives nothing: to a reader it is a key that cannot be opened.
    std::optional<QByteArray> readFile() const;

    QString ReadString(const QString& section, const QString& name,
                       const QString& defaultValue) const override;
    qint32 ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const override;
    bool ReadBool(const QString& section, const QString& name, bool defaultValue) const override;

    // Writes store text; integers as decimal digits with a leading "-" when negative;
    // booleans as "1" and "0". They replace an earlier value of that name. Throw AppError
    // "キー <section> の作成に失敗しました" when the folder or the file cannot be created,
    // read back or written; values written before stay written.
    void WriteString(const QString& section, const QString& name, const QString& value) const;
    void WriteInteger(const QString& section, const QString& name, qint32 value) const;
    void WriteBool(const QString& section, const QString& name, bool value) const;

    // One operation's reads and writes: change reads and writes the batch, and the values it
    // changed are written in one replacement of the file, or none of them when the write
    // fails (AppError "キー <section> の作成に失敗しました", naming the section of the first
    // changed value). change runs on the file as read without the lock and, when it changed
    // anything, once more on the file re-read under the lock, so that it decides on the
    // values another copy may just have written; it must therefore do nothing but read and
    // write the batch. Throws what change throws, before anything is written.
    void update(const std::function<void(SettingsBatch&)>& change) const;

private:
    QString m_filePath;
};
