/*
 * Draws the chart in layers on one painter: grid and shading, links, bars, the today line, the
 * optional total progress line, and the header last, covering anything drawn into its area.
 * Geometry comes from an owned GanttGeometry built on the same scale, layout and state references,
 * so painting and hit testing agree. While a drag preview exists, shownEvent puts it in place of
 * the stored event with its id, so bars, links and the progress line follow it.
 */
#include "scheduler/ganttpainter.h"

#include "scheduler/ganttrowlayout.h"
#include "scheduler/ganttviewstate.h"
#include "scheduler/labelcolor.h"
#include "scheduler/schedulerevent.h"
#include "scheduler/timescale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

const QColor GanttPainter::LinkColor(0, 0, 128);
const QColor GanttPainter::TotalProgressColor(255, 0, 0);

namespace {
const QColor Background(255, 255, 255);
const QColor HeaderBackground(221, 231, 247);
const QColor HeaderLine(128, 152, 192);
const QColor GridLine(225, 228, 235);
const QColor NonWorkDay(244, 244, 240);
const QColor TimeSelection(228, 236, 250);
const QColor BarFrame(90, 90, 90);
const QColor SelectedFrame(49, 106, 197);
const QColor TodayLine(255, 160, 0);
// In pixels: the arrow head is ArrowSize long; LinkStub is how far a link runs straight out of a
// bar before turning.
constexpr double ArrowSize = 5.0;
constexpr double LinkStub = 8.0;

// A horizontal line that fills the pixel row y, as the task list beside the chart draws its
// grid. A line drawn through y is centred on the top edge of that row: on a screen scaled by
// a factor above one it reaches half a pixel into the row above and stands a device pixel
// higher than the list's line.
void fillPixelRow(QPainter& painter, const QRect& exposed, int y, const QColor& color)
{
    painter.fillRect(QRect(exposed.left(), y, exposed.width(), 1), color);
}

void drawArrowHead(QPainter& painter, const QPointF& tip, const QPointF& from)
{
    const double direction = tip.x() >= from.x() ? 1.0 : -1.0;
    // The tip and two back corners ArrowSize behind it, ArrowSize / 2 + 1 above and below: 5 back
    // and 3.5 each way.
    const QPolygonF head{tip, tip + QPointF(-direction * ArrowSize, -ArrowSize / 2 - 1),
                         tip + QPointF(-direction * ArrowSize, ArrowSize / 2 + 1)};
    painter.drawPolygon(head);
}
} // namespace

GanttPainter::GanttPainter(const TimeScale& scale, const GanttRowLayout& layout, const GanttViewState& state)
    : m_scale(scale), m_layout(layout), m_state(state), m_geometry(scale, layout, state)
{}

void GanttPainter::paint(QPainter& painter, const QRect& exposed) const
{
    // Saved so that the clip, pens, brushes and render hints set below do not leak to the caller's
    // painter.
    painter.save();
    painter.setClipRect(exposed);
    // Columns under the exposed edges, clamped to the time line so that a wide view never asks for
    // columns outside it.
    const qint64 first = std::max(m_scale.columnAt(exposed.left()), m_scale.firstColumn());
    const qint64 last = std::min(m_scale.columnAt(exposed.right()), m_scale.lastColumn());
    const auto [firstRow, lastRow] = m_geometry.rowsIn(exposed.top(), exposed.bottom());

    paintGrid(painter, exposed, first, last);
    painter.setRenderHint(QPainter::Antialiasing, true);
    paintLinks(painter, firstRow, lastRow);
    paintBars(painter, firstRow, lastRow);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The today line starts at the header's bottom and runs to the bottom of the exposed area.
    const double today = m_scale.xOf(m_state.now);
    painter.setPen(QPen(TodayLine, 2));
    painter.drawLine(QPointF(today, m_state.headerHeight), QPointF(today, exposed.bottom() + 1));
    if (m_state.totalProgressLine)
        paintTotalProgressLine(painter, exposed, firstRow, lastRow);
    paintHeader(painter, exposed, first, last);
    painter.restore();
}

void GanttPainter::paintGrid(QPainter& painter, const QRect& exposed, qint64 first, qint64 last) const
{
    painter.fillRect(exposed, Background);
    const int top = m_state.headerHeight;
    const int bottom = exposed.bottom() + 1;
    const bool selected = m_state.selectionFirstColumn <= m_state.selectionLastColumn;
    for (qint64 column = first; column <= last; ++column) {
        const double x = m_scale.xOfColumn(column);
        const QRectF cell(x, top, m_scale.unitWidth(), bottom - top);
        // Selection shading wins over non-work shading; non-work days are shaded only while each
        // column is one day.
        if (selected && column >= m_state.selectionFirstColumn && column <= m_state.selectionLastColumn)
            painter.fillRect(cell, TimeSelection);
        else if (m_scale.minorUnit() == ScaleUnit::Day &&
                 !m_scale.isWorkDay(m_scale.columnStart(column).date()))
            painter.fillRect(cell, NonWorkDay);
        painter.setPen(GridLine);
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    const auto [firstRow, lastRow] = m_geometry.rowsIn(exposed.top(), exposed.bottom());
    for (int row = firstRow; row <= lastRow; ++row) {
        // A row's bottom line is its own last pixel row: with rowHeight 20 and rowTop 40 it fills
        // y = 59.
        const int y = m_geometry.rowTop(row) + m_layout.rowHeight() - 1;
        fillPixelRow(painter, exposed, y, GridLine);
    }
}

void GanttPainter::paintHeader(QPainter& painter, const QRect& exposed, qint64 first, qint64 last) const
{
    // The header occupies y below headerHeight, so an exposed area wholly beneath it skips this.
    if (exposed.top() >= m_state.headerHeight)
        return;
    // Two bands of equal height: major captions in the top half, minor captions in the bottom
    // half.
    const int band = m_state.headerHeight / 2;
    // This fill covers whatever the grid, bars and lines drew in the header's area.
    painter.fillRect(QRect(exposed.left(), 0, exposed.width(), m_state.headerHeight), HeaderBackground);
    fillPixelRow(painter, exposed, band, HeaderLine);
    fillPixelRow(painter, exposed, m_state.headerHeight - 1, HeaderLine);
    const QFontMetrics metrics(painter.font());
    for (qint64 column = first; column <= last; ++column) {
        const double x = m_scale.xOfColumn(column);
        painter.setPen(HeaderLine);
        painter.drawLine(QPointF(x, band), QPointF(x, m_state.headerHeight));
        painter.setPen(Qt::black);
        const QString minor = m_scale.minorCaption(column);
        painter.drawText(QRectF(x, band, m_scale.unitWidth(), band), Qt::AlignCenter, minor);

        // An upper cell starts at its first column, or at the left edge when it began earlier;
        // its caption stays readable while the cell scrolls out.
        const qint64 key = m_scale.majorKey(column);
        // A major cell starts where the major key differs from the previous column's, or at the
        // time line's first column.
        const bool starts = column == m_scale.firstColumn() || m_scale.majorKey(column - 1) != key;
        // The first exposed column also draws the caption of a cell begun left of the exposed
        // area.
        if (!starts && column != first)
            continue;
        qint64 end = column;
        // Walks to the cell's last column, stopping at the time line's end or at most one column
        // past the exposed range.
        while (end < m_scale.lastColumn() && m_scale.majorKey(end + 1) == key && end <= last)
            ++end;
        const double left = std::max(x, double(exposed.left()));
        const double right = m_scale.xOfColumn(end + 1);
        if (starts) {
            painter.setPen(HeaderLine);
            painter.drawLine(QPointF(x, 0), QPointF(x, band));
        }
        painter.setPen(Qt::black);
        // Three pixels of padding on the left; the caption is cut with an ellipsis to the cell's
        // remaining width.
        const QRectF cell(left + 3, 0, right - left - 3, band);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(m_scale.majorCaption(column), Qt::ElideRight, int(cell.width())));
    }
}

const SchedulerEvent& GanttPainter::shownEvent(int row) const
{
    const SchedulerEvent& event = m_layout.eventAtRow(row);
    // A drag preview with this row's id stands in for the stored event; the reference returned is
    // to the preview or to the layout's event.
    return m_state.preview && m_state.preview->id == event.id ? *m_state.preview : event;
}

void GanttPainter::paintBars(QPainter& painter, int firstRow, int lastRow) const
{
    for (int row = firstRow; row <= lastRow; ++row)
        paintBar(painter, shownEvent(row), row);
}

void GanttPainter::paintBar(QPainter& painter, const SchedulerEvent& event, int row) const
{
    const QRectF bar = m_geometry.barRect(event, row);
    const QColor color = LabelColor::barColor(event.labelColor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRect(bar);
    if (m_state.progressStyle && event.complete > 0) {
        // Progress darkens the bar's left part: complete 40 on a 200-pixel bar gives 80 dark
        // pixels; values outside 0..100 are clamped.
        const double done = bar.width() * std::clamp(event.complete, 0, 100) / 100.0;
        painter.setBrush(color.darker(150));
        painter.drawRect(QRectF(bar.left(), bar.top(), done, bar.height()));
    }
    const bool selected = m_state.selectedIds.contains(event.id);
    // The frame is drawn after the fill and the progress, on top of both; a selected bar gets a
    // thicker blue frame.
    painter.setPen(selected ? QPen(SelectedFrame, 2) : QPen(BarFrame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);

    // The caption sits on the bar; when the bar is too short it continues to its right.
    const QFontMetrics metrics(painter.font());
    QRectF text = bar.adjusted(4, 0, 0, 0);
    // An expand button kept inside the view may sit on the bar: the caption starts after it.
    if (m_geometry.hasExpandButton(event))
        text.setLeft(
            std::max(text.left(), m_geometry.expandButtonRect(bar).right() + GanttGeometry::ButtonGap));
    painter.setPen(Qt::black);
    // A caption that fits is drawn on the bar; otherwise it is drawn whole, four pixels right of
    // the bar, in a box wide enough not to cut it.
    if (metrics.horizontalAdvance(event.caption) <= text.width())
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, event.caption);
    else
        painter.drawText(QRectF(bar.right() + 4, bar.top(), 10000, bar.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, event.caption);

    if (m_geometry.hasExpandButton(event))
        paintExpandButton(painter, event, bar);
    // During a drag the preview's dates are written above the bar, in the space between the row
    // top and the bar.
    if (m_state.preview && m_state.preview->id == event.id) {
        const QString dates =
            event.start.toDisplayDate() + QStringLiteral(" - ") + event.finish.toDisplayDate();
        painter.setPen(SelectedFrame);
        painter.drawText(
            QRectF(bar.left(), m_geometry.rowTop(row), 10000, bar.top() - m_geometry.rowTop(row)),
            Qt::AlignLeft | Qt::AlignVCenter, dates);
    }
}

void GanttPainter::paintExpandButton(QPainter& painter, const SchedulerEvent& event, const QRectF& bar) const
{
    const QRectF button = m_geometry.expandButtonRect(bar);
    painter.setPen(BarFrame);
    painter.setBrush(Qt::white);
    painter.drawRect(button);
    const QPointF c = button.center();
    // The horizontal stroke is always drawn; LinksCollapsed adds the vertical one, making a plus
    // sign.
    painter.drawLine(QPointF(button.left() + 2, c.y()), QPointF(button.right() - 2, c.y()));
    if (event.hasOption(SchedulerEvent::LinksCollapsed))
        painter.drawLine(QPointF(c.x(), button.top() + 2), QPointF(c.x(), button.bottom() - 2));
}

void GanttPainter::paintLinks(QPainter& painter, int firstRow, int lastRow) const
{
    if (firstRow > lastRow)
        return;
    painter.setPen(QPen(LinkColor, 1));
    for (const GanttRowLayout::LinkSpan& link : m_layout.linksAcross(firstRow, lastRow)) {
        const QRectF from = m_geometry.barRect(shownEvent(link.fromRow), link.fromRow);
        const QRectF to = m_geometry.barRect(shownEvent(link.toRow), link.toRow);
        // The link kind picks the end of each bar it attaches to: finish kinds use the right edge,
        // start kinds the left.
        const bool fromFinish =
            link.kind == TaskLink::Kind::FinishToStart || link.kind == TaskLink::Kind::FinishToFinish;
        const bool toFinish =
            link.kind == TaskLink::Kind::FinishToFinish || link.kind == TaskLink::Kind::StartToFinish;
        const QPointF a(fromFinish ? from.right() : from.left(), from.center().y());
        const QPointF b(toFinish ? to.right() : to.left(), to.center().y());
        // Each end gets a stub of LinkStub pixels pointing away from its bar before the line turns
        // vertical.
        const double outX = a.x() + (fromFinish ? LinkStub : -LinkStub);
        const double inX = b.x() + (toFinish ? LinkStub : -LinkStub);
        // The line leaves along the row boundary next to the target, so it never runs
        // through the target's bar.
        const double boundary =
            link.toRow > link.fromRow ? m_geometry.rowTop(link.toRow) : m_geometry.rowTop(link.toRow + 1);
        // For a target row below, the horizontal run follows that row's top edge; otherwise it
        // follows its bottom edge.
        const QPolygonF route{a, {outX, a.y()}, {outX, boundary}, {inX, boundary}, {inX, b.y()}, b};
        // Straight lines stay crisp; only the arrow head is smoothed.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(route);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(LinkColor);
        drawArrowHead(painter, b, {inX, b.y()});
    }
}

void GanttPainter::paintTotalProgressLine(QPainter& painter, const QRect& exposed, int firstRow,
                                          int lastRow) const
{
    // The line runs down the now position and, for each visible row, kinks out to its progress
    // point: complete 0 reaches the bar's start, 100 its end.
    const double now = m_scale.xOf(m_state.now);
    QPolygonF line;
    line << QPointF(now, std::max(m_state.headerHeight, exposed.top()));
    QList<QPointF> points;
    for (int row = firstRow; row <= lastRow; ++row) {
        const SchedulerEvent& event = shownEvent(row);
        const QRectF bar = m_geometry.barRect(event, row);
        const QPointF point(bar.left() + bar.width() * std::clamp(event.complete, 0, 100) / 100.0,
                            bar.center().y());
        // Three points per row: now at the row's top, the progress point, then now at the next
        // row's top.
        line << QPointF(now, m_geometry.rowTop(row)) << point << QPointF(now, m_geometry.rowTop(row + 1));
        points.append(point);
    }
    line << QPointF(now, exposed.bottom() + 1);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(TotalProgressColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.setBrush(TotalProgressColor);
    for (const QPointF& point : points)
        painter.drawEllipse(point, 2.5, 2.5);
}
