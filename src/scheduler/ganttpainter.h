#pragma once

#include "scheduler/ganttgeometry.h"

#include <QColor>
#include <QRect>

class QPainter;
class QRectF;

// Paints the chart (time scale, grid, bars with progress and captions, links, the today line
// and the total progress line) on any QPainter: the screen, an image or a printer. Only rows,
// columns and links that touch the exposed rectangle are painted, so the cost does not grow
// with the number of events. The painter's font is used for all text.
class GanttPainter
{
public:
    static const QColor LinkColor;          // navy
    static const QColor TotalProgressColor; // red

    GanttPainter(const TimeScale& scale, const GanttRowLayout& layout, const GanttViewState& state);

    void paint(QPainter& painter, const QRect& exposed) const;

private:
    void paintGrid(QPainter& painter, const QRect& exposed, qint64 first, qint64 last) const;
    void paintHeader(QPainter& painter, const QRect& exposed, qint64 first, qint64 last) const;
    void paintBars(QPainter& painter, int firstRow, int lastRow) const;
    void paintBar(QPainter& painter, const SchedulerEvent& event, int row) const;
    void paintExpandButton(QPainter& painter, const SchedulerEvent& event, const QRectF& bar) const;
    void paintLinks(QPainter& painter, int firstRow, int lastRow) const;
    void paintTotalProgressLine(QPainter& painter, const QRect& exposed, int firstRow, int lastRow) const;
    const SchedulerEvent& shownEvent(int row) const;

    const TimeScale& m_scale;
    const GanttRowLayout& m_layout;
    const GanttViewState& m_state;
    GanttGeometry m_geometry;
};
