// The task operations on the 10,000-task project: moving the last task up (N + 3 saves),
// shifting every task by 3 days and exporting the project to CSV, each against the same
// work done with plain sqlite3 calls on a copy of the same files.
#include "ops/csvexporter.h"
#include "ops/taskdateshifter.h"
#include "ops/taskdisplayorder.h"
#include "support/benchdoubles.h"
#include "support/datasetgenerator.h"
#include "support/largeproject.h"

#include "base/cp932.h"
#include "base/datetime.h"
#include "data/tdtmtavimolen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Installed as the Prompter instance in main; the CSV benchmark sets its savePath.
YesPrompter g_prompter;
// Passed to openLargeProject, so it must outlive the data module.
PlainWindow g_window;
// Owned by the unique_ptr in main, which lives until every benchmark has run.
TDtmTavimolen* g_data = nullptr;
QString g_plainDir; // a copy of the generated files for the plain sqlite3 runs

// One connection as the program opens its files: WAL journal, every commit synced.
struct PlainDatabase
{
    // QFile::encodeName gives the file name in the local 8-bit form the C call expects.
    PlainDatabase()
    {
        sqlite3_open_v2(QFile::encodeName(g_plainDir + QStringLiteral("/ProjectTable.dat")).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    // Every prepared statement is finalized before the close, since sqlite3_close leaves the
    // connection open while statements remain.
    ~PlainDatabase()
    {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Each statement is recorded so the destructor finalizes it; callers never finalize their own.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        statements.push_back(s);
        return s;
    }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // The reset after the step lets the same statement run again with new bindings; the step's
    // result is not looked at.
    static void step(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }

    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

// Moving the last task up makes the old second-to-last task last, so the next iteration swaps them
// back and the data alternates between two orders.
void BM_MoveLastTaskUp(benchmark::State& state)
{
    Table& tasks = g_data->ProjectTable;
    for (auto _ : state) {
        // The move acts on the current row, so the last row is made current first.
        tasks.last();
        TaskDisplayOrder(*g_data).move(MoveDirection::Up);
    }
    // N + 3 saves per move; with 10,000 tasks that is 10,003.
    state.SetItemsProcessed(state.iterations() * (dataSetSize().largeProjectTasks + 3));
}
BENCHMARK(BM_MoveLastTaskUp)->Unit(benchmark::kMillisecond);

void BM_PlainSqliteMoveLastTaskUp(benchmark::State& state)
{
    PlainDatabase p;
    sqlite3_stmt* max = p.prepare("SELECT max(DispOrder) FROM ProjectTable WHERE ParentID = ?1");
    sqlite3_stmt* ids =
        p.prepare("SELECT ID, DispOrder FROM ProjectTable WHERE ParentID = ?1 ORDER BY DispOrder");
    sqlite3_stmt* set = p.prepare("UPDATE ProjectTable SET DispOrder = ?1 WHERE ID = ?2");
    auto setOrder = [set](qint64 id, qint64 order) {
        sqlite3_bind_int64(set, 1, order);
        sqlite3_bind_int64(set, 2, id);
        PlainDatabase::step(set);
    };
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at the start, and all N + 3 updates commit together.
        p.exec("BEGIN IMMEDIATE");
        sqlite3_bind_int(max, 1, largeProjectId());
        sqlite3_step(max);
        // An order above every existing one; with a maximum of 10,000 it is 19,999. The moving row
        // is parked there so its old order is free before the neighbour takes it, and no two rows
        // share an order mid-swap.
        const qint64 parking = sqlite3_column_int64(max, 0) + 9999;
        sqlite3_reset(max);
        std::vector<std::pair<qint64, qint64>> rows; // ID, DispOrder in display order
        sqlite3_bind_int(ids, 1, largeProjectId());
        while (sqlite3_step(ids) == SQLITE_ROW)
            rows.emplace_back(sqlite3_column_int64(ids, 0), sqlite3_column_int64(ids, 1));
        sqlite3_reset(ids);
        // The last and second-to-last rows in display order; the project must have at least two
        // tasks.
        const auto moving = rows.back(), neighbour = rows[rows.size() - 2];
        setOrder(moving.first, parking);
        setOrder(neighbour.first, moving.second);
        setOrder(moving.first, neighbour.second);
        // The vector now mirrors the new display order, and the loop below renumbers it 1 to N
        // (10,000 tasks give 1 to 10,000) whatever gaps the orders had.
        std::swap(rows[rows.size() - 1], rows[rows.size() - 2]);
        for (size_t i = 0; i < rows.size(); ++i)
            setOrder(rows[i].first, qint64(i + 1));
        p.exec("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * (dataSetSize().largeProjectTasks + 3));
}
BENCHMARK(BM_PlainSqliteMoveLastTaskUp)->Unit(benchmark::kMillisecond);

// The direction alternates so the dates come back to where they started every two iterations.
void BM_ShiftAllTasksThreeDays(benchmark::State& state)
{
    Table& tasks = g_data->ProjectTable;
    bool later = true;
    for (auto _ : state) {
        // With the first row current, CurrentAndAfter covers every task of the project.
        tasks.first();
        TaskDateShifter(*g_data).shift(later ? ShiftDirection::Later : ShiftDirection::Earlier, 3,
                                       ShiftScope::CurrentAndAfter);
        later = !later;
    }
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_ShiftAllTasksThreeDays)->Unit(benchmark::kMillisecond);

void BM_PlainSqliteShiftAllTasksThreeDays(benchmark::State& state)
{
    PlainDatabase p;
    sqlite3_stmt* rows =
        p.prepare("SELECT ID, Start, Finish FROM ProjectTable WHERE ParentID = ?1 ORDER BY DispOrder");
    sqlite3_stmt* set = p.prepare("UPDATE ProjectTable SET Start = ?1, Finish = ?2 WHERE ID = ?3");
    bool later = true;
    for (auto _ : state) {
        const int days = later ? 3 : -3;
        p.exec("BEGIN IMMEDIATE");
        // All rows are read and the statement reset before any update, so the read never steps
        // over rows being changed.
        std::vector<std::tuple<qint64, QString, QString>> tasks;
        sqlite3_bind_int(rows, 1, largeProjectId());
        while (sqlite3_step(rows) == SQLITE_ROW)
            tasks.emplace_back(
                sqlite3_column_int64(rows, 0),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2))));
        sqlite3_reset(rows);
        for (const auto& [id, start, finish] : tasks) {
            // The ISO text is parsed, moved by days and written back; toLatin1 suffices for ISO
            // text.
            const QByteArray newStart = DateTime::fromIsoText(start).addDays(days).toIsoText().toLatin1();
            const QByteArray newFinish = DateTime::fromIsoText(finish).addDays(days).toIsoText().toLatin1();
            // SQLITE_TRANSIENT makes sqlite3 copy the bytes, as the byte arrays are freed each
            // pass.
            sqlite3_bind_text(set, 1, newStart.constData(), int(newStart.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(set, 2, newFinish.constData(), int(newFinish.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(set, 3, id);
            PlainDatabase::step(set);
        }
        p.exec("COMMIT");
        later = !later;
    }
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_PlainSqliteShiftAllTasksThreeDays)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state)
{
    CsvExporter exporter(*g_data, [](bool) {});
    // The same path is used for every iteration and removed after the loop.
    g_prompter.savePath = QDir::temp().filePath(QStringLiteral("tavimolen-ops-bench.csv"));
    for (auto _ : state)
        exporter.exportTasks();
    QFile::remove(g_prompter.savePath);
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

// Wraps the value in double quotes and doubles any inside: a"b becomes "a""b". The copy is needed
// because replace changes the string in place.
QString quoted(const QString& value)
{
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void BM_PlainSqliteExportCsv(benchmark::State& state)
{
    PlainDatabase p;
    // The julianday difference is a fractional day count, rounded up below: 7.0 gives 7, 7.5 gives
    // 8.
    sqlite3_stmt* rows = p.prepare("SELECT Start, Finish, julianday(Finish) - julianday(Start), Caption, "
                                   "Location, TaskCompleteField, Message FROM ProjectTable "
                                   "WHERE ParentID = ?1 ORDER BY DispOrder");
    const QByteArray path =
        QFile::encodeName(QDir::temp().filePath(QStringLiteral("tavimolen-ops-plain.csv")));
    // Each file is written under this name and renamed only once complete and synced.
    const QByteArray temporary = path + ".tmp";
    auto text = [rows](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)));
    };
    for (auto _ : state) {
        FILE* file = std::fopen(temporary.constData(), "wb");
        const QByteArray header = Cp932::encode(QStringLiteral(
            "\"開始日\",\"終了日翌日\",\"日数\",\"タスク名\",\"場所、配置\",\"達成度\",\"備考\"\r\n"));
        std::fwrite(header.constData(), 1, size_t(header.size()), file);
        sqlite3_bind_int(rows, 1, largeProjectId());
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const QString line =
                QStringList{quoted(text(0).left(10).replace(QLatin1Char('-'), QLatin1Char('/'))),
                            quoted(text(1).left(10).replace(QLatin1Char('-'), QLatin1Char('/'))),
                            quoted(QString::number(qint64(std::ceil(sqlite3_column_double(rows, 2))))),
                            quoted(text(3)),
                            quoted(text(4)),
                            quoted(QString::number(sqlite3_column_int(rows, 5))),
                            quoted(text(6))}
                    .join(QLatin1Char(',')) +
                QStringLiteral("\r\n");
            const QByteArray bytes = Cp932::encode(line);
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
        }
        sqlite3_reset(rows);
        // Flushing and then fsync puts the data on disk before the rename, and that sync is timed.
        std::fflush(file);
        fsync(fileno(file));
        std::fclose(file);
        std::rename(temporary.constData(), path.constData());
    }
    std::remove(path.constData());
    state.SetItemsProcessed(state.iterations() * dataSetSize().largeProjectTasks);
}
BENCHMARK(BM_PlainSqliteExportCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Prompter::setInstance(&g_prompter);
    useTemporaryHome();
    // The plain copy is taken before the data module opens the files, so both sides start from the
    // generated data.
    const QString dataDir = generateLargeDataSet();
    g_plainDir = dataDir + QStringLiteral("-plain");
    QDir().mkpath(g_plainDir);
    // Every regular file is copied, companion files present included.
    for (const QString& file : QDir(dataDir).entryList(QDir::Files))
        QFile::copy(QDir(dataDir).filePath(file), QDir(g_plainDir).filePath(file));

    const std::unique_ptr<TDtmTavimolen> data = openLargeProject(g_window);
    // Without the large project open there is nothing to measure.
    if (!data)
        return 1;
    g_data = data.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
