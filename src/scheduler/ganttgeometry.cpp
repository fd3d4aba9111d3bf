/*
 * Converts the row layout and time scale to view coordinates, shifting rows by the header height
 * minus the vertical scroll, and turns a point back into a GanttHit. It holds references to the
 * scale, layout and view state, so each result follows their current values.
 */
#include "scheduler/ganttgeometry.h"

#include "scheduler/ganttrowlayout.h"
#include "scheduler/ganttviewstate.h"
#include "scheduler/schedulerevent.h"
#include "scheduler/timescale.h"

#include <algorithm>

GanttGeometry::GanttGeometry(const TimeScale& scale, const GanttRowLayout& layout,
                             const GanttViewState& state)
    : m_scale(scale), m_layout(layout), m_state(state)
{}

int GanttGeometry::rowTop(int row) const
{
    // With headerHeight 40, scrollY 100 and a layout top of 150, the row starts at view y 90.
    return m_state.headerHeight - m_state.scrollY + m_layout.rowTop(row);
}

std::pair<int, int> GanttGeometry::rowsIn(int top, int bottom) const
{
    const int offset = m_state.scrollY - m_state.headerHeight;
    // Clips the range at the header's bottom, then adds scrollY minus headerHeight to turn view y
    // into layout y.
    return m_layout.rowsBetween(std::max(top, m_state.headerHeight) + offset, bottom + offset);
}

QRectF GanttGeometry::barRect(const SchedulerEvent& event, int row) const
{
    const double left = m_scale.xOf(event.start);
    // Even a zero-length bar is at least MinimumBarWidth wide, so it shows and can be hit.
    const double right = std::max(m_scale.xOf(event.finish), left + MinimumBarWidth);
    const double height = m_layout.rowHeight() / 2.0;
    return {left, rowTop(row) + (m_layout.rowHeight() - height) / 2.0, right - left, height};
}

bool GanttGeometry::hasExpandButton(const SchedulerEvent& event) const
{
    return m_state.expandButtons && m_layout.hasLinks(event);
}

QRectF GanttGeometry::expandButtonRect(const QRectF& bar) const
{
    // Left of its bar; a bar that starts at or before the view's left edge (the time line starts
    // on the Monday of a task's week) keeps its button inside the view, where it can be clicked.
    double left = bar.left() - ButtonGap - ButtonSize;
    // A bar lying wholly left of the view keeps its button off-screen with it.
    if (bar.right() > 0)
        left = std::max(left, double(ButtonGap));
    return {left, bar.center().y() - ButtonSize / 2.0, double(ButtonSize), double(ButtonSize)};
}

GanttHit GanttGeometry::hitAt(const QPointF& point) const
{
    GanttHit hit;
    if (point.y() < 0)
        return hit;
    if (point.y() < m_state.headerHeight) {
        hit.part = GanttHit::Part::Header;
        return hit;
    }
    hit.part = GanttHit::Part::TimeLine;
    const int row = m_layout.rowAt(int(point.y()) - m_state.headerHeight + m_state.scrollY);
    if (row < 0 || row >= m_layout.rowCount())
        return hit;
    hit.row = row;
    const SchedulerEvent& event = m_layout.eventAtRow(row);
    if (!event.isEnabled())
        return hit;
    const QRectF bar = barRect(event, row);
    // The button, grown by a pixel on each side, is tested before the bar and wins where the two
    // overlap.
    if (hasExpandButton(event) && expandButtonRect(bar).adjusted(-1, -1, 1, 1).contains(point)) {
        hit.part = GanttHit::Part::ExpandButton;
        hit.eventId = event.id;
        return hit;
    }
    if (!bar.contains(point))
        return hit;
    hit.eventId = event.id;
    // A grip is at most a third of the bar: a 6-pixel bar has 2-pixel grips and a 2-pixel body.
    const double zone = std::min(double(EdgeZone), bar.width() / 3.0);
    if (point.x() < bar.left() + zone)
        hit.part = GanttHit::Part::StartEdge;
    else if (point.x() >= bar.right() - zone)
        hit.part = GanttHit::Part::FinishEdge;
    else
        hit.part = GanttHit::Part::Bar;
    return hit;
}
