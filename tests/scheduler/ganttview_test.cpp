/*
 * Exercises the Gantt view on three events: two four-day bars from the time line's first day, the
 * second disabled, and a one-day bar two days in. Tests act through viewport mouse events, key
 * clicks and wheel events. They read the outcome from the storage, the control's selection and
 * current event, the bar rectangles, and the view state's drag preview. At 20 pixels per day,
 * pixel offsets map to days, and dropped bars land on whole days. A storage that throws on every
 * save shows how refused saves are reported and undone.
 */
#include "ganttfixture.h"

#include "base/apperror.h"
#include "scheduler/datenavigator.h"
#include "scheduler/ganttgeometry.h"
#include "scheduler/schedulereventdialog.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {
class GanttViewTest : public GanttFixture
{
protected:
    GanttViewTest()
    {
        SchedulerEvent disabled = event(2, "disabled", day(12, 7), day(12, 11));
        // Clearing every option removes the enabled state the fixture's event sets, so this bar
        // must ignore mouse and keys.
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
    // Four days at 20 pixels each give a bar from x 0 to 80.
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
        // Points off any enabled bar report TimeLine or Header with id 0, so a disabled bar counts
        // as absent; the grips are the bar's outermost pixels, such as x 1 and x 78 here.
        const GanttHit hit = view().hitAt(row.point);
        EXPECT_EQ(hit.part, row.part);
        EXPECT_EQ(hit.eventId, row.id);
    }
}

TEST_F(GanttViewTest, DraggingABarMovesBothDatesByWholeDays)
{
    int hookCalls = 0;
    // The hook runs once per drag, before any preview exists; returning true lets the drag go on.
    control.setBeforeDragEvent([&](const SchedulerEvent& dragged, const QPoint&) {
        ++hookCalls;
        EXPECT_EQ(dragged.id, 1);
        EXPECT_FALSE(view().viewState().preview.has_value()); // asked before anything moves
        return true;
    });
    // 2 days and a bit: the bit is rounded away.
    const QPoint from = onBar(1);
    // Only the horizontal offset counts; the 3-pixel vertical part changes nothing.
    drag(from, from + QPoint(47, 3));
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(stored(1).start, day(12, 9));
    EXPECT_EQ(stored(1).finish, day(12, 13));
    EXPECT_EQ(stored(1).caption, "first");
    EXPECT_FALSE(view().viewState().preview.has_value());
    // Two days at 20 pixels put the redrawn bar at x 40, taken from the stored dates now that the
    // preview is gone.
    EXPECT_DOUBLE_EQ(view().barRect(1).left(), 40);
}

TEST_F(GanttViewTest, DragShowsTheNewDatesBeforeRelease)
{
    const QPoint from = onBar(1);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport(), from + QPoint(10, 0));
    QTest::mouseMove(viewport(), from + QPoint(-20, 0));
    ASSERT_TRUE(view().viewState().preview.has_value());
    // The net offset of -20 pixels is one day earlier; it shows in the preview while storage still
    // holds the old start.
    EXPECT_EQ(view().viewState().preview->start, day(12, 6));
    EXPECT_EQ(stored(1).start, day(12, 7)); // nothing written yet
    // Escape during the drag cancels it, so the release that follows writes nothing.
    QTest::keyClick(&view(), Qt::Key_Escape);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, from + QPoint(-20, 0));
    EXPECT_EQ(stored(1).start, day(12, 7));
}

TEST_F(GanttViewTest, RefusedDragChangesNothing)
{
    // A hook that returns false stops the drag before any date changes.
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
        // Each row starts from the same stored bar, which undoes the previous row's drag.
        storage.postEvent(event(1, "first", day(12, 7), day(12, 11)));
        const QPoint from = onBar(1, row.grab);
        // A start dragged 200 pixels (ten days) later stops one day before the finish, and a
        // finish dragged 300 pixels earlier stops one day after the start, so a bar never has zero
        // length.
        drag(from, from + QPoint(row.dx, 0));
        EXPECT_EQ(stored(1).start, row.start);
        EXPECT_EQ(stored(1).finish, row.finish);
    }
}

TEST_F(GanttViewTest, DragStaysExactAcrossAHiddenWeekend)
{
    control.setWorkDays(0x3E);
    // With only work days shown, Saturday and Sunday take no columns, so a bar's width counts
    // shown days only.
    control.setWorkDaysOnly(true);
    // Thursday and Friday; the finish (Saturday) sits at Monday's edge.
    storage.postEvent(event(3, "third", day(12, 10), day(12, 12)));
    // Thursday and Friday take two 20-pixel columns.
    EXPECT_DOUBLE_EQ(view().barRect(3).width(), 40);
    const QPoint from = onBar(3);
    drag(from, from + QPoint(20, 0));
    // One column later, the start moves to Friday and the finish jumps from Saturday over the
    // hidden weekend to Tuesday, so the bar still covers two shown days.
    EXPECT_EQ(stored(3).start, day(12, 11));
    EXPECT_EQ(stored(3).finish, day(12, 15));
    EXPECT_DOUBLE_EQ(view().barRect(3).width(), 40);
}

TEST_F(GanttViewTest, DisabledBarIgnoresTheMouse)
{
    int dialogs = 0;
    // Counts the dialogs opened and declines each one.
    control.setDialogRunner([&](SchedulerEventDialog&) { return ++dialogs, false; });
    const QPoint on = onBar(2);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, on);
    EXPECT_TRUE(control.selectedEventIds().isEmpty());
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(dialogs, 0);
    drag(on, on + QPoint(60, 0));
    EXPECT_EQ(stored(2).start, day(12, 7));

    // The same double click on the enabled bar does open a dialog, which shows the runner is in
    // place.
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
    // Shift extends from the bar clicked last through every row up to this one, and Ctrl toggles
    // one bar in or out; ids come back in ascending order.
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({2, 3, 4}));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, onBar(3));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({2, 4}));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, onBar(1));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({1, 2, 4}));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, onBar(4));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({4})); // a plain press takes the bar alone
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, onBar(4));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({4}));
    // x 500 is past every two-day bar, which all end at x 40, so a click on the empty time line
    // clears the selection.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, QPoint(500, onBar(2).y()));
    EXPECT_TRUE(control.selectedEventIds().isEmpty());
}

TEST_F(GanttViewTest, DraggingOnTheEmptyTimeLineSelectsDays)
{
    // Sixty pixels below the lowest bar there is only empty time line.
    const int y = int(view().barRect(3).bottom()) + 60;
    const QPoint from(int(view().scale().xOf(day(12, 8))) + 5, y);
    // The drag runs from 5 pixels into the first day's column to 50 pixels in, halfway through the
    // third day; the range covers each day touched and ends, exclusive, on the day after.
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
    // Sends the tool-tip request straight to the viewport, so no hover delay is needed.
    QApplication::sendEvent(viewport(), &help);
    // The hint shows the caption, the completion set above, and both dates, with the finish as
    // stored rather than the last day.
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
    // Down on the last enabled bar keeps it; Return then opens bar 3, and Up returns to bar 1 past
    // the disabled one.
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({3}));
    QTest::keyClick(&view(), Qt::Key_Return);
    QTest::keyClick(&view(), Qt::Key_Up);
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({1}));
    EXPECT_EQ(opened, QList<qint64>({3}));
}

TEST_F(GanttViewTest, RowsFollowTheStorageOrder)
{
    EXPECT_LT(view().barRect(1).top(), view().barRect(3).top());
    // After the move, id 3 comes first and id 1 second, so rows and bar positions follow the
    // storage's new order.
    storage.moveEvent(2, 0);
    EXPECT_EQ(view().rowLayout().rowOfId(3), 0);
    EXPECT_EQ(view().rowLayout().rowOfId(1), 1);
    EXPECT_LT(view().barRect(3).top(), view().barRect(1).top());
}

namespace {
// A storage whose saves are refused, as a database refuses a save it cannot make.
class RefusingStorage : public MemorySchedulerStorage
{
public:
    // Every save throws, so tests can check that the error reaches the prompter and that nothing
    // keeps the refused value.
    void postEvent(const SchedulerEvent&) override { throw AppError(QStringLiteral("保存できません")); }
};
} // namespace

TEST_F(GanttViewTest, CaptionIsEditedInPlace)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    QTest::keyClick(&view(), Qt::Key_F2);
    QLineEdit* editor = view().captionEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "first");
    // The typed text replaces "first" instead of adding to it, because the editor opens with the
    // caption selected.
    QTest::keyClicks(editor, "renamed");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(stored(1).caption, "renamed");
    EXPECT_FALSE(editor->isVisible());

    // A second click on the selected bar edits too; Esc leaves the caption alone.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    // The edit after a second click comes after a delay, so the test waits for the editor instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isVisible(); }));
    QTest::keyClicks(editor, "dropped");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(stored(1).caption, "renamed");

    // The delayed edit belongs to the bar clicked: another row made current meanwhile (the
    // list beside the chart), the focus gone elsewhere, or a click that only brings the focus
    // back to the chart drops it.
    const struct
    {
        const char* name;
        std::function<void()> between;
    } dropped[] = {
        {"another row made current", [this] { control.setCurrentEvent(3); }},
        {"the focus gone to the calendars", [this] { control.dateNavigator()->calendar(0)->setFocus(); }},
    };
    // Each case clicks the current, focused bar and disturbs things before the delay ends; waiting
    // past the double-click interval gives a dropped edit the chance to show up wrongly.
    for (const auto& c : dropped) {
        SCOPED_TRACE(c.name);
        control.setCurrentEvent(1);
        view().setFocus();
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
        c.between();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_FALSE(editor->isVisible());
    }
    SCOPED_TRACE("a click that brings the focus back");
    control.setCurrentEvent(1);
    control.dateNavigator()->calendar(0)->setFocus();
    ASSERT_FALSE(view().hasFocus());
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    // The click only returns the focus to the view, so no edit follows, but the focus stays there:
    // Down moves the current event from 1 to 3, past the disabled bar.
    EXPECT_TRUE(view().hasFocus());
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(editor->isVisible());
    QTest::keyClick(&view(), Qt::Key_Down);
    EXPECT_EQ(control.currentEvent(), 3) << "the keys go on to the chart";
}

TEST_F(GanttViewTest, CaptionEditorStaysOnItsBarWhenTheTimeLineScrolls)
{
    control.setCurrentEvent(3);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F2);
    QLineEdit* editor = view().captionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    const struct
    {
        const char* name;
        std::function<void()> scroll;
    } cases[] = {
        {"Shift+wheel",
         [this] {
             QWheelEvent wheel(QPointF(300, 100), viewport()->mapToGlobal(QPointF(300, 100)), QPoint(),
                               QPoint(0, -240), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport(), &wheel);
         }},
        {"sideways wheel",
         [this] {
             QWheelEvent wheel(QPointF(300, 100), viewport()->mapToGlobal(QPointF(300, 100)), QPoint(),
                               QPoint(120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport(), &wheel);
         }},
        {"the horizontal scroll bar", [this] { view().horizontalScrollBar()->setValue(50); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = view().barRect(3).left();
        c.scroll();
        // Confirms first that the scroll really moved the bar, so the next checks test following
        // rather than standing still.
        ASSERT_NE(view().barRect(3).left(), before) << "the time line moved";
        EXPECT_TRUE(editor->isVisible());
        // The editor's left edge follows the bar's left edge, truncated to a whole pixel.
        EXPECT_EQ(editor->x(), int(view().barRect(3).left()));
    }
}

TEST_F(GanttViewTest, ARefusedCaptionSaveWhileScrollingIsReportedOnceAndKeepsTheEditor)
{
    // Enough rows that the first one can be scrolled out of sight.
    QList<SchedulerEvent> many;
    for (int id = 1; id <= 40; ++id)
        many.append(event(id, QStringLiteral("task %1").arg(id), day(12, 8), day(12, 10)));
    RefusingStorage refusing;
    refusing.setEvents(many);
    // The control now saves to the refusing storage, which is local to the test, so it is set back
    // at the end.
    control.setStorage(&refusing);
    control.setCurrentEvent(1);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F2);
    QLineEdit* editor = view().captionEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, "new");

    // Three notches take row 1 out of view, which ends the edit and tries to save the caption.
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(300, 200), viewport()->mapToGlobal(QPointF(300, 200)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
    }
    QApplication::processEvents();
    ASSERT_GT(view().verticalScrollBar()->value(), 0);
    // Three notches give one error: the refusal is reported once, and the prompter records it with
    // a full stop added.
    EXPECT_EQ(testPrompter().errors(), QStringList({"保存できません."}));
    EXPECT_EQ(editor->text(), "new") << "the text stays to be corrected";
    EXPECT_EQ(refusing.findEvent(1)->caption, "task 1");

    // Back in sight, it is still open on its bar; Esc drops it.
    view().verticalScrollBar()->setValue(0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->x(), int(view().barRect(1).left()));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    control.setStorage(&storage);
}

TEST_F(GanttViewTest, ExpandButtonFoldsAndUnfoldsLinkedEvents)
{
    // The button sits left of its bar, inside the view also when the bar starts at its left
    // edge (the time line starts on the Monday of the week shown).
    for (const DateTime& start : {day(12, 8), day(12, 7), day(12, 3)}) {
        SCOPED_TRACE(start.date().toString(Qt::ISODate).toStdString());
        SchedulerEvent parent = event(1, "parent", start, day(12, 10));
        parent.links = {{TaskLink::Kind::FinishToStart, 3, -1}};
        storage.postEvent(parent);
        control.setExpandButtons(true);

        const QRectF bar = view().barRect(1);
        const GanttGeometry geometry(view().scale(), view().rowLayout(), view().viewState());
        const QRectF shown = geometry.expandButtonRect(bar);
        EXPECT_GE(shown.left(), 0);
        // The button stays inside the view, no further right than one button size plus gap past
        // the bar's left edge, or past x 0 when the bar starts off the view.
        EXPECT_LE(shown.right(),
                  std::max(bar.left(), 0.0) + GanttGeometry::ButtonSize + GanttGeometry::ButtonGap);
        const QPoint button = shown.center().toPoint();
        EXPECT_EQ(view().hitAt(button).part, GanttHit::Part::ExpandButton);

        // A click sets LinksCollapsed on the stored event and folds event 3 out of the rows; a
        // second click clears it and puts event 3 back in row 2.
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, button);
        EXPECT_TRUE(stored(1).hasOption(SchedulerEvent::LinksCollapsed));
        EXPECT_EQ(view().rowLayout().rowOfId(3), -1);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, button);
        EXPECT_FALSE(stored(1).hasOption(SchedulerEvent::LinksCollapsed));
        EXPECT_EQ(view().rowLayout().rowOfId(3), 2);
    }
}

TEST_F(GanttViewTest, RefusedSaveIsReportedAndTheBarStays)
{
    RefusingStorage refusing;
    refusing.setEvents(storage.events());
    control.setStorage(&refusing);
    const QPoint from = onBar(1);
    drag(from, from + QPoint(40, 0));
    EXPECT_EQ(testPrompter().errors(), QStringList({"保存できません."}));
    EXPECT_EQ(refusing.findEvent(1)->start, day(12, 7));
    // The bar is redrawn at x 0 from the unchanged stored start, not where it was dropped.
    EXPECT_DOUBLE_EQ(view().barRect(1).left(), 0);
    control.setStorage(&storage);
}
