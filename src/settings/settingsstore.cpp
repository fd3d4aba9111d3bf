#include "settings/settingsstore.h"

#include "base/apperror.h"
#include "base/executablename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
AppError keyError(const QString& section)
{
    return AppError(QStringLiteral("キー %1 の作成に失敗しました").arg(section));
}

// An exclusive flock on a side file, held while one write re-reads and replaces the
// settings file. The lock cannot sit on the settings file itself: the rename puts a new
// file in its place, and a second writer would lock the old one. The side file is never
// removed, since removing a lock file lets two writers lock two different files.
class WriteLock
{
public:
    explicit WriteLock(const QString& path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
        int result;
        do {
            result = ::flock(m_fd, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~WriteLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the descriptor releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Makes the rename that replaced a file in folder itself durable. Best effort: some file
// systems cannot sync a folder, and the file's own data is already on disk either way.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

SettingsStore::SettingsStore() : m_filePath(defaultFilePath()) {}

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString SettingsStore::defaultFilePath()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/Holvik/Tavimolen/") + executableBaseName() + QStringLiteral(".ini");
}

std::optional<QByteArray> SettingsStore::readFile() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

SettingsSnapshot SettingsStore::snapshot() const
{
    return SettingsSnapshot(IniDocument::parse(readFile().value_or(QByteArray())));
}

QString SettingsStore::ReadString(const QString& section, const QString& name,
                                  const QString& defaultValue) const
{
    return snapshot().ReadString(section, name, defaultValue);
}

qint32 SettingsStore::ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const
{
    return snapshot().ReadInteger(section, name, defaultValue);
}

bool SettingsStore::ReadBool(const QString& section, const QString& name, bool defaultValue) const
{
    return snapshot().ReadBool(section, name, defaultValue);
}

void SettingsStore::WriteString(const QString& section, const QString& name, const QString& value) const
{
    update([&](SettingsBatch& batch) { batch.WriteString(section, name, value); });
}

void SettingsStore::update(const std::function<void(SettingsBatch&)>& change) const
{
    // Values that are already stored need no lock and no write, so closing with unchanged
    // settings works even where the folder or the file may not be written.
    SettingsBatch unlocked(IniDocument::parse(readFile().value_or(QByteArray())));
    change(unlocked);
    if (!unlocked.isChanged())
        return;
    const QString& section = unlocked.firstChangedSection();

    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        throw keyError(section);
    const WriteLock lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.isLocked())
        throw keyError(section);

    // Re-read under the lock, so values another copy wrote since our last read survive.
    // A file that exists but cannot be read must not be replaced by one holding only
    // our values.
    QByteArray before;
    QFile current(m_filePath);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            throw keyError(section);
        before = current.readAll();
        if (current.error() != QFileDevice::NoError)
            throw keyError(section);
        current.close();
    }

    SettingsBatch batch(IniDocument::parse(before));
    change(batch);
    if (!batch.isChanged())
        return;
    const QByteArray after = batch.document().toBytes();

    // The explicit flush matters: QSaveFile (Qt 6.4) commits a short file when the final
    // buffered write fails at commit time, as it does on a full disk.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(after) != after.size() || !file.flush() ||
        !file.commit())
        throw keyError(batch.firstChangedSection());
    syncFolder(folder);
}

void SettingsStore::WriteInteger(const QString& section, const QString& name, qint32 value) const
{
    update([&](SettingsBatch& batch) { batch.WriteInteger(section, name, value); });
}

void SettingsStore::WriteBool(const QString& section, const QString& name, bool value) const
{
    update([&](SettingsBatch& batch) { batch.WriteBool(section, name, value); });
}
