#pragma once

#include "print/ganttchartdata.h"
#include "scheduler/ganttrowlayout.h"

#include <QDataStream>

class QPainter;
class QRectF;
struct ChartPiece;

// The chart of a printout: the chart data with its rows laid out once, painted piece by piece
// by the chart's own painter, so a bar on paper is drawn exactly as on the screen. Chart sizes
// are in the chart's pixels; a piece scales them to the rectangle it fills.
class GanttSheet
{
public:
    // Row height on paper, in chart pixels: lower than on the screen, where the rows line up
    // with the task list's.
    static constexpr int RowHeight = 24;

    explicit GanttSheet(GanttChartData data);

    const GanttChartData& data() const { return m_data; }
    const GanttRowLayout& rows() const { return m_layout; }
    int rowCount() const { return m_layout.rowCount(); }
    // The scale the chart is drawn on, its first column at x = 0.
    TimeScale scale(qint64 firstColumn) const;
    // The columns from the first event's start to the last event's end (today's column when
    // there is no event).
    qint64 firstColumn() const { return m_firstColumn; }
    qint64 lastColumn() const { return m_lastColumn; }
    int headerHeight() const;

    // Paints the piece's rows and columns, with the time scale above them, into the piece's
    // rectangle target (in the painter's coordinates).
    void paint(QPainter& painter, const ChartPiece& piece, const QRectF& target) const;

private:
    TimeScale configuredScale() const;

    GanttChartData m_data;
    GanttRowLayout m_layout;
    qint64 m_firstColumn = 0;
    qint64 m_lastColumn = 0;
};

QDataStream& operator<<(QDataStream& out, const GanttChartData& data);
QDataStream& operator>>(QDataStream& in, GanttChartData& data);
