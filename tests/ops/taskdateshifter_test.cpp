/*
 * Tests TaskDateShifter, which asks one yes/no question and then moves the Start and Finish of
 * tasks in the current project by days when the project's unit is 週, or by calendar months when it
 * is 月. The shift helper queues the answer and runs one shift. The date helper reads a stored ISO
 * text back as a DateTime. Rows check month-end and leap-day arithmetic, which tasks each scope
 * moves, that No or any other unit changes nothing, and that empty dates stay empty. They also
 * check that an error midway keeps earlier saves and restores the starting task.
 */
#include "ops/taskdateshifter.h"

#include "ops/taskfixture.h"
#include "support/scriptedprompter.h"

#include "base/apperror.h"
#include "db/fieldref.h"

#include <QSignalSpy>

namespace {

// The four questions differ only in unit (days or months) and direction (earlier or later).
const QString kDaysEarlier =
    QStringLiteral("指定された日数だけタスクを前に移動します。\r\n実行してよろしいですか？");
const QString kDaysLater =
    QStringLiteral("指定された日数だけタスクを後ろに移動します。\r\n実行してよろしいですか？");
const QString kMonthsEarlier =
    QStringLiteral("指定された月数だけタスクを前に移動します。\r\n実行してよろしいですか？");
const QString kMonthsLater =
    QStringLiteral("指定された月数だけタスクを後ろに移動します。\r\n実行してよろしいですか？");

class TaskDateShifterTest : public TaskFixture
{
protected:
    DateTime date(int id, const char* field)
    {
        return DateTime::fromIsoText(stored(id, QString::fromLatin1(field)).toString());
    }
    // The answer is queued before the shift runs, because the question comes before any task is
    // touched.
    void shift(ShiftDirection direction, int amount, ShiftScope scope, bool answer = true)
    {
        testPrompter().yesNoAnswers.push_back(answer);
        TaskDateShifter(*data).shift(direction, amount, scope);
    }
    // Three tasks of one week each, starting on consecutive Mondays.
    QList<int> addThreeTasks()
    {
        QList<int> ids;
        // Start dates are 2, 9 and 16 April 2012, each finishing seven days later.
        for (int i = 0; i < 3; ++i)
            ids << addTask({{QStringLiteral("Start"), at(2012, 4, 2 + 7 * i)},
                            {QStringLiteral("Finish"), at(2012, 4, 9 + 7 * i)}});
        return ids;
    }
};

TEST_F(TaskDateShifterTest, ShiftsBothDatesByDaysOrCalendarMonths)
{
    struct Row
    {
        const char* name;
        const char* unit;
        ShiftDirection direction;
        int amount;
        QVariant start, finish, expectedStart, expectedFinish;
        QString question;
    };
    // A month shift keeps the day unless the target month is shorter. For example, 31 January 2012
    // plus one month is 29 February. In the 3650-month rows, 3650 months are 304 years and 2
    // months, so 31 January 2012 becomes 31 March 2316 or 30 November 1707.
    const Row rows[] = {
        {"days keep the time of day", "週", ShiftDirection::Later, 3, at(2012, 4, 16, 9), at(2012, 4, 18),
         at(2012, 4, 19, 9), at(2012, 4, 21), kDaysLater},
        {"days earlier across a leap day", "週", ShiftDirection::Earlier, 3, at(2012, 3, 2, 12),
         at(2012, 3, 3), at(2012, 2, 28, 12), at(2012, 2, 29), kDaysEarlier},
        {"largest amount of days", "週", ShiftDirection::Later, 3650, at(2012, 1, 1), at(2012, 1, 2),
         at(2021, 12, 29), at(2021, 12, 30), kDaysLater},
        {"31 January + 1 month, leap year", "月", ShiftDirection::Later, 1, at(2012, 1, 31, 9, 30),
         at(2012, 1, 31, 18), at(2012, 2, 29, 9, 30), at(2012, 2, 29, 18), kMonthsLater},
        {"31 March - 1 month", "月", ShiftDirection::Earlier, 1, at(2011, 3, 31), at(2011, 4, 1),
         at(2011, 2, 28), at(2011, 3, 1), kMonthsEarlier},
        {"December + 1 month is next January", "月", ShiftDirection::Later, 1, at(2012, 12, 15),
         at(2012, 12, 16), at(2013, 1, 15), at(2013, 1, 16), kMonthsLater},
        {"-13 months", "月", ShiftDirection::Earlier, 13, at(2013, 1, 15), at(2013, 2, 1), at(2011, 12, 15),
         at(2012, 1, 1), kMonthsEarlier},
        {"a task shrinks to nothing", "月", ShiftDirection::Later, 1, at(2012, 1, 30), at(2012, 1, 31),
         at(2012, 2, 29), at(2012, 2, 29), kMonthsLater},
        {"a task's length changes", "月", ShiftDirection::Later, 1, at(2012, 1, 1), at(2012, 2, 1),
         at(2012, 2, 1), at(2012, 3, 1), kMonthsLater},
        {"3650 months later", "月", ShiftDirection::Later, 3650, at(2012, 1, 31), at(2012, 2, 1),
         at(2316, 3, 31), at(2316, 4, 1), kMonthsLater},
        {"3650 months earlier", "月", ShiftDirection::Earlier, 3650, at(2012, 1, 31), at(2012, 2, 1),
         at(1707, 11, 30), at(1707, 12, 1), kMonthsEarlier},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testPrompter().clear();
        // A new project per row, so the one task added is the current one in CurrentOnly scope.
        addProject(QString::fromUtf8(row.unit));
        const int id =
            addTask({{QStringLiteral("Start"), row.start}, {QStringLiteral("Finish"), row.finish}});
        shift(row.direction, row.amount, ShiftScope::CurrentOnly);
        EXPECT_EQ(testPrompter().textsOf(QStringLiteral("yesno")), QStringList{row.question});
        EXPECT_EQ(date(id, "Start"), row.expectedStart.value<DateTime>());
        EXPECT_EQ(date(id, "Finish"), row.expectedFinish.value<DateTime>());
        // The table shows the saved dates and the day count that follows from them.
        EXPECT_EQ(tasks().fieldByName(QStringLiteral("Start")).asDateTime(),
                  row.expectedStart.value<DateTime>());
        // CalcFinish shows the day before Finish without the time. For example, Finish 21 April
        // 2012 gives 20 April.
        EXPECT_EQ(tasks().fieldByName(QStringLiteral("CalcFinish")).asDateTime(),
                  row.expectedFinish.value<DateTime>().addDays(-1).dateOnly());
    }
}

TEST_F(TaskDateShifterTest, ScopeDecidesWhichTasksMoveAndTheStartingTaskStaysCurrent)
{
    struct Row
    {
        const char* name;
        int startIndex;
        ShiftScope scope;
        QList<bool> moved;
    };
    const Row rows[] = {
        {"only the selected row", 1, ShiftScope::CurrentOnly, {false, true, false}},
        {"from the first task: the whole project", 0, ShiftScope::CurrentAndAfter, {true, true, true}},
        {"from the middle: that task and the ones after",
         1,
         ShiftScope::CurrentAndAfter,
         {false, true, true}},
        {"from the last task: only that task", 2, ShiftScope::CurrentAndAfter, {false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first project's three tasks are never touched in any row, which shows a shift stays
        // inside the current project.
        addProject(QStringLiteral("週"));
        const QList<int> other = addThreeTasks();
        addProject(QStringLiteral("週"));
        const QList<int> ids = addThreeTasks();
        selectTask(ids[row.startIndex]);
        // Counts table resets during the shift alone.
        QSignalSpy resets(&tasks(), &Table::rowsReset);

        shift(ShiftDirection::Later, 2, row.scope);

        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // A moved task has both dates two days later, so its length stays seven days.
            EXPECT_EQ(date(ids[i], "Start"),
                      at(2012, 4, 2 + 7 * i + (row.moved[i] ? 2 : 0)).value<DateTime>());
            EXPECT_EQ(date(ids[i], "Finish"),
                      at(2012, 4, 9 + 7 * i + (row.moved[i] ? 2 : 0)).value<DateTime>());
            EXPECT_EQ(date(other[i], "Start"), at(2012, 4, 2 + 7 * i).value<DateTime>());
        }
        // Whatever the scope, the task the walk started from is current again afterwards.
        EXPECT_EQ(currentTaskId(), ids[row.startIndex]);
        // The bound views refresh once, at the end.
        EXPECT_EQ(resets.count(), 1);
        EXPECT_FALSE(tasks().controlsDisabled());
    }
}

TEST_F(TaskDateShifterTest, NoAnswerAndOtherUnitsChangeNothing)
{
    addProject(QStringLiteral("週"));
    const QList<int> ids = addThreeTasks();
    selectTask(ids[1]);
    // With No, nothing moves and the selected middle task stays current.
    shift(ShiftDirection::Later, 5, ShiftScope::CurrentAndAfter, false);
    EXPECT_EQ(testPrompter().textsOf(QStringLiteral("yesno")), QStringList{kDaysLater});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(date(ids[i], "Start"), at(2012, 4, 2 + 7 * i).value<DateTime>());
    EXPECT_EQ(currentTaskId(), ids[1]);

    // An empty unit, 年 and w are none of the two shiftable units, so both directions return
    // without asking.
    for (const QString& unit : {QString(), QStringLiteral("年"), QStringLiteral("w")}) {
        SCOPED_TRACE(unit.toStdString());
        testPrompter().clear();
        addProject(unit);
        const int id =
            addTask({{QStringLiteral("Start"), at(2012, 4, 2)}, {QStringLiteral("Finish"), at(2012, 4, 9)}});
        for (ShiftDirection direction : {ShiftDirection::Earlier, ShiftDirection::Later})
            TaskDateShifter(*data).shift(direction, 1, ShiftScope::CurrentAndAfter);
        // No question was shown at all, which is why no answer was queued here.
        EXPECT_TRUE(testPrompter().shown.isEmpty());
        EXPECT_EQ(date(id, "Start"), at(2012, 4, 2).value<DateTime>());
        EXPECT_FALSE(tasks().controlsDisabled());
    }
}

TEST_F(TaskDateShifterTest, ProjectWithoutTasksStaysEmpty)
{
    // A month project without tasks, shifted in both scopes.
    addProject(QStringLiteral("月"));
    for (ShiftScope scope : {ShiftScope::CurrentOnly, ShiftScope::CurrentAndAfter})
        shift(ShiftDirection::Later, 1, scope);
    // The shift must not add a row, so the table stays empty and its auto-increment counter stays
    // at 0.
    EXPECT_TRUE(tasks().isEmpty());
    EXPECT_EQ(tasks().lastAutoIncValue(), 0);
}

TEST_F(TaskDateShifterTest, EmptyDateStaysEmptyWhileTheOtherMoves)
{
    addProject(QStringLiteral("週"));
    const int noStart = addTask({{QStringLiteral("Finish"), at(2012, 4, 9)}});
    const int noFinish = addTask({{QStringLiteral("Start"), at(2012, 4, 2)}});
    // The walk starts at noStart, so CurrentAndAfter also covers noFinish.
    selectTask(noStart);
    shift(ShiftDirection::Earlier, 7, ShiftScope::CurrentAndAfter);
    EXPECT_TRUE(stored(noStart, QStringLiteral("Start")).isNull());
    // 9 April minus seven days is 2 April, and 2 April minus seven days is 26 March, while the
    // missing dates stay null.
    EXPECT_EQ(date(noStart, "Finish"), at(2012, 4, 2).value<DateTime>());
    EXPECT_EQ(date(noFinish, "Start"), at(2012, 3, 26).value<DateTime>());
    EXPECT_TRUE(stored(noFinish, QStringLiteral("Finish")).isNull());
}

TEST_F(TaskDateShifterTest, ErrorStopsTheWalkKeepsEarlierSavesAndRestoresTheStartingTask)
{
    struct Row
    {
        const char* name;
        QList<int> finishYears; // one task per year, each starting a day before it finishes
        int failingSave;        // 0: the second task's date leaves the years 1..9999
    };
    // In the first row, 9800 plus 304 years passes 9999 on the second task. In the second row, the
    // second save throws.
    const Row rows[] = {
        {"month shift beyond 9999", {2012, 9800, 2012}, 0},
        {"a save the engine refuses", {2012, 2013, 2014}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        addProject(QStringLiteral("月"));
        QList<int> ids;
        for (int year : row.finishYears)
            ids << addTask(
                {{QStringLiteral("Start"), at(year, 1, 1)}, {QStringLiteral("Finish"), at(year, 1, 2)}});
        int saves = 0;
        // Keeps the current hook and calls it first, so the table's own rules still run before the
        // injected failure.
        const Table::Hook rule = tasks().beforePost;
        if (row.failingSave > 0)
            tasks().beforePost = [&, rule](Table& t) {
                rule(t);
                if (++saves == row.failingSave)
                    throw AppError(QStringLiteral("disk full"));
            };
        selectTask(ids[0]);

        EXPECT_THROW(shift(ShiftDirection::Later, 3650, ShiftScope::CurrentAndAfter), AppError);
        // The hook is restored before the checks so the reads below run with the normal rules.
        tasks().beforePost = rule;

        // The first task was saved before the error: 1 January 2012 plus 3650 months is 1 March
        // 2316.
        EXPECT_EQ(date(ids[0], "Start"), at(2316, 3, 1).value<DateTime>());
        // The failing second task and the third, never reached, keep their original start dates.
        EXPECT_EQ(date(ids[1], "Start"), at(row.finishYears[1], 1, 1).value<DateTime>());
        EXPECT_EQ(date(ids[2], "Start"), at(row.finishYears[2], 1, 1).value<DateTime>());
        // After the error, the starting task is current again, the table has left edit mode and
        // controls are enabled.
        EXPECT_EQ(currentTaskId(), ids[0]);
        EXPECT_FALSE(tasks().isEditing());
        EXPECT_FALSE(tasks().controlsDisabled());
    }
}

} // namespace
