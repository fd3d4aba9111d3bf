// Deleting the large (10,000-task) project with its tasks through the data module (the question
// answered Yes), against a plain sqlite3 delete of the same rows in one transaction. Each
// run starts from the same files, restored outside the timing.
#include "data/tdtmtavimolen.h"
#include "support/benchdoubles.h"
#include "support/datasetgenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

// Installed as the Prompter instance in main.
YesPrompter g_prompter;
QString g_dataDir;
// Holds the checkpointed copies that restoreFiles copies back before each run.
QString g_pristineDir;

// kFiles[0] is the master file and kFiles[1] the task file; the code below indexes them so.
const QStringList kFiles = {QStringLiteral("ProjectMasterTable.dat"), QStringLiteral("ProjectTable.dat")};

// Puts the generated files back (the companion files of the last run removed).
void restoreFiles()
{
    // The data file and its -wal and -shm files are removed first: QFile::copy does not overwrite
    // an existing file, and a leftover WAL would change the restored data.
    for (const QString& file : kFiles) {
        const QString path = QDir(g_dataDir).filePath(file);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        QFile::copy(QDir(g_pristineDir).filePath(file), path);
    }
}

// Returns -1 when the count cannot be read; the checks treat that as a failure too.
int storedTasksOfLargeProject()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(g_dataDir).filePath(kFiles[1]).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM ProjectTable WHERE ParentID = ?1", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, largeProjectId());
    const int count = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

void BM_DataModuleDeleteLargeProject(benchmark::State& state)
{
    for (auto _ : state) {
        // Restoring and opening stay outside the timing; only deleteRecord is timed.
        state.PauseTiming();
        restoreFiles();
        {
            TDtmTavimolen dm;
            dm.DataModuleCreate();
            dm.ProjectMasterTable.locate(QStringLiteral("ParentID"), largeProjectId());
            if (dm.ProjectTable.rowCount() != dataSetSize().largeProjectTasks)
                state.SkipWithError("the large project is not current");
            state.ResumeTiming();
            dm.ProjectMasterTable.deleteRecord();
            state.PauseTiming();
        }
        // The stored file is checked to confirm that the deletion reached it.
        if (storedTasksOfLargeProject() != 0)
            state.SkipWithError("tasks of the deleted project remain");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataModuleDeleteLargeProject)->Unit(benchmark::kMillisecond);

// The floor: the same rows deleted with plain sqlite3 calls, with the same journal and sync.
void BM_PlainSqliteDeleteLargeProject(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        restoreFiles();
        sqlite3* db = nullptr;
        sqlite3_open_v2(QDir(g_dataDir).filePath(kFiles[1]).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr);
        // The master file is attached as m so both deletes run in one transaction on one
        // connection.
        const QString attach = QStringLiteral("ATTACH '%1' AS m").arg(QDir(g_dataDir).filePath(kFiles[0]));
        sqlite3_exec(db, attach.toUtf8().constData(), nullptr, nullptr, nullptr);
        // journal_mode without a schema name applies to every attached database; synchronous is
        // set for each by name.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA m.synchronous=FULL",
                     nullptr, nullptr, nullptr);
        // arg replaces both %1 markers with the project id.
        const QByteArray sql =
            QStringLiteral("BEGIN IMMEDIATE; DELETE FROM ProjectTable WHERE ParentID = %1; "
                           "DELETE FROM m.ProjectMasterTable WHERE ParentID = %1; COMMIT")
                .arg(largeProjectId())
                .toUtf8();
        state.ResumeTiming();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        state.PauseTiming();
        // Closing is kept outside the timing, like the module's destruction.
        sqlite3_close(db);
        if (storedTasksOfLargeProject() != 0)
            state.SkipWithError("tasks of the deleted project remain");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainSqliteDeleteLargeProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Prompter::setInstance(&g_prompter);
    // The pristine copies are kept under the temporary home.
    const QString home = useTemporaryHome();
    g_dataDir = generateLargeDataSet();
    // The generated files, checkpointed into the data files, kept aside for every run.
    g_pristineDir = home + QStringLiteral("/pristine");
    QDir().mkpath(g_pristineDir);
    for (const QString& file : kFiles) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QDir(g_dataDir).filePath(file).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr);
        // TRUNCATE moves the WAL's content into the data file and empties the WAL, so copying the
        // data file alone captures every row.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile::copy(QDir(g_dataDir).filePath(file), QDir(g_pristineDir).filePath(file));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
