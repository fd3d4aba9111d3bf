#include "ganttfixture.h"

#include "base/apperror.h"
#include "scheduler/ganttgeometry.h"
#include "scheduler/schedulereventdialog.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

namespace {
class GanttViewTest : public GanttFixture
{
protected:
    GanttViewTest()
    {
        SchedulerEvent disabled = event(2, "disabled", day(12, 7), day(12, 11));
        disabled.options = 0;
        storage.setEvents({event(1, "first", day(12, 7), day(12, 11)), disabled,
                           event(3, "third", day(12, 9), day(12, 10))});
    }
};
} // namespace

TEST_F(GanttViewTest, HitTestingFindsBarsEdgesAndIgnoresDisabledBars)
{
    // Row 0 holds days 0..4 of the view: x 0..80; the bar is the middle half of the row.
    const QRectF bar = view().barRect(1);
    ASSERT_DOUBLE_EQ(bar.left(), 0);
    ASSERT_DOUBLE_EQ(bar.width(), 80);
    const double y = bar.center().y();
    const struct
    {
        const char* name;
        QPointF point;
        GanttHit::Part part;
        qint64 id;
    } rows[] = {
        {"body", {40, y}, GanttHit::Part::Bar, 1},
        {"start grip", {1, y}, GanttHit::Part::StartEdge, 1},
        {"finish grip", {78, y}, GanttHit::Part::FinishEdge, 1},
        {"just after the finish", {81, y}, GanttHit::Part::TimeLine, 0},
        {"above the bar in its row", {40, bar.top() - 2}, GanttHit::Part::TimeLine, 0},
        {"time scale", {40, 10}, GanttHit::Part::Header, 0},
        {"disabled bar", {40, view().barRect(2).center().y()}, GanttHit::Part::TimeLine, 0},
        {"below the last row", {40, 400}, GanttHit::Part::TimeLine, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const GanttHit hit = view().hitAt(row.point);
        EXPECT_EQ(hit.part, row.part);
        EXPECT_EQ(hit.eventId, row.id);
    }
}

TEST_F(GanttViewTest, DraggingABarMovesBothDatesByWholeDays)
{
    int hookCalls = 0;
    control.setBeforeDragEvent([&](const SchedulerEvent& dragged, const QPoint&) {
        ++hookCalls;
        EXPECT_EQ(dragged.id, 1);
        EXPECT_FALSE(view().viewState().preview.has_value()); // asked before anything moves
        return true;
    });
    // 2 days and a bit: the bit is rounded away.
    const QPoint from = onBar(1);
    drag(from, from + QPoint(47, 3));
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(stored(1).start, day(12, 9));
    EXPECT_EQ(stored(1).finish, day(12, 13));
    EXPECT_EQ(stored(1).caption, "first");
    EXPECT_FALSE(view().viewState().preview.has_value());
    EXPECT_DOUBLE_EQ(view().barRect(1).left(), 40);
}

TEST_F(GanttViewTest, DragShowsTheNewDatesBeforeRelease)
{
    const QPoint from = onBar(1);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport(), from + QPoint(10, 0));
    QTest::mouseMove(viewport(), from + QPoint(-20, 0));
    ASSERT_TRUE(view().viewState().preview.has_value());
    EXPECT_EQ(view().viewState().preview->start, day(12, 6));
    EXPECT_EQ(stored(1).start, day(12, 7)); // nothing written yet
    QTest::keyClick(&view(), Qt::Key_Escape);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from + QPoint(-20, 0));
    EXPECT_EQ(stored(1).start, day(12, 7));
}

TEST_F(GanttViewTest, RefusedDragChangesNothing)
{
    control.setBeforeDragEvent([](const SchedulerEvent&, const QPoint&) { return false; });
    const QPoint from = onBar(1);
    drag(from, from + QPoint(60, 0));
    EXPECT_EQ(stored(1).start, day(12, 7));
}

TEST_F(GanttViewTest, DraggingAnEndChangesOnlyThatDateAndNeverReachesZeroLength)
{
    const struct
    {
        const char* name;
        double grab; // fraction of the bar width
        int dx;
        DateTime start;
        DateTime finish;
    } rows[] = {
        {"finish two days later", 0.99, 40, day(12, 7), day(12, 13)},
        {"start one day earlier", 0.01, -20, day(12, 6), day(12, 11)},
        {"start past the finish stops one day before it", 0.01, 200, day(12, 10), day(12, 11)},
        {"finish before the start stops one day after it", 0.99, -300, day(12, 7), day(12, 8)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storage.postEvent(event(1, "first", day(12, 7), day(12, 11)));
        const QPoint from = onBar(1, row.grab);
        drag(from, from + QPoint(row.dx, 0));
        EXPECT_EQ(stored(1).start, row.start);
        EXPECT_EQ(stored(1).finish, row.finish);
    }
}

TEST_F(GanttViewTest, DragStaysExactAcrossAHiddenWeekend)
{
    control.setWorkDays(0x3E);
    control.setWorkDaysOnly(true);
    // Thursday and Friday; the finish (Saturday) sits at Monday's edge.
    storage.postEvent(event(3, "third", day(12, 10), day(12, 12)));
    EXPECT_DOUBLE_EQ(view().barRect(3).width(), 40);
    const QPoint from = onBar(3);
    drag(from, from + QPoint(20, 0));
    EXPECT_EQ(stored(3).start, day(12, 11));
    EXPECT_EQ(stored(3).finish, day(12, 15));
    EXPECT_DOUBLE_EQ(view().barRect(3).width(), 40);
}

TEST_F(GanttViewTest, DisabledBarIgnoresTheMouse)
{
    int dialogs = 0;
    control.setDialogRunner([&](SchedulerEventDialog&) { return ++dialogs, false; });
    const QPoint on = onBar(2);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, on);
    EXPECT_TRUE(control.selectedEventIds().isEmpty());
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(dialogs, 0);
    drag(on, on + QPoint(60, 0));
    EXPECT_EQ(stored(2).start, day(12, 7));

    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, onBar(1));
    EXPECT_EQ(dialogs, 1);
}

TEST_F(GanttViewTest, ClicksSelectAndCtrlAndShiftExtend)
{
    storage.setEvents({event(1, "a", day(12, 7), day(12, 9)), event(2, "b", day(12, 7), day(12, 9)),
                       event(3, "c", day(12, 7), day(12, 9)), event(4, "d", day(12, 7), day(12, 9))});
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(2));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({2}));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, onBar(4));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({2, 3, 4}));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, onBar(3));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({2, 4}));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, onBar(1));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({1, 2, 4}));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, onBar(4));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({4})); // a plain press takes the bar alone
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, onBar(4));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({4}));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(500, onBar(2).y()));
    EXPECT_TRUE(control.selectedEventIds().isEmpty());
}

TEST_F(GanttViewTest, DraggingOnTheEmptyTimeLineSelectsDays)
{
    const int y = int(view().barRect(3).bottom()) + 60;
    const QPoint from(int(view().scale().xOf(day(12, 8))) + 5, y);
    drag(from, from + QPoint(45, 0));
    const auto range = view().selectedTimeRange();
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, day(12, 8));
    EXPECT_EQ(range->second, day(12, 11));
}

TEST_F(GanttViewTest, HintDescribesTheBarUnderTheMouse)
{
    SchedulerEvent first = stored(1);
    first.complete = 75;
    storage.postEvent(first);
    const QPoint on = onBar(1);
    QHelpEvent help(QEvent::ToolTip, on, viewport()->mapToGlobal(on));
    QApplication::sendEvent(viewport(), &help);
    EXPECT_EQ(QToolTip::text(),
              QStringLiteral("タスク: first\n達成度: 75 %\n開\u3000始: 2026/12/07\n終\u3000了: 2026/12/11"));
}

TEST_F(GanttViewTest, ArrowKeysWalkTheBarsThatReactAndEnterOpensOne)
{
    QList<qint64> opened;
    control.setDialogRunner(
        [&](SchedulerEventDialog& dialog) { return opened.append(dialog.editedEvent().id), false; });
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    QTest::keyClick(&view(), Qt::Key_Down);
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({3})); // the disabled bar is skipped
    QTest::keyClick(&view(), Qt::Key_Down);
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({3}));
    QTest::keyClick(&view(), Qt::Key_Return);
    QTest::keyClick(&view(), Qt::Key_Up);
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({1}));
    EXPECT_EQ(opened, QList<qint64>({3}));
}

TEST_F(GanttViewTest, RowsFollowTheStorageOrder)
{
    EXPECT_LT(view().barRect(1).top(), view().barRect(3).top());
    storage.moveEvent(2, 0);
    EXPECT_EQ(view().rowLayout().rowOfId(3), 0);
    EXPECT_EQ(view().rowLayout().rowOfId(1), 1);
    EXPECT_LT(view().barRect(3).top(), view().barRect(1).top());
}

TEST_F(GanttViewTest, CaptionIsEditedInPlace)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    QTest::keyClick(&view(), Qt::Key_F2);
    QLineEdit* editor = view().captionEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "first");
    QTest::keyClicks(editor, "renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(stored(1).caption, "renamed");
    EXPECT_FALSE(editor->isVisible());

    // A second click on the selected bar edits too; Esc leaves the caption alone.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isVisible(); }));
    QTest::keyClicks(editor, "dropped");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(stored(1).caption, "renamed");
}

TEST_F(GanttViewTest, ExpandButtonFoldsAndUnfoldsLinkedEvents)
{
    SchedulerEvent parent = event(1, "parent", day(12, 8), day(12, 10));
    parent.links = {{TaskLink::Kind::FinishToStart, 3, -1}};
    storage.postEvent(parent);
    control.setExpandButtons(true);

    const QRectF bar = view().barRect(1);
    const GanttGeometry geometry(view().scale(), view().rowLayout(), view().viewState());
    const QPoint button = geometry.expandButtonRect(bar).center().toPoint();
    EXPECT_EQ(view().hitAt(button).part, GanttHit::Part::ExpandButton);

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(stored(1).hasOption(SchedulerEvent::LinksCollapsed));
    EXPECT_EQ(view().rowLayout().rowOfId(3), -1);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(stored(1).hasOption(SchedulerEvent::LinksCollapsed));
    EXPECT_EQ(view().rowLayout().rowOfId(3), 2);
}

namespace {
// A storage whose saves are refused, as a database refuses a save it cannot make.
class RefusingStorage : public MemorySchedulerStorage
{
public:
    void postEvent(const SchedulerEvent&) override { throw AppError(QStringLiteral("保存できません")); }
};
} // namespace

TEST_F(GanttViewTest, RefusedSaveIsReportedAndTheBarStays)
{
    RefusingStorage refusing;
    refusing.setEvents(storage.events());
    control.setStorage(&refusing);
    const QPoint from = onBar(1);
    drag(from, from + QPoint(40, 0));
    EXPECT_EQ(testPrompter().errors(), QStringList({"保存できません."}));
    EXPECT_EQ(refusing.findEvent(1)->start, day(12, 7));
    EXPECT_DOUBLE_EQ(view().barRect(1).left(), 0);
    control.setStorage(&storage);
}
