/*
 * Drives the Gantt view with real mouse and wheel events on forty identical four-day bars, one per
 * row, so there is room to scroll both down and along the time line. Each test sends input to the
 * viewport. It then checks the result through the control's selection, the stored events and the
 * scale's column at the viewport's left edge. At the fixture's 20 pixels per day, a pixel offset
 * maps straight to days: a 40-pixel drag is two days.
 */
#include "ganttfixture.h"

#include "scheduler/schedulereventdialog.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

namespace {
// Forty four-day bars from Tuesday 2026-12-08, one per row: more rows than the view shows.
class GanttInteractionTest : public GanttFixture
{
protected:
    // Every bar has the same dates, so moving one leaves its neighbours as a fixed reference.
    GanttInteractionTest()
    {
        QList<SchedulerEvent> events;
        for (int id = 1; id <= 40; ++id)
            events << event(id, QStringLiteral("task %1").arg(id), day(12, 8), day(12, 12));
        storage.setEvents(events);
    }

    // Sends one synthetic wheel event at a fixed viewport point, with only an angle delta and no
    // pixel delta; 120 units is one notch.
    void wheel(const QPoint& angle, Qt::KeyboardModifiers modifiers) const
    {
        const QPointF at(200, 200);
        QWheelEvent wheel(at, viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
    }

    qint64 firstShownColumn() const { return view().scale().columnAt(0); }
    // Integer division counts whole rows only, so a partly scrolled row is dropped.
    int rowsScrolled() const { return view().verticalScrollBar()->value() / control.rowHeight(); }
};
} // namespace

TEST_F(GanttInteractionTest, DoubleClickAnywhereOnABarOpensItsDialog)
{
    QList<qint64> opened;
    // Records the id of each dialog opened and returns false, so the dialog counts as not accepted
    // and nothing is saved.
    control.setDialogRunner(
        [&](SchedulerEventDialog& dialog) { return opened.append(dialog.editedEvent().id), false; });
    const struct
    {
        const char* name;
        double fraction;
        GanttHit::Part part;
    } rows[] = {
        {"start grip", 0.01, GanttHit::Part::StartEdge},
        {"body", 0.5, GanttHit::Part::Bar},
        {"finish grip", 0.99, GanttHit::Part::FinishEdge},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        opened.clear();
        const QPoint at = onBar(2, row.fraction);
        // Checks first that the fraction lands on the intended part, so each grip, not only the
        // body, must open the dialog on a double click.
        ASSERT_EQ(view().hitAt(at).part, row.part);
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(opened, QList<qint64>({2}));
        // The double click must not also act as a drag, so the start stays where it was.
        EXPECT_EQ(stored(2).start, day(12, 8));
    }
}

TEST_F(GanttInteractionTest, PressingABarOfASelectionTakesItAloneAndDragsOnlyIt)
{
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, onBar(1));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ControlModifier, onBar(3));
    ASSERT_EQ(control.selectedEventIds(), QList<qint64>({1, 3}));
    // 40 pixels is two days; the plain press drops bar 1 from the selection, so only bar 3 moves.
    drag(onBar(3), onBar(3) + QPoint(40, 0));
    EXPECT_EQ(control.selectedEventIds(), QList<qint64>({3}));
    EXPECT_EQ(stored(3).start, day(12, 10));
    EXPECT_EQ(stored(1).start, day(12, 8));
}

TEST_F(GanttInteractionTest, DragHeldBeyondASideScrollsTheTimeLineAndTheBarFollows)
{
    const struct
    {
        const char* name;
        int beyond; // pixels outside the view's left (negative) or right side
    } rows[] = {{"right side", 20}, {"left side", -20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QPoint from = onBar(5);
        // Where on the bar the mouse took hold, so the bar's expected left after the drop is the
        // mouse's x minus this.
        const double grab = from.x() - view().barRect(5).left();
        const qint64 firstBefore = firstShownColumn();
        // The held point lies 20 pixels past the viewport's right edge, or 20 pixels left of x 0.
        const QPoint held(row.beyond > 0 ? viewport()->width() + row.beyond : row.beyond, from.y());
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport(), from + QPoint(row.beyond, 0));
        QTest::mouseMove(viewport(), held);
        // Waits up to 200 times 10 ms for the auto-scroll to cover 30 columns, and stops early
        // once it has.
        for (int i = 0; i < 200 && std::abs(firstShownColumn() - firstBefore) < 30; ++i)
            QTest::qWait(10);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, held);

        const qint64 scrolled = firstShownColumn() - firstBefore;
        // The product reaches 30 times the offset only when the scroll went at least 30 columns
        // toward the held side: for the left side, -31 times -20 is 620, which passes 600.
        EXPECT_GE(scrolled * row.beyond, 30 * std::abs(row.beyond)) << scrolled;
        // Dropped where the mouse is, on whole days, past everything that was in view before.
        EXPECT_NEAR(view().barRect(5).left(), held.x() - grab, control.unitWidth() / 2.0 + 1);
        EXPECT_EQ(stored(5).finish.days() - stored(5).start.days(), 4);
        EXPECT_EQ(stored(4).start, day(12, 8));
        // Nothing runs on after the release.
        const qint64 released = firstShownColumn();
        QTest::qWait(100);
        EXPECT_EQ(firstShownColumn(), released);
    }
}

TEST_F(GanttInteractionTest, WheelScrollsRowsAndShiftWheelScrollsTime)
{
    const qint64 first = firstShownColumn();
    wheel({0, -120}, Qt::NoModifier);
    // One notch down scrolls as many rows as the platform's wheel-lines setting and leaves the
    // time line alone.
    EXPECT_EQ(rowsScrolled(), QApplication::wheelScrollLines());
    EXPECT_EQ(firstShownColumn(), first);

    wheel({0, -240}, Qt::ShiftModifier);
    // With Shift, two notches down move two columns later and one notch up moves back one.
    EXPECT_EQ(firstShownColumn(), first + 2);
    wheel({0, 120}, Qt::ShiftModifier);
    EXPECT_EQ(firstShownColumn(), first + 1);
    // A sideways wheel, as a touch pad or a tilted wheel gives, scrolls time too.
    wheel({-120, 0}, Qt::NoModifier);
    // A negative sideways delta moves time later, like a Shift notch down, and leaves the rows
    // where they were.
    EXPECT_EQ(firstShownColumn(), first + 2);
    EXPECT_EQ(rowsScrolled(), QApplication::wheelScrollLines());
}
