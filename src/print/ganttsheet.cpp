/*
 * Keeps a snapshot of the chart's data for printing, finds the span of time-scale columns its
 * events cover and paints any band of rows and columns onto a page. The constructor lays out the
 * rows and sets the first and last columns; paint() builds a time scale whose origin is the
 * piece's first column, scrolls the layout to the piece's first row and has GanttPainter draw that
 * area, scaled into the target rectangle. The stream operators write and read GanttChartData in
 * one fixed order and mark the stream corrupt on values out of range.
 */
#include "print/ganttsheet.h"

#include "print/chartpiece.h"
#include "scheduler/ganttpainter.h"
#include "scheduler/ganttviewstate.h"

#include <QDate>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
// The chart's font on paper: a Japanese face, so captions print with their own glyphs and
// stay searchable in a PDF.
QFont chartFont()
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(11);
    return font;
}

// A count outside DateTime's range marks the stream corrupt and gives a default DateTime rather
// than building the moment.
DateTime readMoment(QDataStream& in)
{
    qint64 ms = 0;
    in >> ms;
    if (ms < DateTime::minMilliseconds() || ms > DateTime::maxMilliseconds()) {
        in.setStatus(QDataStream::ReadCorruptData);
        return {};
    }
    return DateTime::fromMilliseconds(ms);
}
} // namespace

GanttSheet::GanttSheet(GanttChartData data) : m_data(std::move(data))
{
    m_layout.setRowHeight(RowHeight);
    m_layout.setEvents(m_data.events);
    const TimeScale timeScale = configuredScale();
    // With no events the sheet is one column, the one holding today, so a printout still has a
    // column.
    if (m_data.events.isEmpty()) {
        m_firstColumn = m_lastColumn = timeScale.columnOf(DateTime::fromDate(QDate::currentDate()));
        return;
    }
    // Seeded inverted, so the first event's columns replace both bounds.
    m_firstColumn = timeScale.lastColumn();
    m_lastColumn = timeScale.firstColumn();
    for (const SchedulerEvent& event : std::as_const(m_data.events)) {
        const qint64 first = timeScale.columnOf(event.start);
        // The finish is the moment after the last one; a bar shorter than that still has a column.
        const DateTime lastMoment = event.finish.milliseconds() > event.start.milliseconds()
                                        ? event.finish.addMilliseconds(-1)
                                        : event.start;
        m_firstColumn = std::min(m_firstColumn, first);
        // Example with day columns: a task from Monday 00:00 to Tuesday 00:00 ends at Monday
        // 23:59:59.999 and adds Monday's column only.
        m_lastColumn = std::max({m_lastColumn, first, timeScale.columnOf(lastMoment)});
    }
}

// The snapshot's units, width and work-day settings, with the scale's own origin; columns are
// counted against this scale.
TimeScale GanttSheet::configuredScale() const
{
    TimeScale timeScale;
    timeScale.setUnits(m_data.majorUnit, m_data.minorUnit);
    timeScale.setUnitWidth(m_data.unitWidth);
    timeScale.setWorkDays(m_data.workDays);
    timeScale.setWorkDaysOnly(m_data.workDaysOnly);
    return timeScale;
}

// Putting the origin at the start of firstColumn makes that column the painter's x = 0, where the
// exposed rectangle begins.
TimeScale GanttSheet::scale(qint64 firstColumn) const
{
    TimeScale timeScale = configuredScale();
    timeScale.setOrigin(timeScale.columnStart(firstColumn));
    return timeScale;
}

// A default GanttViewState's header height, the same state paint() draws with, so the report's
// layout and the painting agree.
int GanttSheet::headerHeight() const
{
    return GanttViewState().headerHeight;
}

void GanttSheet::paint(QPainter& painter, const ChartPiece& piece, const QRectF& target) const
{
    const TimeScale timeScale = scale(piece.firstColumn);
    GanttViewState state;
    // Scrolling to the first row's top draws the band's first row right under the time scale.
    state.scrollY = m_layout.rowTop(piece.firstRow);
    state.progressStyle = m_data.progressStyle;
    state.totalProgressLine = m_data.totalProgressLine;
    state.expandButtons = m_data.expandButtons;
    state.now = m_data.now;
    // The area in chart pixels: columnCount columns across, the header plus rowCount rows down.
    const QRect exposed(0, 0, int(piece.columnCount) * timeScale.unitWidth(),
                        state.headerHeight + piece.rowCount * m_layout.rowHeight());

    // save() and restore() hand the caller's transform and font back unchanged.
    painter.save();
    painter.translate(target.topLeft());
    // For pieces from GanttChartReport::build both factors come to MmPerPixel, so the chart keeps
    // its proportions.
    painter.scale(target.width() / exposed.width(), target.height() / exposed.height());
    painter.setFont(chartFont());
    GanttPainter(timeScale, m_layout, state).paint(painter, exposed);
    painter.restore();
}

// The order here must match operator>> field for field: the event count, each event with its
// links, then the scale settings and now.
QDataStream& operator<<(QDataStream& out, const GanttChartData& data)
{
    out << qint32(data.events.size());
    for (const SchedulerEvent& e : data.events) {
        out << e.id << e.start.milliseconds() << e.finish.milliseconds() << e.options << e.caption
            << e.labelColor << e.complete << qint32(e.links.size());
        for (const TaskLink& link : e.links)
            out << quint8(link.kind) << link.linkedId << link.occurrence;
    }
    return out << qint32(data.majorUnit) << qint32(data.minorUnit) << qint32(data.unitWidth)
               << qint32(data.workDays) << data.workDaysOnly << data.progressStyle << data.totalProgressLine
               << data.expandButtons << data.now.milliseconds();
}

QDataStream& operator>>(QDataStream& in, GanttChartData& data)
{
    qint32 count = 0;
    in >> count;
    // The loop stops as soon as a read fails, so a damaged count ends at the data's end.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        SchedulerEvent e;
        qint32 links = 0;
        in >> e.id;
        e.start = readMoment(in);
        e.finish = readMoment(in);
        in >> e.options >> e.caption >> e.labelColor >> e.complete >> links;
        for (qint32 j = 0; j < links && in.status() == QDataStream::Ok; ++j) {
            quint8 kind = 0;
            TaskLink link;
            in >> kind >> link.linkedId >> link.occurrence;
            // A kind past StartToFinish marks the stream corrupt; the link is appended anyway, so
            // the stream status tells a reader the data is bad.
            if (kind > quint8(TaskLink::Kind::StartToFinish))
                in.setStatus(QDataStream::ReadCorruptData);
            link.kind = TaskLink::Kind(kind);
            e.links.append(link);
        }
        data.events.append(e);
    }
    qint32 major = 0, minor = 0, width = 0, workDays = 0;
    in >> major >> minor >> width >> workDays >> data.workDaysOnly >> data.progressStyle >>
        data.totalProgressLine >> data.expandButtons;
    data.now = readMoment(in);
    // Only two unit pairs are accepted: weeks over days and years over months.
    const bool weeks = major == qint32(ScaleUnit::Week) && minor == qint32(ScaleUnit::Day);
    const bool years = major == qint32(ScaleUnit::Year) && minor == qint32(ScaleUnit::Month);
    // A negative count skipped the loop and is caught here; the width must lie between
    // MinimumUnitWidth and 1000.
    if (count < 0 || !(weeks || years) || width < TimeScale::MinimumUnitWidth || width > 1000)
        in.setStatus(QDataStream::ReadCorruptData);
    data.majorUnit = ScaleUnit(major);
    data.minorUnit = ScaleUnit(minor);
    data.unitWidth = width;
    data.workDays = workDays;
    return in;
}
