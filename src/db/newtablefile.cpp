#include "db/newtablefile.h"

#include "base/apperror.h"
#include "base/systemerrortext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sqlite3.h>

namespace {

NewTableFile::StageHook& stageHook()
{
    static NewTableFile::StageHook hook;
    return hook;
}

void reachStage(NewTableFile::Stage stage)
{
    if (stageHook())
        stageHook()(stage);
}

AppError creationError(const QString& path, const QString& reason)
{
    return AppError(QStringLiteral("テーブルファイル %1 を作成できません: %2")
                        .arg(QDir::toNativeSeparators(path), reason));
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A private file younger than this may still be between its creation and its lock.
constexpr qint64 kAbandonedAfterSeconds = 10;

// Removes the private files of path that a creation left behind when it was killed: their
// maker held a lock on them for as long as it lived, so a file nobody holds is abandoned.
void removeAbandoned(const QString& path)
{
    const QFileInfo info(path);
    const QString prefix = NewTableFile::privatePrefix(path);
    const QDir folder = info.dir();
    const QStringList names =
        folder.entryList({QFileInfo(prefix).fileName() + QLatin1Char('*') + NewTableFile::privateSuffix()},
                         QDir::Files | QDir::Hidden | QDir::System);
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-kAbandonedAfterSeconds);
    for (const QString& name : names) {
        const QString candidate = folder.filePath(name);
        if (QFileInfo(candidate).lastModified().toUTC() > settled)
            continue;
        const int fd = ::open(nativeName(candidate).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(nativeName(candidate + QStringLiteral("-wal")).constData());
            ::unlink(nativeName(candidate).constData());
        }
        ::close(fd);
    }
}

// Creates a file of a new private name, locked for as long as the descriptor stays open.
int createPrivateFile(const QString& path, QString* privatePath)
{
    const QString prefix = NewTableFile::privatePrefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = prefix + QString::number(QRandomGenerator::global()->generate64(), 36) +
                                  NewTableFile::privateSuffix();
        const int fd = ::open(nativeName(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throw creationError(path, systemErrorText(errno));
        ::flock(fd, LOCK_EX);
        *privatePath = candidate;
        return fd;
    }
    throw creationError(path, systemErrorText(EEXIST));
}

// Moves from to to unless to exists. Returns false when to exists; from is then left.
bool placeWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = nativeName(from);
    const QByteArray target = nativeName(to);
    if (::link(source.constData(), target.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // File systems without hard links may still rename without replacing.
    const int linkError = errno;
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throw creationError(to, systemErrorText(errno == EINVAL || errno == ENOSYS ? linkError : errno));
}

void runSql(sqlite3* db, const QString& sql, const QString& path)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString what = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw creationError(path, what);
    }
}

// Writes and commits the schema into the private file.
void writeSchema(const QString& privatePath, const QString& schemaSql, const QString& path)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(nativeName(privatePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto close = [&db] {
        sqlite3_close_v2(db);
        db = nullptr;
    };
    if (rc != SQLITE_OK) {
        const QString what = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        close();
        throw creationError(path, what);
    }
    try {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        // The file is thrown away if this fails, so its undo log need not outlive the
        // process; keeping it in memory leaves no second file behind after a crash.
        runSql(db, QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=FULL; BEGIN;"), path);
        runSql(db, schemaSql, path);
        reachStage(NewTableFile::Stage::SchemaWritten);
        runSql(db, QStringLiteral("COMMIT;"), path);
        // The file goes into place already in WAL mode: copies that open it at the same time
        // then never have to convert it, a change that needs the file to themselves and
        // fails at once, without waiting, when two of them try it together. In exclusive
        // locking mode the switch needs no shared-memory file, and closing removes the WAL.
        runSql(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL;"), path);
    } catch (...) {
        close();
        throw;
    }
    close();
}

} // namespace

QString NewTableFile::privatePrefix(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.'));
}

void NewTableFile::setStageHook(StageHook hook)
{
    stageHook() = std::move(hook);
}

bool NewTableFile::create(const QString& path, const QString& schemaSql)
{
    if (QFileInfo::exists(path))
        return false;
    removeAbandoned(path);

    QString privatePath;
    const int fd = createPrivateFile(path, &privatePath);
    const QByteArray privateName = nativeName(privatePath);
    // Whatever happens, the private file goes; only the placed link of it stays.
    const auto cleanUp = [&] {
        ::unlink((privateName + "-wal").constData());
        ::unlink(privateName.constData());
        ::close(fd);
    };
    bool placed = false;
    try {
        writeSchema(privatePath, schemaSql, path);
        reachStage(Stage::Committed);
        if (::fsync(fd) != 0)
            throw creationError(path, systemErrorText(errno));
        placed = placeWithoutReplacing(privatePath, path);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    syncFolder(QFileInfo(path).absolutePath());
    return placed;
}
