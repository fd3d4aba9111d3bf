#include "ops/taskdateshifter.h"
#include "ops/taskdisplayorder.h"

#include "support/scriptedprompter.h"
#include "support/temphome.h"

#include "data/tdtmtavimolen.h"
#include "db/fieldref.h"
#include "db/record.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A process killed part way through a shift or a move leaves files that open, hold every task
// with distinct numbers, and show each operation either done in full or not at all.
namespace {

constexpr int kTasks = 10000;
const QStringList kTableFiles = {QStringLiteral("ProjectMasterTable.dat"),
                                 QStringLiteral("ProjectTable.dat")};

struct TaskState
{
    qint64 start = 0, finish = 0;
    int order = 0;
};

// What a reader can find after a kill.
enum class Outcome
{
    Untouched,   // neither operation committed
    Shifted,     // every task one day later, the order as before
    ShiftedMoved // and the last task moved up one place
};

class CrashSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            TDtmTavimolen data;
            data.DataModuleCreate();
            Table& projects = data.ProjectMasterTable;
            projects.append();
            projects.fieldByName(QStringLiteral("ProjectUnit")).setAsString(QStringLiteral("週"));
            projects.post();
            const int project = projects.fieldByName(QStringLiteral("ParentID")).asInteger();
            // Tasks of 1 to 7 days; ID i holds DispOrder i.
            data.DBDbTavimolen.execute(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO \"%2\".ProjectTable (ParentID, Start, Finish, Caption, DispOrder) "
                    "SELECT %3, date('2020-01-01', '+' || (i % 365) || ' days') || ' 09:00:00.000', "
                    "date('2020-01-01', '+' || (i % 365 + 1 + i % 7) || ' days') || ' 00:00:00.000', "
                    "'Task ' || i, i FROM n")
                    .arg(kTasks)
                    .arg(data.DBDbTavimolen.schemaOf(QStringLiteral("ProjectTable")))
                    .arg(project));
        }
        ASSERT_TRUE(QDir().mkpath(templateDir()));
        for (const QString& file : kTableFiles)
            ASSERT_TRUE(QFile::copy(QDir(home.dataDir()).filePath(file), QDir(templateDir()).filePath(file)));
        original = readTasks();
        ASSERT_EQ(original.size(), kTasks);
    }

    QString templateDir() const { return home.path() + QStringLiteral("/template"); }

    void restoreTemplate()
    {
        QDir dir(home.dataDir());
        for (const QString& file : dir.entryList(QDir::Files))
            ASSERT_TRUE(dir.remove(file));
        for (const QString& file : kTableFiles)
            ASSERT_TRUE(QFile::copy(QDir(templateDir()).filePath(file), dir.filePath(file)));
    }

    // The child: shifts every task one day later, then moves the last task up. killAtSave > 0
    // kills it just before that save is written; `started` learns when the work begins.
    [[noreturn]] static void runChild(int killAtSave, int started)
    {
        TDtmTavimolen data;
        data.DataModuleCreate();
        Table& tasks = data.ProjectTable;
        int saves = 0;
        const Table::Hook rule = tasks.beforePost;
        tasks.beforePost = [&](Table& t) {
            rule(t);
            if (++saves == killAtSave)
                raise(SIGKILL);
        };
        testPrompter().yesNoAnswers = {true};
        const char byte = 1;
        if (write(started, &byte, 1) != 1)
            _exit(3);
        try {
            tasks.first();
            TaskDateShifter(data).shift(ShiftDirection::Later, 1, ShiftScope::CurrentAndAfter);
            tasks.last();
            TaskDisplayOrder(data).move(MoveDirection::Up);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }

    // Runs the child until it ends or, with killAfter set, kills it that long after it began.
    // Returns how long the child worked.
    qint64 runKilled(int killAtSave, std::chrono::milliseconds killAfter = {})
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            runChild(killAtSave, fds[1]);
        }
        close(fds[1]);
        char byte = 0;
        EXPECT_EQ(read(fds[0], &byte, 1), 1);
        close(fds[0]);
        QElapsedTimer timer;
        timer.start();
        if (killAfter.count() > 0) {
            std::this_thread::sleep_for(killAfter);
            kill(child, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(killed || finished) << "status " << status;
        if (killAtSave > 0) {
            EXPECT_TRUE(killed);
        }
        return timer.elapsed();
    }

    // Opens the files the way the program does and reads every task of the project.
    QHash<int, TaskState> readTasks()
    {
        QHash<int, TaskState> result;
        TDtmTavimolen data;
        data.DataModuleCreate();
        EXPECT_TRUE(testPrompter().shown.isEmpty());
        Table& tasks = data.ProjectTable;
        EXPECT_TRUE(tasks.isActive());
        if (!tasks.isActive())
            return result;
        for (const Table* table : {&data.ProjectMasterTable, &data.ProjectTable}) {
            sqlite3_stmt* check =
                data.DBDbTavimolen.cachedStatement(QStringLiteral("PRAGMA \"%1\".integrity_check")
                                                       .arg(data.DBDbTavimolen.schemaOf(table->tableName())));
            const bool read = sqlite3_step(check) == SQLITE_ROW;
            EXPECT_TRUE(read) << data.DBDbTavimolen.lastError().toStdString();
            if (read) {
                EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok")
                    << table->tableName().toStdString();
            }
            sqlite3_reset(check);
        }
        for (int row = 0; row < tasks.rowCount(); ++row) {
            const Record& record = tasks.row(row);
            result.insert(record.asInteger(QStringLiteral("ID")),
                          {record.asDateTime(QStringLiteral("Start")).milliseconds(),
                           record.asDateTime(QStringLiteral("Finish")).milliseconds(),
                           record.asInteger(QStringLiteral("DispOrder"))});
        }
        return result;
    }

    // Checks the files against each possible outcome; returns the one they show.
    std::optional<Outcome> outcomeOnDisk()
    {
        const QHash<int, TaskState> now = readTasks();
        EXPECT_EQ(now.size(), kTasks);
        QSet<int> orders;
        qint64 shift = -1;
        bool together = true, uniform = true;
        for (auto it = original.begin(); it != original.end(); ++it) {
            if (!now.contains(it.key())) {
                ADD_FAILURE() << "task " << it.key() << " is missing";
                return std::nullopt;
            }
            const TaskState& task = now[it.key()];
            orders.insert(task.order);
            const qint64 startMoved = task.start - it->start, finishMoved = task.finish - it->finish;
            together = together && startMoved == finishMoved;
            if (shift < 0)
                shift = startMoved;
            uniform = uniform && startMoved == shift;
        }
        EXPECT_EQ(orders.size(), kTasks) << "ParentID;DispOrder is not unique";
        EXPECT_TRUE(together) << "a task's two dates moved apart";
        EXPECT_TRUE(uniform) << "the shift is partly saved";
        bool originalOrder = true, movedOrder = true;
        for (auto it = original.begin(); it != original.end(); ++it) {
            const int id = it.key();
            originalOrder = originalOrder && now[id].order == it->order;
            const int moved = id == kTasks ? kTasks - 1 : (id == kTasks - 1 ? kTasks : id);
            movedOrder = movedOrder && now[id].order == moved;
        }
        EXPECT_TRUE(originalOrder || movedOrder) << "the move is partly saved";
        if (shift == 0 && originalOrder)
            return Outcome::Untouched;
        if (shift == DateTime::MsPerDay && originalOrder)
            return Outcome::Shifted;
        if (shift == DateTime::MsPerDay && movedOrder)
            return Outcome::ShiftedMoved;
        ADD_FAILURE() << "unexpected state: shift " << shift;
        return std::nullopt;
    }

    TempHome home;
    QHash<int, TaskState> original;
};

TEST_F(CrashSafetyTest, KilledPartWayLeavesEachOperationWholeOrUndone)
{
    restoreTemplate();
    const qint64 fullRun = runKilled(0);
    EXPECT_EQ(outcomeOnDisk(), Outcome::ShiftedMoved);

    // The shift saves tasks 1..N, the move then saves N + 3 times; each kill comes just
    // before the save is written.
    struct Row
    {
        const char* name;
        int killAtSave;
        Outcome expected;
    };
    const Row rows[] = {
        {"middle of the shift", kTasks / 2, Outcome::Untouched},
        {"parking save of the move", kTasks + 1, Outcome::Shifted},
        {"middle of the renumbering", kTasks + 3 + kTasks / 2, Outcome::Shifted},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restoreTemplate();
        runKilled(row.killAtSave);
        EXPECT_EQ(outcomeOnDisk(), row.expected);
    }

    // Moments spread over the whole run, the commits and the closing checkpoint included.
    for (int percent : {50, 95}) {
        SCOPED_TRACE(percent);
        restoreTemplate();
        runKilled(0, std::chrono::milliseconds(fullRun * percent / 100));
        EXPECT_TRUE(outcomeOnDisk().has_value());
    }
}

} // namespace
