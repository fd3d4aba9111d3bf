/*
 * Tests of the Edit menu's undo and redo against a project with three tasks a, b and c. Each test
 * changes tasks through the navigator, the chart, an open editor or the database file itself. It
 * then checks the menu captions, whether the entries are enabled, the undo keys, and the captions
 * the task grid shows. startWithTasks builds all data before the form exists and then empties the
 * undo history. Prompter answers are queued before the action that asks for them.
 */
#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"
#include "ui/formmainfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include <sqlite3.h>

#include <functional>

namespace {

// Collects column 3 of every grid row in display order; the tests treat that column as the task
// caption.
QStringList shownCaptions(TFormMain& form)
{
    QStringList captions;
    QAbstractItemModel* model = form.cxGridTask->model();
    for (int row = 0; row < model->rowCount(); ++row)
        captions << model->index(row, 3).data().toString();
    return captions;
}

} // namespace

class EditMenuTest : public FormMainFixture
{
protected:
    // The form is built over data that already exists, so the project and tasks are added first
    // and the history is cleared after them: adding them is never an undoable step.
    TFormMain& startWithTasks()
    {
        startDataModule();
        addProject(QStringLiteral("P"));
        for (const char* caption : {"a", "b", "c"})
            addTask(QString::fromLatin1(caption), {2024, 1, 1}, {2024, 1, 2});
        // Leaves a as the current record, so the navigator's Delete in the first test removes a.
        tasks().first();
        // With an empty history EditUndo starts disabled, as the first test checks.
        DtmTavimolen->undoHistory.clear();
        TFormMain& form = startForm();
        showActive(form);
        // Drops prompts made while starting, so later errors() checks see only the test's own
        // steps.
        testPrompter().clear();
        return form;
    }
};

TEST_F(EditMenuTest, CaptionsNameTheStepAndTheKeysTakeItBackAndAgain)
{
    TFormMain& form = startWithTasks();
    EXPECT_FALSE(form.EditUndo->isEnabled());
    // Queues OK for the confirmation the Delete button asks for; without it the deletion would not
    // go ahead.
    testPrompter().okCancelAnswers.push_back(true);
    QTest::mouseClick(form.DBNavigator2->button(DBNavigator::Delete), Qt::LeftButton);
    EXPECT_EQ(shownCaptions(form), (QStringList{"b", "c"}));
    EXPECT_TRUE(form.EditUndo->isEnabled());
    EXPECT_EQ(form.EditUndo->text(), QStringLiteral("元に戻す(&U): タスクの削除"));
    EXPECT_EQ(form.EditRedo->text(), QStringLiteral("やり直し(&R)"));
    EXPECT_FALSE(form.EditRedo->isEnabled());

    // The undo keys are sent to the grid while it has focus and no cell editor is open.
    form.cxGridTask->setFocus();
    QTest::keyClick(form.cxGridTask, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownCaptions(form), (QStringList{"a", "b", "c"}));
    // Undoing the deletion also makes the restored row current again.
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("a"));
    EXPECT_FALSE(form.EditUndo->isEnabled());
    EXPECT_EQ(form.EditRedo->text(), QStringLiteral("やり直し(&R): タスクの削除"));

    // Ctrl+Y and Ctrl+Shift+Z both redo; each pass redoes then undoes, so the next pass starts
    // again from a, b, c.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Y, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                         std::pair{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}}) {
        QTest::keyClick(form.cxGridTask, key, modifiers);
        EXPECT_EQ(shownCaptions(form), (QStringList{"b", "c"}));
        QTest::keyClick(form.cxGridTask, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shownCaptions(form), (QStringList{"a", "b", "c"}));
    }
    // On failure the collected error messages are printed, one per line.
    EXPECT_TRUE(testPrompter().errors().isEmpty()) << testPrompter().errors().join("\n").toStdString();
}

TEST_F(EditMenuTest, WhileAnEditorIsOpenItsTextTakesTheUndoKeys)
{
    struct Case
    {
        const char* name;
        std::function<QLineEdit*(TFormMain&)> open;
    };
    // Two ways to open a line editor over the first task's caption; each returns the editor that
    // must then take the keys.
    const Case cases[] = {
        {"a cell of the task grid",
         [](TFormMain& form) {
             DBGrid* grid = form.cxGridTask;
             grid->setFocus();
             grid->setCurrentIndex(grid->model()->index(0, 3));
             grid->edit(grid->currentIndex());
             // The grid opens its editor in place, so it is found as the widget holding the focus.
             return qobject_cast<QLineEdit*>(QApplication::focusWidget());
         }},
        {"the chart's caption editor",
         [](TFormMain& form) {
             GanttView* gantt = form.cxSchedulerTavimolen->ganttView();
             gantt->editCaption(tasks().row(0).asInteger(QStringLiteral("ID")));
             return gantt->captionEditor();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary home and a fresh program, because the end of the loop
        // body deletes both.
        TempHome ownHome;
        TFormMain& form = startWithTasks();
        // A step the undo keys must not reach while the editor is open.
        tasks().last();
        // Deletes c directly on the table, so the history holds exactly one step before the editor
        // opens.
        tasks().deleteRecord();
        tasks().first();
        ASSERT_EQ(DtmTavimolen->undoHistory.stack().count(), 1);

        QLineEdit* editor = c.open(form);
        ASSERT_TRUE(editor && editor->isVisible());
        editor->selectAll();
        // selectAll then typing replaces the caption a with xyz inside the editor only.
        QTest::keyClicks(editor, QStringLiteral("xyz"));
        // The menu entry chosen with the mouse acts on the editor as the key does.
        form.EditUndo->trigger();
        EXPECT_EQ(editor->text(), QStringLiteral("a"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor->text(), QStringLiteral("xyz"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), QStringLiteral("a"));
        // Index 1 and the rows a, b show the recorded deletion of c was neither undone nor redone
        // by the editor's keys.
        EXPECT_EQ(DtmTavimolen->undoHistory.stack().index(), 1);
        EXPECT_EQ(shownCaptions(form), (QStringList{"a", "b"}));
        EXPECT_TRUE(testPrompter().errors().isEmpty());
        // DtmTavimolen is set to null so the next startWithTasks and the fixture's TearDown do not
        // reach the deleted module.
        delete FormMain;
        delete DtmTavimolen;
        DtmTavimolen = nullptr;
    }
}

// The rename to mine is a recorded step. A second SQLite connection then changes the stored row to
// theirs, so undoing the rename must be refused.
TEST_F(EditMenuTest, ARefusedUndoIsReportedAndChangesNothing)
{
    TFormMain& form = startWithTasks();
    tasks().edit();
    tasks().fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("mine"));
    tasks().post();
    // Another copy of the program saves the same task.
    sqlite3* other = nullptr;
    // Opens the same database file the data module uses, in its gUserDBDir.
    ASSERT_EQ(sqlite3_open((DtmTavimolen->gUserDBDir + "/ProjectTable.dat").toUtf8().constData(), &other),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE ProjectTable SET Caption='theirs' WHERE Caption='mine'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    form.EditUndo->trigger();
    // Exactly one error is reported, and it begins with the message naming the step that could not
    // be undone.
    ASSERT_EQ(testPrompter().errors().size(), 1);
    EXPECT_TRUE(
        testPrompter().errors().first().startsWith(QStringLiteral("「タスク名の変更」を元に戻せません。")));
    // After the refusal the step stays where it was: index 1 and EditUndo still enabled.
    EXPECT_TRUE(form.EditUndo->isEnabled());
    EXPECT_EQ(DtmTavimolen->undoHistory.stack().index(), 1);
}

TEST_F(EditMenuTest, BarsDeletedTogetherComeBackTogether)
{
    TFormMain& form = startWithTasks();
    QList<qint64> ids;
    for (int row = 0; row < tasks().rowCount(); ++row)
        ids << tasks().row(row).asInteger(QStringLiteral("ID"));
    // The chart asks once per bar, so the answers OK, Cancel, OK delete a and c and keep b.
    testPrompter().okCancelAnswers = {true, false, true};
    form.cxSchedulerTavimolen->deleteEvents(ids);
    EXPECT_EQ(shownCaptions(form), (QStringList{"b"}));
    // The two deletions form a single step whose caption carries the count 2.
    EXPECT_EQ(form.EditUndo->text(), QStringLiteral("元に戻す(&U): タスクの削除 (2 件)"));

    form.EditUndo->trigger();
    EXPECT_EQ(shownCaptions(form), (QStringList{"a", "b", "c"}));
    // A single undo brings both rows back and makes a current again.
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("a"));
}
