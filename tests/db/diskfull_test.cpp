/*
 * Simulates a full disk beneath the engine and checks that the database layer reports it and keeps
 * the stored data whole. A wrapper file-system layer copies the engine's default one and opens
 * files through it. Each I/O call is forwarded to the real file object stored right behind the
 * wrapper's header. Two global flags make writes fail with SQLITE_FULL, or make mapping the
 * shared-memory index fail. The test saves a row while writes fail, then reopens the table while
 * mapping fails, and after clearing each flag checks the row counts and an integrity check.
 */
#include "base/apperror.h"
#include "db/database.h"
#include "db/tabledef.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

// A full disk, played by a file system layer under the engine that refuses writes or the
// growth of the shared-memory index on demand.
namespace {

bool g_writesFail = false;
bool g_sharedMemoryFails = false;

sqlite3_vfs* g_real = nullptr;

// The engine allocates szOsFile bytes per open file. This header sits first, and the real layer's
// file object fills the bytes right after it, which is where real() points through this + 1.
struct ShimFile
{
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file);
}

sqlite3_file* real(sqlite3_file* file)
{
    return shim(file)->real();
}

int shimClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int shimRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    return g_writesFail ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int shimUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    if (g_sharedMemoryFails)
        return SQLITE_IOERR_SHMSIZE;
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2 makes the engine use the shared-memory entries, which the WAL index needs and
// shimShmMap intercepts. The two trailing memory-map entries stay null, since the engine only
// consults them from version 3 on.
const sqlite3_io_methods kShimMethods = {2,
                                         shimClose,
                                         shimRead,
                                         shimWrite,
                                         shimTruncate,
                                         shimSync,
                                         shimFileSize,
                                         shimLock,
                                         shimUnlock,
                                         shimCheckReservedLock,
                                         shimFileControl,
                                         shimSectorSize,
                                         shimDeviceCharacteristics,
                                         shimShmMap,
                                         shimShmLock,
                                         shimShmBarrier,
                                         shimShmUnmap,
                                         nullptr,
                                         nullptr};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    ShimFile* s = shim(file);
    // Cleared before opening so that, if the real open fails, the engine finds no methods and
    // never calls shimClose on a file the real layer did not open.
    s->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, s->real(), flags, outFlags);
    if (rc == SQLITE_OK)
        s->base.pMethods = &kShimMethods;
    return rc;
}

// Installs the layer as the engine's default for the life of the object.
class FullDiskLayer
{
public:
    FullDiskLayer()
    {
        // shimOpen forwards to g_real, so it must be set before the copy is registered; any open
        // after registration goes through shimOpen.
        g_real = sqlite3_vfs_find(nullptr);
        m_vfs = *g_real;
        m_vfs.iVersion = 1; // no xSetSystemCall and friends
        // Room for the wrapper header plus the real layer's file object placed behind it.
        m_vfs.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
        m_vfs.zName = "fulldisk";
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = shimOpen;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FullDiskLayer()
    {
        // The flags are cleared and the real layer is made the default again before the copy is
        // unregistered, so the engine always has a default layer.
        g_writesFail = g_sharedMemoryFails = false;
        sqlite3_vfs_register(g_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
    }

private:
    sqlite3_vfs m_vfs{};
};

TableDef notesDefinition()
{
    TableDef def;
    def.name = QStringLiteral("Notes");
    FieldDef key;
    key.name = QStringLiteral("ID");
    key.type = FieldType::AutoInc;
    FieldDef text;
    text.name = QStringLiteral("Text");
    text.type = FieldType::Text;
    text.size = 255;
    def.fields = {key, text};
    return def;
}

qint64 countOf(Database& db, const QString& sql)
{
    // Steps the cached statement once for its single result row, then resets it so the same cached
    // statement can run again.
    sqlite3_stmt* statement = db.cachedStatement(sql);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const qint64 value = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return value;
}

TEST(DiskFull, SaysSoInJapaneseNamingTheFolderAndLeavesNothingHalfWritten)
{
    QTemporaryDir dir;
    // Declared before the Database so that every file the connection opens goes through the
    // wrapper, and so that the Database is destroyed before the layer is unregistered.
    FullDiskLayer layer;
    Database db(QStringLiteral("TestDB"));
    db.setDirectory(dir.path());
    ASSERT_TRUE(db.createTable(notesDefinition()));
    db.attachTable(notesDefinition());
    const QString insert = QStringLiteral("INSERT INTO db_Notes.Notes (Text) VALUES ('%1')");
    db.execute(insert.arg("before"));

    // The exact message expected for both failures, with the temporary data folder filled in.
    const QString full =
        QStringLiteral("データフォルダー %1 のあるディスクに空きがないため、書き込めませんでした。"
                       "空きを作ってから、もう一度お試しください。")
            .arg(dir.path());
    // A save while no byte can be written: refused with the message, the row not stored.
    g_writesFail = true;
    try {
        db.execute(insert.arg("refused"));
        ADD_FAILURE() << "the save reported success";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), full);
    }
    // With writes allowed again, the same connection must accept a save, so the refused one left
    // it usable.
    g_writesFail = false;
    db.execute(insert.arg("after space was freed"));

    // The shared-memory index cannot grow when the file is opened.
    db.disconnect();
    // The connection is dropped first so that the next attach opens the file afresh and has to map
    // the shared-memory index, which now fails.
    g_sharedMemoryFails = true;
    try {
        db.attachTable(notesDefinition());
        ADD_FAILURE() << "the file opened";
    } catch (const AppError& error) {
        // Only containment is checked, so text around the full-disk wording is allowed here.
        EXPECT_TRUE(error.message().contains(full)) << error.message().toStdString();
    }
    g_sharedMemoryFails = false;
    // Disconnects again and reattaches with mapping allowed, so the checks below read the file as
    // reopened from disk.
    db.disconnect();
    db.attachTable(notesDefinition());

    // The two rows are 'before' and 'after space was freed'; the refused row must be absent and
    // the file must pass the engine's integrity check.
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM db_Notes.Notes"), 2);
    EXPECT_EQ(countOf(db, "SELECT count(*) FROM db_Notes.Notes WHERE Text = 'refused'"), 0);
    sqlite3_stmt* check = db.cachedStatement("PRAGMA db_Notes.integrity_check");
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_reset(check);
}

} // namespace
