/*
 * Sets up a shown Gantt control with its own label list and storage, 20 px units, a 1000 x 500
 * size and one day selected. It also provides helpers that build dates and events and drive the
 * mouse on the view's viewport. Any test that expects an event dialog must replace the dialog
 * runner installed here.
 */
#include "ganttfixture.h"

#include <QTest>

GanttFixture::GanttFixture()
{
    // Cleared before it is handed over, so each fixture starts with no labels.
    labels.clear();
    control.setLabelList(&labels);
    control.setStorage(&storage);
    // A dialog no test asked for fails the test instead of waiting for a user.
    control.setDialogRunner([](SchedulerEventDialog&) {
        ADD_FAILURE() << "unexpected event dialog";
        return false;
    });
    control.setUnitWidth(20);
    control.resize(1000, 500);
    control.show();
    control.selectDays(day(12, 7), day(12, 7), true);
}

DateTime GanttFixture::day(int month, int dayOfMonth, int hour)
{
    return DateTime::fromDate(2026, month, dayOfMonth, hour);
}

SchedulerEvent GanttFixture::event(qint64 id, const QString& caption, const DateTime& start,
                                   const DateTime& finish)
{
    SchedulerEvent result;
    result.id = id;
    result.caption = caption;
    result.start = start;
    result.finish = finish;
    // Enabled is the only option set on a new event.
    result.options = SchedulerEvent::Enabled;
    return result;
}

QPoint GanttFixture::onBar(qint64 id, double fraction) const
{
    const QRectF bar = view().barRect(id);
    // fraction 0 is the bar's left edge and 1 its right edge, at the bar's vertical centre; 0.5 is
    // its middle.
    return QPointF(bar.left() + bar.width() * fraction, bar.center().y()).toPoint();
}

void GanttFixture::drag(const QPoint& from, const QPoint& to)
{
    QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
    // The drag moves in four steps; integer division can leave the steps short, e.g. 0 to 10 moves
    // through 2, 4 and 6, so the last move lands exactly on the target.
    const QPoint step = (to - from) / 4;
    for (int i = 1; i < 4; ++i)
        QTest::mouseMove(viewport(), from + step * i);
    QTest::mouseMove(viewport(), to);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
}
