/*
 * Checks the module's undo history: each kind of change made through the tables, the date shifter,
 * the display-order mover or the scheduler storage must become exactly one named step, and undo
 * and redo must restore both files exactly. storedRows is the yardstick, dumping every column with
 * its storage class and hex bytes, so a value that returns with the same text but another type
 * still counts as different. UndoRedoTest builds two projects, the second holding tasks a, b and
 * c, and clears the history afterwards. Further tests cover the cursor after undo, refusal when
 * rows changed since, and failed commits.
 */
#include "data/undoredo.h"

#include "ops/taskdateshifter.h"
#include "ops/taskdisplayorder.h"
#include "ops/taskfixture.h"
#include "support/scriptedprompter.h"

#include "base/apperror.h"
#include "data/taskstorage.h"
#include "db/fieldref.h"
#include "scheduler/schedulerevent.h"

#include <QDir>

#include <sqlite3.h>

#include <functional>

namespace {

// Every column of every row of both files, with each value's storage class, read through a
// connection of its own.
QStringList storedRows(const QString& directory)
{
    QStringList rows;
    for (const char* table : {"ProjectMasterTable", "ProjectTable"}) {
        sqlite3* connection = nullptr;
        const QByteArray path = QDir(directory).filePath(QString::fromLatin1(table) + ".dat").toUtf8();
        // Read-only and through its own connection, so the dump holds only what has reached the
        // files.
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // Ordered by rowid, so two dumps of unchanged files compare equal row by row.
        const QByteArray sql = QByteArray("SELECT * FROM ") + table + " ORDER BY rowid";
        EXPECT_EQ(sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // The storage class is read before sqlite3_column_blob, because the blob call may
                // convert the value; for non-blob values the bytes are its text form, so integer
                // 255 and text 255 differ only in the type prefix.
                const int type = sqlite3_column_type(statement, i);
                const QByteArray bytes(reinterpret_cast<const char*>(sqlite3_column_blob(statement, i)),
                                       sqlite3_column_bytes(statement, i));
                values << QStringLiteral("%1:%2").arg(type).arg(QString::fromLatin1(bytes.toHex()));
            }
            // One entry per row, as table|type:hex,type:hex,...
            rows << QString::fromLatin1(table) + QLatin1Char('|') + values.join(QLatin1Char(','));
        }
        sqlite3_finalize(statement);
        sqlite3_close(connection);
    }
    return rows;
}

} // namespace

class UndoRedoTest : public TaskFixture
{
protected:
    UndoRedoTest()
    {
        // The first project gets a single task x; it is the project the tests switch to before
        // undo or redo.
        secondProject = addProject(QStringLiteral("月"));
        addTask(
            {{QStringLiteral("Caption"), QStringLiteral("x")}, {QStringLiteral("Start"), at(2024, 5, 1)}});
        project = addProject(QStringLiteral("週"));
        // Each addProject leaves the new project current, so a, b and c go into 週; for i = 2 the
        // task is c, running from 2024-04-15 to 2024-04-22.
        for (int i = 0; i < 3; ++i)
            ids << addTask({{QStringLiteral("Caption"), QString(QChar(u'a' + i))},
                            {QStringLiteral("Start"), at(2024, 4, 1 + 7 * i)},
                            {QStringLiteral("Finish"), at(2024, 4, 8 + 7 * i)},
                            {QStringLiteral("LabelColor"), 255},
                            {QStringLiteral("Options"), 2}});
        // The cursor starts on a, which the shift and move cases take as their first task.
        selectTask(ids[0]);
        // The setting up is not part of the history under test.
        data->undoHistory.clear();
    }

    QStringList rows() { return storedRows(data->gUserDBDir); }
    const QUndoStack& history() { return data->undoHistory.stack(); }
    TaskStorage& storage() { return *data->cxSchedulerDBStorage1; }
    SchedulerEvent event(int id) { return *storage().findEvent(id); }
    // Each call builds a new UndoRedo over the module; the history itself lives in
    // data->undoHistory.
    void undo() { UndoRedo(*data).undo(); }
    void redo() { UndoRedo(*data).redo(); }
    int currentProject()
    {
        return data->ProjectMasterTable.fieldByName(QStringLiteral("ParentID")).asInteger();
    }

    // Changes the caption of a task behind this program's back.
    void otherCopyWrites(int id, const char* caption)
    {
        sqlite3* other = nullptr;
        const QByteArray path = QDir(data->gUserDBDir).filePath(QStringLiteral("ProjectTable.dat")).toUtf8();
        ASSERT_EQ(sqlite3_open(path.constData(), &other), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(other, "UPDATE ProjectTable SET Caption=?1 WHERE ID=?2", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, caption, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 2, id);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_finalize(statement);
        sqlite3_close(other);
    }

    int project = 0;
    int secondProject = 0;
    QList<int> ids;
};

TEST_F(UndoRedoTest, EveryKindOfChangeIsOneStepThatUndoesAndRedoesExactly)
{
    Table& projects = data->ProjectMasterTable;
    struct Case
    {
        const char* name;
        std::function<void()> change;
        // The undoText the one recorded step must show.
        QString stepName;
    };
    const Case cases[] = {
        {"a project row saved",
         [this] {
             data->ProjectMasterTable.edit();
             data->ProjectMasterTable.fieldByName(QStringLiteral("ProjectName"))
                 .setAsString(QStringLiteral("新"));
             data->ProjectMasterTable.post();
         },
         QStringLiteral("プロジェクトの変更")},
        {"a project added", [this] { addProject(QStringLiteral("週")); },
         QStringLiteral("プロジェクトの追加")},
        {"a project deleted with its tasks",
         [this] {
             testPrompter().yesNoAnswers.push_back(true);
             data->ProjectMasterTable.deleteRecord();
         },
         QStringLiteral("プロジェクトの削除")},
        {"a task row saved from the grid",
         [this] {
             tasks().edit();
             tasks().fieldByName(QStringLiteral("Location")).setAsString(QStringLiteral("東京"));
             tasks().fieldByName(QStringLiteral("TaskCompleteField")).setAsInteger(50);
             tasks().post();
         },
         QStringLiteral("タスクの変更")},
        {"a task added in the grid",
         [this] {
             addTask({{QStringLiteral("Caption"), "d"}});
         },
         QStringLiteral("タスクの追加")},
        {"a task deleted", [this] { tasks().deleteRecord(); }, QStringLiteral("タスクの削除")},
        {"the plan shifted from the first task",
         [this] {
             testPrompter().yesNoAnswers.push_back(true);
             // Shifts a, b and c by three days; the step name carries the count of tasks shifted.
             TaskDateShifter(*data).shift(ShiftDirection::Later, 3, ShiftScope::CurrentAndAfter);
         },
         QStringLiteral("日付を後へ (3 件)")},
        {"one task shifted earlier",
         [this] {
             testPrompter().yesNoAnswers.push_back(true);
             TaskDateShifter(*data).shift(ShiftDirection::Earlier, 1, ShiftScope::CurrentOnly);
         },
         QStringLiteral("日付を前へ")},
        {"a task moved down", [this] { TaskDisplayOrder(*data).move(MoveDirection::Down); },
         QStringLiteral("下へ移動")},
        {"a bar dragged",
         [this] {
             // Moves both ends by two days; the next case moves only the end, yet both record the
             // same step name.
             SchedulerEvent e = event(ids[1]);
             e.start = e.start.addDays(2);
             e.finish = e.finish.addDays(2);
             storage().postEvent(e);
         },
         QStringLiteral("日付の変更")},
        {"a bar's end dragged",
         [this] {
             SchedulerEvent e = event(ids[1]);
             e.finish = e.finish.addDays(4);
             storage().postEvent(e);
         },
         QStringLiteral("日付の変更")},
        {"the task dialog's OK",
         [this] {
             SchedulerEvent e = event(ids[2]);
             e.caption = QStringLiteral("新しい名前");
             e.message = QStringLiteral("備考");
             e.complete = 75;
             e.state = SchedulerEvent::Busy;
             storage().postEvent(e);
         },
         QStringLiteral("タスクの変更")},
        {"a caption edited in place",
         [this] {
             SchedulerEvent e = event(ids[0]);
             e.caption = QStringLiteral("その場で");
             storage().postEvent(e);
         },
         QStringLiteral("タスク名の変更")},
        {"a link added",
         [this] {
             SchedulerEvent e = event(ids[0]);
             e.links = {TaskLink{TaskLink::Kind::FinishToStart, ids[1], -1}};
             storage().postEvent(e);
         },
         QStringLiteral("リンクの変更")},
        {"a new event from the chart",
         [this] {
             SchedulerEvent e;
             e.start = DateTime::fromDate(2024, 6, 3);
             e.finish = DateTime::fromDate(2024, 6, 5);
             e.options = SchedulerEvent::Enabled;
             e.state = SchedulerEvent::Busy;
             storage().createEvent(e);
         },
         QStringLiteral("タスクの追加")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on 週 with the cursor on a and an empty history.
        ASSERT_TRUE(projects.locate(QStringLiteral("ParentID"), project));
        selectTask(ids[0]);
        data->undoHistory.clear();
        const QStringList before = rows();

        c.change();
        const QStringList after = rows();
        // The change must reach the files and must record exactly one step.
        ASSERT_NE(after, before);
        ASSERT_EQ(history().count(), 1);
        EXPECT_EQ(history().undoText(), c.stepName);

        undo();
        EXPECT_EQ(rows(), before);
        // Undo must also bring the module back onto 週, even after a project was added or deleted.
        EXPECT_EQ(currentProject(), project);
        EXPECT_TRUE(history().canRedo());
        EXPECT_FALSE(history().canUndo());

        redo();
        EXPECT_EQ(rows(), after);
        EXPECT_TRUE(history().canUndo());

        // Back to the start for the next case.
        undo();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(projects.state(), DataSetState::Browse);
        EXPECT_EQ(tasks().state(), DataSetState::Browse);
    }
}

TEST_F(UndoRedoTest, UndoBringsBackTheProjectAndTaskItTouched)
{
    // Deletes c, then moves to the other project before undoing.
    tasks().locate(QStringLiteral("ID"), ids[2]);
    tasks().deleteRecord();
    const QStringList after = rows();
    ASSERT_TRUE(data->ProjectMasterTable.locate(QStringLiteral("ParentID"), secondProject));

    undo();
    // Undo goes back to the project and the task it touched: cursor on c, tasks in order a, b, c,
    // and the caption stored again.
    EXPECT_EQ(currentProject(), project);
    EXPECT_EQ(currentTaskId(), ids[2]);
    EXPECT_EQ(taskIds(), ids);
    EXPECT_EQ(stored(ids[2], QStringLiteral("Caption")), QStringLiteral("c"));

    ASSERT_TRUE(data->ProjectMasterTable.locate(QStringLiteral("ParentID"), secondProject));
    // Redo likewise returns to 週 before deleting c again, leaving a and b.
    redo();
    EXPECT_EQ(rows(), after);
    EXPECT_EQ(currentProject(), project);
    EXPECT_EQ(taskIds(), ids.mid(0, 2));
}

TEST_F(UndoRedoTest, AStepIsRefusedWhenItsRowsChangedSince)
{
    testPrompter().yesNoAnswers.push_back(true);
    TaskDateShifter(*data).shift(ShiftDirection::Later, 3, ShiftScope::CurrentAndAfter);
    const QStringList shifted = rows();
    otherCopyWrites(ids[2], "other");
    // The other copy changes c after the shift had written it.
    const QStringList changedElsewhere = rows();

    try {
        undo();
        FAIL() << "undo overwrote a row changed since";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("「日付を後へ (3 件)」を元に戻せません。")))
            << error.message().toStdString();
    }
    // The refused undo writes none of the step's rows, not even those of a and b, which nobody
    // else changed.
    EXPECT_EQ(rows(), changedElsewhere) << "no row of the step is put back";
    EXPECT_TRUE(history().canUndo());
    // The step stays in the history, index still 1, so it can be tried again.
    EXPECT_EQ(history().index(), 1);

    // Once the row is as the step left it, the step can be taken back after all.
    otherCopyWrites(ids[2], "c");
    ASSERT_EQ(rows(), shifted);
    undo();
    EXPECT_FALSE(history().canUndo());
    // c started on 2024-04-15, was shifted to 2024-04-18, and is back on 2024-04-15.
    EXPECT_EQ(stored(ids[2], QStringLiteral("Start")).toString(), QStringLiteral("2024-04-15 00:00:00.000"));

    // Redo checks the same way.
    otherCopyWrites(ids[0], "other");
    EXPECT_THROW(redo(), AppError);
    EXPECT_TRUE(history().canRedo());
}

TEST_F(UndoRedoTest, AFailedCommitLeavesFilesAndHistoryAsTheyWere)
{
    tasks().deleteRecord();
    const QStringList after = rows();
    sqlite3_commit_hook(
        data->DBDbTavimolen.connection(), [](void*) { return 1; }, nullptr);
    // The refused commit makes the undo throw after its writes were attempted.
    EXPECT_THROW(undo(), AppError);
    sqlite3_commit_hook(data->DBDbTavimolen.connection(), nullptr, nullptr);
    EXPECT_EQ(rows(), after);
    EXPECT_EQ(history().index(), 1);
    // The undo's own writes add no step and leave the index where it was.
    EXPECT_EQ(history().count(), 1) << "the undo's own writes are no step";
    // The task table still lacks a, matching the files.
    EXPECT_EQ(taskIds(), ids.mid(1));

    undo();
    EXPECT_EQ(taskIds(), ids);
}

TEST_F(UndoRedoTest, OnlyWritesThatReachedTheFilesAreSteps)
{
    // A refused commit: the shift's saves never reach the files.
    sqlite3_commit_hook(
        data->DBDbTavimolen.connection(), [](void*) { return 1; }, nullptr);
    testPrompter().yesNoAnswers.push_back(true);
    EXPECT_THROW(TaskDateShifter(*data).shift(ShiftDirection::Later, 3, ShiftScope::CurrentAndAfter),
                 AppError);
    sqlite3_commit_hook(data->DBDbTavimolen.connection(), nullptr, nullptr);
    // The shift's saves were rolled back, so no step was recorded.
    EXPECT_EQ(history().count(), 0);

    // A pending edit is saved before an undo, and so is the step taken back.
    tasks().edit();
    tasks().fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("typed"));
    // The pending caption is saved first as its own step, and that step is the one taken back, so
    // a keeps its stored caption and the step waits to be redone.
    undo();
    EXPECT_EQ(stored(ids[0], QStringLiteral("Caption")), QStringLiteral("a"));
    EXPECT_EQ(history().redoText(), QStringLiteral("タスク名の変更"));

    // A new change after an undo drops what could have been redone.
    tasks().deleteRecord();
    // The delete empties the redo side, and it becomes the step to undo next.
    EXPECT_FALSE(history().canRedo());
    EXPECT_EQ(history().undoText(), QStringLiteral("タスクの削除"));
}
