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
    const Case cases[] = {{"project grid", form.cxGridProject, 10},
                          {"task grid", form.cxGridTask, 11},
                          {"task list", form.cxGridTaksList, 1},
                          {"spin edit", form.SpinEditMove, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        ASSERT_TRUE(HelpWindow::programWindow());
        EXPECT_TRUE(
            HelpWindow::programWindow()->currentUrl().toString().endsWith(helpPageForContext(c.context)));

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

    testPrompter().okCancelAnswers = {false, true};
    form.cxSchedulerTavimolen->deleteEvents(ids);
    EXPECT_EQ(testPrompter().textsOf("okcancel"),
              (QStringList{QStringLiteral("削除しますか？"), QStringLiteral("削除しますか？")}));
    ASSERT_EQ(tasks().rowCount(), 1) << "キャンセル keeps the first task, OK deletes the second";
    EXPECT_EQ(tasks().fieldByName(QStringLiteral("Caption")).asString(), QStringLiteral("a"));
}

TEST_F(FormMainActionsTest, DraggingABarMakesItsTaskCurrent)
{
    TFormMain& form = start();
    addProject(QStringLiteral("p"));
    for (const char* caption : {"a", "b", "c"}) {
        tasks().append();
        tasks().fieldByName(QStringLiteral("Caption")).setAsString(QString::fromLatin1(caption));
        tasks().post();
    }
    tasks().first();
    SchedulerEvent event;
    event.id = tasks().row(2).asInteger(QStringLiteral("ID"));
    form.cxSchedulerTavimolenBeforeDragEvent(event, QPoint());
    EXPECT_EQ(tasks().recNo(), 3);
    EXPECT_EQ(form.cxGridTask->currentIndex().row(), 2) << "the task grid moves with it";
}

} // namespace
