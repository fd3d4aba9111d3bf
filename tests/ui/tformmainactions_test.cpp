/*
 * Exercises the main window's actions on a form started through FormMainFixture. The tests cover
 * help routing from F1 and from the help menu, the start state of the close action, deleting from
 * the chart with one confirmation per task, and dragging a Gantt bar. Each test drives the form
 * with simulated keys, mouse events or scripted prompter answers. It then checks the help window's
 * page, the task dataset's cursor, state and fields, and the grids' current rows.
 */
#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"
#include "scheduler/schedulerevent.h"
#include "ui/dbgrid.h"
#include "ui/helptopics.h"
#include "ui/helpwindow.h"
#include "ui/formmainfixture.h"

#include <QAction>
#include <QSpinBox>

namespace {

class FormMainActionsTest : public FormMainFixture
{};

// F1 opens the topic of the focused control; the help menu opens topic 1 whatever has the focus.
TEST_F(FormMainActionsTest, HelpTopicFollowsTheFocusedControlAndTheMenuOpensTopicOne)
{
    TFormMain& form = start();
    showActive(form);
    struct Case
    {
        const char* name;
        QWidget* focus;
        int context;
    };
    // The project grid and task grid are expected to bring their own contexts, 10 and 11. The task
    // list and the spin edit are expected to fall back to context 1.
    const Case cases[] = {{"project grid", form.cxGridProject, 10},
                          {"task grid", form.cxGridTask, 11},
                          {"task list", form.cxGridTaksList, 1},
                          {"spin edit", form.SpinEditMove, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        // The help window is one program-wide instance that every case reuses, so it is deleted
        // after the loop and later tests start without one.
        ASSERT_TRUE(HelpWindow::programWindow());
        EXPECT_TRUE(
            HelpWindow::programWindow()->currentUrl().toString().endsWith(helpPageForContext(c.context)));

        // Triggered right after F1 with the same focus, the menu must still switch the window to
        // topic 1.
        form.HelpContents1->trigger();
        EXPECT_TRUE(HelpWindow::programWindow()->currentUrl().toString().endsWith(helpPageForContext(1)));
    }
    delete HelpWindow::programWindow();
}

TEST_F(FormMainActionsTest, WindowCloseIsDisabledInTheDesignAndEnabledAtStart)
{
    TFormMain& form = start();
    EXPECT_TRUE(form.WindowClose->isEnabled());
    EXPECT_EQ(form.WindowClose->property("category").toString(), QStringLiteral("ウィンドウ"));
    EXPECT_EQ(form.WindowClose->toolTip(), QStringLiteral("終了"));
}

TEST_F(FormMainActionsTest, DeletingFromTheChartAsksOncePerTask)
{
    TFormMain& form = start();
    addProject(QStringLiteral("p"));
    for (const char* caption : {"a", "b"}) {
        tasks().append();
        tasks().fieldByName(QStringLiteral("Caption")).setAsString(QString::fromLatin1(caption));
        tasks().fieldByName(QStringLiteral("Start")).setAsDateTime(DateTime::fromDate(2022, 6, 6));
        tasks().fieldByName(QStringLiteral("Finish")).setAsDateTime(DateTime::fromDate(2022, 6, 8));
        tasks().fieldByName(QStringLiteral("Options")).setAsInteger(SchedulerEvent::Enabled);
        tasks().post();
    }
    QList<qint64> ids;
    for (int row = 0; row < tasks().rowCount(); ++row)
        ids << tasks().row(row).asInteger(QStringLiteral("ID"));

    // The answers are used in order: the prompt for task "a" is cancelled and the prompt for task
    // "b" is accepted.
    testPrompter().okCancelAnswers = {false, true};
    form.cxSchedulerTavimolen->deleteEvents(ids);
    EXPECT_EQ(testPrompter().textsOf("okcancel"),
              (QStringList{QStringLiteral("削除しますか？"), QStringLiteral("削除しますか？")}));
    ASSERT_EQ(tasks().rowCount(), 1) << "キャンセル keeps the first task, OK deletes the second";
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("a"));
}

TEST_F(FormMainActionsTest, DraggingABarMakesItsTaskCurrent)
{
    // Tasks as the task grid makes them, with no flags stored: their bars react like any other.
    startDataModule();
    addProject(QStringLiteral("p"));
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so on a Thursday (4) this goes back 3
    // days. Each task then spans seven to nine days after that Monday.
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    for (const char* caption : {"a", "b", "c"})
        addTask(QString::fromLatin1(caption), monday.addDays(7), monday.addDays(9));
    // Putting the cursor on the first task before the form opens means the drag has to move it to
    // the third.
    tasks().first();
    TFormMain& form = startForm();
    showActive(form);
    GanttView* gantt = form.cxSchedulerTavimolen->ganttView();
    const qint64 id = tasks().row(2).asInteger(QStringLiteral("ID"));
    // Options is null on this row, the case the comment above describes.
    ASSERT_TRUE(tasks().row(2).isNull(tasks().fieldIndex(QStringLiteral("Options"))));

    const QPoint from = gantt->barRect(id).center().toPoint();
    // The target point is two scale units to the right of the bar's centre, at the same height.
    const QPoint to = from + QPoint(2 * gantt->scale().unitWidth(), 0);
    QTest::mousePress(gantt->viewport(), Qt::LeftButton, {}, from);
    // Four moves in quarter steps let the view follow a drag instead of a single jump.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(gantt->viewport(), from + (to - from) * i / 4);
    QTest::mouseRelease(gantt->viewport(), Qt::LeftButton, {}, to);

    // recNo counts from 1, so row index 2, task "c", is record 3.
    EXPECT_EQ(tasks().recNo(), 3);
    EXPECT_EQ(form.cxGridTask->currentIndex().row(), 2) << "the task grid moves with it";
    EXPECT_EQ(form.cxGridTaksList->currentIndex().row(), 2) << "and the task list";
    // The two-unit drag is expected to move the start from seven to nine days after Monday.
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Start")).asDateTime(),
              DateTime::fromDate(monday.addDays(9)));
    EXPECT_EQ(tasks().state(), DataSetState::Browse) << "saved at the release";
}

} // namespace
