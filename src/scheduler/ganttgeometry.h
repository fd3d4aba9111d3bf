#pragma once

#include "scheduler/gantthit.h"

#include <QRectF>

#include <utility>

class GanttRowLayout;
class TimeScale;
struct GanttViewState;
struct SchedulerEvent;

// Where things are drawn in view coordinates (the time scale at the top, then the rows), and
// what lies under a point. Painting and the mouse both use this, so a bar reacts exactly where
// it is drawn.
class GanttGeometry
{
public:
    static constexpr int EdgeZone = 4;   // width of the grips at both ends of a bar
    static constexpr int ButtonSize = 9; // the expand button's square
    static constexpr int ButtonGap = 3;  // between the expand button and the bar
    static constexpr double MinimumBarWidth = 3.0;

    GanttGeometry(const TimeScale& scale, const GanttRowLayout& layout, const GanttViewState& state);

    int rowTop(int row) const;
    // The first and last rows that touch view y in [top, bottom]; first > last when none does.
    std::pair<int, int> rowsIn(int top, int bottom) const;
    QRectF barRect(const SchedulerEvent& event, int row) const;
    bool hasExpandButton(const SchedulerEvent& event) const;
    QRectF expandButtonRect(const QRectF& bar) const;

    GanttHit hitAt(const QPointF& point) const;

private:
    const TimeScale& m_scale;
    const GanttRowLayout& m_layout;
    const GanttViewState& m_state;
};
