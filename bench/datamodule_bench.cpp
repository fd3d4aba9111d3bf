// Opening the data module on the large data set and making its large project (10,000
// tasks) current, against a plain sqlite3 read of the same rows.
#include "data/mainwindowhooks.h"
#include "data/tdtmtavimolen.h"
#include "support/datasetgenerator.h"

#include <QCoreApplication>
#include <QDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

// Set once in main from generateLargeDataSet() before any benchmark runs; the plain sqlite3
// benchmark builds its file path from it.
QString g_dataDir;

// A hooks object whose one non-empty answer is that only work days are shown; every other hook
// does nothing, so no window is needed.
class WorkDaysOnlyWindow : public MainWindowHooks
{
public:
    void focusProjectGrid() override {}
    bool onlyWorkDaysShown() const override { return true; }
    void setProjectScale(ProjectScale) override {}
    void selectDays(const QDate&, const QDate&, bool) override {}
    void setTitle(const QString&) override {}
};

// Each iteration builds a fresh data module, so the timed cost covers construction,
// DataModuleCreate and making the large project current. With withDayCount the hooks are installed
// before DataModuleCreate; without it none are set.
void openDataModule(benchmark::State& state, bool withDayCount)
{
    // Declared outside the loop so the pointer handed to each module stays valid for that module's
    // whole life.
    WorkDaysOnlyWindow window;
    for (auto _ : state) {
        TDtmTavimolen dm;
        if (withDayCount)
            dm.setMainWindowHooks(&window);
        dm.DataModuleCreate();
        // Locating the master row by ParentID makes the large project current; ProjectTable is
        // then expected to hold exactly its tasks.
        dm.ProjectMasterTable.locate(QStringLiteral("ParentID"), largeProjectId());
        // A wrong row count means the timing would not be of the large project, so the run is
        // reported as an error instead.
        if (dm.ProjectTable.rowCount() != dataSetSize().largeProjectTasks)
            state.SkipWithError("the large project is not current");
        benchmark::DoNotOptimize(dm.ProjectTable.rowCount());
    }
}

void BM_DataModuleOpenLargeProject(benchmark::State& state)
{
    openDataModule(state, false);
}
BENCHMARK(BM_DataModuleOpenLargeProject)->Unit(benchmark::kMillisecond);

void BM_DataModuleOpenLargeProjectWorkDaysOnly(benchmark::State& state)
{
    openDataModule(state, true);
}
BENCHMARK(BM_DataModuleOpenLargeProjectWorkDaysOnly)->Unit(benchmark::kMillisecond);

// The floor: the same rows read with plain sqlite3 calls into plain structures.
void BM_PlainSqliteReadLargeProject(benchmark::State& state)
{
    struct Row
    {
        // Filled positionally by the brace initialiser in the read loop, so the field order must
        // match the argument order there.
        qint64 id, parent, order, complete, label, options;
        std::string start, finish, caption, location, message;
    };
    // Built once outside the timing; sqlite3_open_v2 takes a UTF-8 file name.
    const QByteArray path = (g_dataDir + QStringLiteral("/ProjectTable.dat")).toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Opened and closed inside each iteration so the open cost is timed, as it is for the data
        // module.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM ProjectTable WHERE ParentID = ?1 ORDER BY DispOrder", -1, &st,
                           nullptr);
        sqlite3_bind_int(st, 1, largeProjectId());
        std::vector<Row> rows;
        // sqlite3_column_text gives null for a NULL column; that becomes an empty string.
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        // The column numbers are positions in SELECT *, so they follow the table's column order.
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                            sqlite3_column_int64(st, 25), sqlite3_column_int64(st, 20),
                            sqlite3_column_int64(st, 15), sqlite3_column_int64(st, 5), text(3), text(4),
                            text(6), text(10), text(11)});
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (int(rows.size()) != dataSetSize().largeProjectTasks)
            state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_PlainSqliteReadLargeProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useTemporaryHome();
    // Qt and the temporary home are set up first; the data set is generated before any benchmark
    // is registered to run.
    g_dataDir = generateLargeDataSet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
