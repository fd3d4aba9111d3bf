/*
 * Tests TaskDisplayOrder, which moves the current task one place up or down among its project's
 * tasks by exchanging DispOrder with its neighbour and then renumbering the project from 1.
 * recordSaves wraps the table's beforePost hook to log every save's ID and DispOrder, and can make
 * one save throw as a refused save would. Tests trace the exact save sequence, moves at either
 * end, numbering gaps, recovery after each possible failing save, and numbers close to the 32-bit
 * limit.
 */
#include "ops/taskdisplayorder.h"

#include "ops/taskfixture.h"
#include "support/scriptedprompter.h"

#include "base/apperror.h"
#include "db/fieldref.h"

#include <QPair>
#include <QSignalSpy>

#include <limits>

namespace {

using Save = QPair<int, int>; // ID, DispOrder as saved

class TaskDisplayOrderTest : public TaskFixture
{
protected:
    // Adds tasks holding the given numbers; returns their IDs in that order.
    QList<int> addTasks(const QList<int>& numbers)
    {
        QList<int> ids;
        for (int number : numbers)
            ids << addTask({{QStringLiteral("DispOrder"), number}});
        return ids;
    }
    // Records every save of a task; failAt > 0 makes that save fail as the engine would.
    void recordSaves(int failAt = 0)
    {
        // Keeps the previous hook and calls it first, so table rules run before each save is
        // logged.
        const Table::Hook rule = tasks().beforePost;
        tasks().beforePost = [this, rule, failAt](Table& t) {
            rule(t);
            saves << Save(t.fieldByName(QStringLiteral("ID")).asInteger(),
                          t.fieldByName(QStringLiteral("DispOrder")).asInteger());
            // The failAt-th save is logged before it throws, so the log includes the refused save;
            // failAt 0 never matches, since at least one save is logged first.
            if (saves.size() == failAt)
                throw AppError(QStringLiteral("キー違反です"));
        };
    }
    // The numbers 1 to n, the DispOrder a project should hold after any successful move.
    static QList<int> oneToN(int n)
    {
        QList<int> numbers;
        for (int i = 1; i <= n; ++i)
            numbers << i;
        return numbers;
    }
    QList<Save> saves;
};

TEST_F(TaskDisplayOrderTest, ExampleParksExchangesAndRenumbers)
{
    addProject(QStringLiteral("週"));
    // Tasks of another project, holding 5 and 9, which must keep their numbers.
    const QList<int> others = addTasks({5, 9});
    const int project = addProject(QStringLiteral("週"));
    const QList<int> ids = addTasks({3, 8, 20});
    const int a = ids[0], b = ids[1], c = ids[2];
    selectTask(c);
    recordSaves();
    QSignalSpy resets(&tasks(), &Table::rowsReset);

    TaskDisplayOrder(*data).move(MoveDirection::Up);

    // The project's maximum is 20, so c is parked at 20 + 9999 = 10019 to free 20 for b. c then
    // takes b's old 8, and the renumbering in display order gives a 1, c 2, b 3.
    EXPECT_EQ(saves, (QList<Save>{{c, 10019}, {b, 20}, {c, 8}, {a, 1}, {c, 2}, {b, 3}}));
    EXPECT_EQ(taskIds(), (QList<int>{a, c, b}));
    EXPECT_EQ(dispOrders(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(currentTaskId(), c);
    EXPECT_EQ(resets.count(), 1);
    // The maximum is read only among tasks whose ParentID is the current project.
    EXPECT_EQ(data->GetMaxDispOrder.sql(),
              (QStringList{QStringLiteral("SELECT max(ProjectTable.DispOrder) AS MaxID "),
                           QStringLiteral("FROM ProjectTable "),
                           QStringLiteral("WHERE ProjectTable.ParentID = :vParentID")}));
    EXPECT_EQ(data->GetMaxDispOrder.parameter(QStringLiteral("vParentID")).toInt(), project);
    EXPECT_EQ(stored(others[0], QStringLiteral("DispOrder")).toInt(), 5);
    EXPECT_EQ(stored(others[1], QStringLiteral("DispOrder")).toInt(), 9);
    // A successful move shows no prompt or message.
    EXPECT_TRUE(testPrompter().shown.isEmpty());
}

TEST_F(TaskDisplayOrderTest, MovesExchangeNeighboursAndNumberTheProjectOneToN)
{
    struct Row
    {
        const char* name;
        QList<int> numbers;
        int current;
        MoveDirection direction;
        QList<int> order; // indexes into numbers, in display order afterwards
    };
    // Gaps are kept until the move. For example, in {1, 2, 4} the task holding 4 moves up past 2,
    // and the project then holds 1, 2, 3.
    const Row rows[] = {
        {"two tasks, first down", {1, 2}, 0, MoveDirection::Down, {1, 0}},
        {"two tasks, second up", {1, 2}, 1, MoveDirection::Up, {1, 0}},
        {"gap after a deletion", {1, 2, 4}, 2, MoveDirection::Up, {0, 2, 1}},
        {"gap from tasks of other projects", {4, 17, 30}, 0, MoveDirection::Down, {1, 0, 2}},
        {"middle task down", {10, 20, 30, 40}, 1, MoveDirection::Down, {0, 2, 1, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        addProject(QStringLiteral("週"));
        const QList<int> ids = addTasks(row.numbers);
        selectTask(ids[row.current]);

        TaskDisplayOrder(*data).move(row.direction);

        QList<int> expected;
        for (int index : row.order)
            expected << ids[index];
        EXPECT_EQ(taskIds(), expected);
        EXPECT_EQ(dispOrders(), oneToN(int(ids.size())));
        // The moved task stays current after the renumbering.
        EXPECT_EQ(currentTaskId(), ids[row.current]);
        EXPECT_FALSE(tasks().controlsDisabled());
    }
}

TEST_F(TaskDisplayOrderTest, FirstUpLastDownAndEmptyProjectDoNothing)
{
    addProject(QStringLiteral("週"));
    // Moving in an empty project does nothing and adds no row.
    for (MoveDirection direction : {MoveDirection::Up, MoveDirection::Down})
        TaskDisplayOrder(*data).move(direction);
    EXPECT_TRUE(tasks().isEmpty());

    const QList<int> ids = addTasks({3, 8, 20});
    recordSaves();
    selectTask(ids[0]);
    TaskDisplayOrder(*data).move(MoveDirection::Up);
    EXPECT_EQ(currentTaskId(), ids[0]);
    selectTask(ids[2]);
    TaskDisplayOrder(*data).move(MoveDirection::Down);
    EXPECT_EQ(currentTaskId(), ids[2]);

    // Moving the first task up or the last task down makes no save at all, so gapped numbers such
    // as 3, 8, 20 stay as they were.
    EXPECT_TRUE(saves.isEmpty());
    EXPECT_EQ(dispOrders(), (QList<int>{3, 8, 20}));
    EXPECT_TRUE(testPrompter().shown.isEmpty());
}

TEST_F(TaskDisplayOrderTest, DownThenUpRestoresTheOrder)
{
    addProject(QStringLiteral("週"));
    // Gapped numbers, so the check also shows that the round trip ends numbered 1 to 5.
    const QList<int> ids = addTasks({2, 7, 8, 40, 41});
    selectTask(ids[1]);
    TaskDisplayOrder(*data).move(MoveDirection::Down);
    EXPECT_EQ(taskIds(), (QList<int>{ids[0], ids[2], ids[1], ids[3], ids[4]}));
    TaskDisplayOrder(*data).move(MoveDirection::Up);
    EXPECT_EQ(taskIds(), ids);
    EXPECT_EQ(dispOrders(), oneToN(5));
    EXPECT_EQ(currentTaskId(), ids[1]);
}

TEST_F(TaskDisplayOrderTest, FailedSaveKeepsTheNumbersDistinctAndTheNextMoveRepairs)
{
    struct Row
    {
        const char* name;
        int failAt;
        QList<int> numbers; // afterwards, in the order of the original tasks
        QList<int> order;   // display order afterwards, as original indexes
        int current;        // original index of the task current afterwards
    };
    // Tasks 10, 20, 30, 40; the third is moved up; max + 9999 = 10039.
    const Row rows[] = {
        {"parking fails", 1, {10, 20, 30, 40}, {0, 1, 2, 3}, 2},
        {"neighbour's save fails", 2, {10, 20, 10039, 40}, {0, 1, 3, 2}, 1},
        {"moving task's save fails", 3, {10, 30, 10039, 40}, {0, 1, 3, 2}, 2},
        {"renumbering fails part way", 6, {1, 30, 2, 40}, {0, 2, 1, 3}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        addProject(QStringLiteral("週"));
        const QList<int> ids = addTasks({10, 20, 30, 40});
        selectTask(ids[2]);
        const Table::Hook rule = tasks().beforePost;
        saves.clear();
        recordSaves(row.failAt);

        // Each row fails a different save of the same move; the numbers and order left behind
        // differ, but no two tasks share a number.
        EXPECT_THROW(TaskDisplayOrder(*data).move(MoveDirection::Up), AppError);
        tasks().beforePost = rule;

        EXPECT_FALSE(tasks().controlsDisabled());
        EXPECT_EQ(currentTaskId(), ids[row.current]);
        // The failed save leaves the table browsing, not editing.
        EXPECT_EQ(tasks().state(), DataSetState::Browse)
            << "a refused save is abandoned, so the next click does not save the parked number";
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(stored(ids[i], QStringLiteral("DispOrder")).toInt(), row.numbers[i]) << i;
        QList<int> expected;
        for (int index : row.order)
            expected << ids[index];
        EXPECT_EQ(taskIds(), expected);

        // The next move works from whatever state was left and numbers the project 1..N.
        selectTask(ids[0]);
        TaskDisplayOrder(*data).move(MoveDirection::Down);
        EXPECT_EQ(dispOrders(), oneToN(4));
        // Only the last two places are compared, since the repairing move of ids[0] reorders the
        // first two.
        EXPECT_EQ(taskIds().mid(2), expected.mid(2));
    }
}

TEST_F(TaskDisplayOrderTest, NumbersNearTheLimitAreRefusedNotCut)
{
    addProject(QStringLiteral("週"));
    // 2147483647 − 5 = 2147483642, so parking at the maximum plus 9999 would go past qint32's
    // range.
    const int nearLimit = std::numeric_limits<qint32>::max() - 5;
    const QList<int> ids = addTasks({1, nearLimit});
    selectTask(ids[1]);
    // The move throws instead of saving a cut number; both tasks keep their numbers and the table
    // stays browsing.
    EXPECT_THROW(TaskDisplayOrder(*data).move(MoveDirection::Up), AppError);
    EXPECT_EQ(stored(ids[0], QStringLiteral("DispOrder")).toInt(), 1);
    EXPECT_EQ(stored(ids[1], QStringLiteral("DispOrder")).toInt(), nearLimit);
    EXPECT_EQ(tasks().state(), DataSetState::Browse);
}

} // namespace
