#include "formmainfixture.h"

#include "scheduler/ganttgeometry.h"
#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"
#include "scheduler/schedulerevent.h"
#include "scheduler/tasklinksfield.h"
#include "scheduler/timescale.h"
#include "ui/dbgrid.h"
#include "ui/dbnavigator.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A project of 200 tasks whose bars react to the mouse, in a shown main window.
class TaskListChartTest : public FormMainFixture
{
protected:
    static constexpr int TaskCount = 200;

    void SetUp() override
    {
        FormMainFixture::SetUp();
        startDataModule();
        addProject(QStringLiteral("大きな計画"));
        DtmTavimolen->DBDbTavimolen.beginTransaction();
        const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
        for (int i = 0; i < TaskCount; ++i) {
            addTask(QStringLiteral("タスク%1").arg(i + 1), monday.addDays(i % 5), monday.addDays(i % 5 + 3));
            tasks().edit();
            tasks().fieldByName(QStringLiteral("Options")).setAsInteger(SchedulerEvent::Enabled);
            tasks().post();
        }
        DtmTavimolen->DBDbTavimolen.commitTransaction();
        tasks().first();
        form = &startForm();
        showActive(*form);
        settle();
    }

    // Lets the layouts and the alignment that follows them run.
    static void settle() { QTest::qWait(30); }

    DBGrid& list() const { return *form->cxGridTaksList; }
    SchedulerControl& chart() const { return *form->cxSchedulerTavimolen; }
    GanttView& gantt() const { return *chart().ganttView(); }
    QScrollBar& listBar() const { return *list().verticalScrollBar(); }
    QScrollBar& chartBar() const { return *gantt().verticalScrollBar(); }

    // Where row is drawn on each side, as tops and heights in the window.
    std::pair<int, int> listRow(int row) const
    {
        // The whole row with its grid line, as the chart's row holds its own.
        return {list().viewport()->mapTo(form, QPoint(0, list().rowViewportPosition(row))).y(),
                list().rowHeight(row)};
    }
    std::pair<int, int> chartRow(int row) const
    {
        const QRect band = gantt().rowRect(row);
        return {gantt().viewport()->mapTo(form, band.topLeft()).y(), band.height()};
    }

    // Every task the chart shows is beside its bar in the list, at the same top and height; a
    // task the chart folds away is hidden in the list too.
    void expectRowsLineUp() const
    {
        EXPECT_EQ(listBar().value(), chartBar().value());
        const GanttRowLayout& chartRows = gantt().rowLayout();
        for (int row = 0; row < tasks().rowCount(); ++row) {
            SCOPED_TRACE(row);
            const int chartRowOfTask = chartRows.rowOfId(tasks().row(row).asInteger(QStringLiteral("ID")));
            ASSERT_EQ(list().isRowHidden(row), chartRowOfTask < 0);
            if (chartRowOfTask >= 0) {
                ASSERT_EQ(listRow(row), chartRow(chartRowOfTask));
            }
        }
        // The chart's rows end where the list's do, so both reach the last row together.
        EXPECT_EQ(listBar().maximum(), chartBar().maximum());
    }

    qint64 taskId(int row) const { return tasks().row(row).asInteger(QStringLiteral("ID")); }

    // Links the task of row to the tasks of the rows after it, as the chart stores links.
    void link(int row, const QList<int>& linkedRows)
    {
        QList<TaskLink> links;
        for (int linked : linkedRows)
            links.append({TaskLink::Kind::FinishToStart, taskId(linked), -1});
        tasks().moveTo(row);
        tasks().edit();
        tasks().fieldByName(QStringLiteral("TaskLinksField")).setValue(TaskLinksField::encode(links));
        tasks().post();
    }

    // Clicks the expand button of the task's bar, as the user folds or unfolds its links.
    void clickExpandButton(qint64 id) const
    {
        const GanttGeometry geometry(gantt().scale(), gantt().rowLayout(), gantt().viewState());
        const QRectF button = geometry.expandButtonRect(gantt().barRect(id));
        ASSERT_TRUE(gantt().viewport()->rect().contains(button.toRect())) << "the button can be clicked";
        QTest::mouseClick(gantt().viewport(), Qt::LeftButton, {}, button.center().toPoint());
    }

    qint64 currentTaskId() const { return tasks().fieldByName(QStringLiteral("ID")).asInteger(); }

    static void wheel(QWidget* target, int notches)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    // The device-pixel rows, from top to bottom in window coordinates, where the window as
    // drawn shows a line across the pixel column at x: the pixels that differ from the
    // column's most common colour.
    static QList<int> drawnLines(const QImage& shot, int x, int top, int bottom)
    {
        const qreal ratio = shot.devicePixelRatio();
        const int column = int(x * ratio);
        const int first = int(std::ceil(top * ratio)), last = int(bottom * ratio) - 1;
        QHash<QRgb, int> counts;
        for (int y = first; y <= last; ++y)
            ++counts[shot.pixel(column, y)];
        const QRgb background =
            std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
        QList<int> lines;
        for (int y = first; y <= last; ++y)
            if (shot.pixel(column, y) != background)
                lines << y;
        return lines;
    }

    // The list's grid lines and the chart's row lines fall on the same device pixels: compares
    // a pixel column of the list right of its captions with one in the middle of a day of the
    // chart's third week, where no bar is drawn. The list's current row, drawn highlighted, is
    // left out.
    void expectDrawnRowLinesMeet() const
    {
        const QImage shot = form->grab().toImage();
        const QWidget* listRows = list().viewport();
        const QPoint listAt = listRows->mapTo(form, QPoint(listRows->width() - 4, 0));
        const TimeScale& scale = gantt().scale();
        const double day =
            scale.xOfColumn(scale.columnAt(gantt().viewport()->width() - 40)) + scale.unitWidth() / 2.0;
        const int chartX = gantt().viewport()->mapTo(form, QPoint(int(day), 0)).x();
        const auto [currentTop, currentHeight] = listRow(list().currentIndex().row());
        const int top = std::max(listAt.y(), currentTop + currentHeight);
        const int bottom = listAt.y() + listRows->height();

        const QList<int> listLines = drawnLines(shot, listAt.x(), top, bottom);
        EXPECT_GE(listLines.size(), 5);
        EXPECT_EQ(listLines, drawnLines(shot, chartX, top, bottom));
    }

    TFormMain* form = nullptr;
};

} // namespace

TEST_F(TaskListChartTest, RowsLineUpAndScrollTogetherWhicheverSideIsScrolled)
{
    EXPECT_EQ(list().verticalHeader()->defaultSectionSize(), 36);
    EXPECT_EQ(list().horizontalHeader()->height(), 23);
    expectRowsLineUp();
    ASSERT_EQ(listRow(0).second, 36);

    const struct
    {
        const char* name;
        std::function<void()> scroll;
    } rows[] = {
        {"wheel over the list", [this] { wheel(list().viewport(), 4); }},
        {"wheel over the chart", [this] { wheel(gantt().viewport(), 5); }},
        {"the chart's scroll bar dragged",
         [this] {
             chartBar().setSliderDown(true);
             chartBar().setSliderPosition(1234);
             chartBar().setSliderDown(false);
         }},
        {"page down in the list",
         [this] {
             list().setFocus();
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(&list(), Qt::Key_PageDown);
         }},
        {"arrow down in the chart",
         [this] {
             gantt().setFocus();
             for (int i = 0; i < 15; ++i)
                 QTest::keyClick(&gantt(), Qt::Key_Down);
         }},
        {"last row in the list",
         [this] {
             list().setFocus();
             QTest::keyClick(&list(), Qt::Key_End, Qt::ControlModifier);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = chartBar().value();
        row.scroll();
        settle();
        EXPECT_NE(chartBar().value(), before);
        expectRowsLineUp();
    }
    EXPECT_EQ(chartBar().value(), chartBar().maximum());
    EXPECT_EQ(tasks().currentRow(), TaskCount - 1);
}

// On a screen scaled by a fraction as well: run at the scale factors of the test below.
TEST_F(TaskListChartTest, DrawnRowLinesMeet)
{
    expectDrawnRowLinesMeet();
    chartBar().setValue(7 * 36 + 11); // part of a row scrolled out
    settle();
    expectDrawnRowLinesMeet();
}

// A scale factor holds for the whole application, so each runs the test above in a process
// of its own.
TEST(TaskListChartScaleTest, DrawnRowLinesMeetOnScaledScreens)
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "already scaled";
    for (const char* factor : {"1.25", "1.5", "2"}) {
        SCOPED_TRACE(factor);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=TaskListChartTest.DrawnRowLinesMeet")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.constData();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    }
}

TEST_F(TaskListChartTest, RowsStayLinedUpWhenTheWindowAndItsPanelsChangeSize)
{
    chartBar().setValue(chartBar().maximum());
    form->resize(form->width() + 200, form->height() + 150);
    settle();
    expectRowsLineUp();
    form->PanelBottom->setFixedHeight(form->PanelBottom->height() + 90);
    settle();
    expectRowsLineUp();
    EXPECT_EQ(chartBar().value(), chartBar().maximum());
}

TEST_F(TaskListChartTest, CurrentRowIsTheSameInBoth)
{
    // A bar pressed in the chart moves the list to its task.
    chartBar().setValue(20 * 36);
    const QPoint bar = gantt().barRect(tasks().row(24).asInteger(QStringLiteral("ID"))).center().toPoint();
    QTest::mouseClick(gantt().viewport(), Qt::LeftButton, {}, bar);
    EXPECT_EQ(tasks().currentRow(), 24);
    EXPECT_EQ(list().currentIndex().row(), 24);

    // Moving in the list makes its task the chart's current, selected bar.
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Down);
    EXPECT_EQ(tasks().currentRow(), 25);
    EXPECT_EQ(chart().currentEvent(), currentTaskId());
    EXPECT_EQ(chart().selectedEventIds(), QList<qint64>({currentTaskId()}));

    // And the chart's arrow keys move the lis
    gantt().setFocus();
    QTest::keyClick(&gantt(), Qt::Key_Up);
    QTest::keyClick(&gantt(), Qt::Key_Up);
    EXPECT_EQ(tasks().currentRow(), 23);
    EXPECT_EQ(list().currentIndex().row(), 23);
}

TEST_F(TaskListChartTest, RowsStayLinedUpWhenLinksAreFoldedAndTheTasksChange)
{
    // Task 1 leads to tasks 2 to 4; task 10 to task 11.
    link(0, {1, 2, 3});
    link(9, {10});
    tasks().first();
    form->DispExpandButton->trigger();
    settle();
    expectRowsLineUp();

    const struct
    {
        const char* name;
        std::function<void()> change;
        int shownRows;
    } rows[] = {
        {"task 1 folded", [this] { clickExpandButton(taskId(0)); }, TaskCount - 3},
        {"task 10 folded too", [this] { clickExpandButton(taskId(9)); }, TaskCount - 4},
        {"scrolled", [this] { wheel(list().viewport(), 3); }, TaskCount - 4},
        {"a task being inserted",
         [this] {
             tasks().moveTo(12);
             QTest::mouseClick(form->DBNavigator2->button(DBNavigator::Insert), Qt::LeftButton);
         },
         TaskCount - 3},
        {"the insert cancelled",
         [this] { QTest::mouseClick(form->DBNavigator2->button(DBNavigator::Cancel), Qt::LeftButton); },
         TaskCount - 4},
        {"a shown task deleted",
         [this] {
             tasks().moveTo(20);
             testPrompter().okCancelAnswers = {true};
             QTest::mouseClick(form->DBNavigator2->button(DBNavigator::Delete), Qt::LeftButton);
         },
         TaskCount - 5},
        {"the last folded task moved down past a shown one",
         [this] {
             tasks().moveTo(3);
             QTest::mouseClick(form->BitBtnDispDown, Qt::LeftButton);
         },
         TaskCount - 5},
        {"only work days shown", [this] { form->DispOnlyWeekDay->trigger(); }, TaskCount - 5},
        {"another project and back",
         [this] {
             projects().append();
             projects().fieldByName(QStringLiteral("ProjectName")).setAsString(QStringLiteral("別"));
             projects().post();
             projects().first();
         },
         TaskCount - 5},
        {"task 1 unfolded",
         [this] {
             chartBar().setValue(0);
             clickExpandButton(taskId(0));
         },
         TaskCount - 2},
        {"expand buttons off", [this] { form->DispExpandButton->trigger(); }, TaskCount - 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        settle();
        EXPECT_EQ(gantt().rowLayout().rowCount(), row.shownRows);
        expectRowsLineUp();
    }
}

TEST_F(TaskListChartTest, ClicksOnTheSelectedBarEditOnlyWhatTheUserMeant)
{
    const qint64 first = taskId(0);
    const QPoint bar = gantt().barRect(first).center().toPoint();
    auto captionEditorOpen = [this] {
        return gantt().captionEditor() && gantt().captionEditor()->isVisible();
    };
    auto afterTheEditDelay = [] { QTest::qWait(QApplication::doubleClickInterval() + 100); };

    // A click that comes back to the chart from the list only selects: the next key is the
    // chart's.
    list().setFocus();
    ASSERT_EQ(chart().selectedEventIds(), QList<qint64>({first}));
    QTest::mouseClick(gantt().viewport(), Qt::LeftButton, {}, bar);
    afterTheEditDelay();
    EXPECT_FALSE(captionEditorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(tasks().currentRow(), 1);

    // A second click on the selected bar, then at once a click on another row's 達成度 in the
    // list: what is typed next belongs to the list, not to a caption.
    const QPoint second = gantt().barRect(taskId(1)).center().toPoint();
    QTest::mouseClick(gantt().viewport(), Qt::LeftButton, {}, second);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {},
                      list().visualRect(list().model()->index(5, 0)).center());
    afterTheEditDelay();
    EXPECT_FALSE(captionEditorOpen());
    EXPECT_EQ(tasks().currentRow(), 5);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("55"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(list().isAncestorOf(QApplication::focusWidget())) << "the keys went to the list";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(&list(), Qt::Key_Escape);
    EXPECT_EQ(tasks().row(1).asString(QStringLiteral("Caption")), QStringLiteral("タスク2"));
    EXPECT_EQ(tasks().row(5).asString(QStringLiteral("Caption")), QStringLiteral("タスク6"));

    // Without anything in between, the second click edits the caption of its bar.
    gantt().setFocus();
    QTest::mouseClick(gantt().viewport(), Qt::LeftButton, {}, second);
    afterTheEditDelay();
    QTest::mouseClick(gantt().viewport(), Qt::LeftButton, {}, second);
    EXPECT_TRUE(QTest::qWaitFor(captionEditorOpen));
    QTest::keyClicks(gantt().captionEditor(), QStringLiteral("x"));
    QTest::keyClick(gantt().captionEditor(), Qt::Key_Return);
    EXPECT_EQ(tasks().row(1).asString(QStringLiteral("Caption")), QStringLiteral("x"));
}
