#pragma once

#include "scheduler/schedulerevent.h"

#include <QHash>
#include <QList>

#include <utility>

// The chart's rows: one per shown event, in storage order, each rowHeight pixels high (the
// task list beside the chart uses the same height so the two read side by side). While
// folding is on, the events reached through the links of an event whose links are collapsed
// get no row. Also keeps the links between shown rows, so painting can ask only for the links
// that cross the rows it paints.
class GanttRowLayout
{
public:
    static constexpr int DefaultRowHeight = 36;

    struct LinkSpan
    {
        int fromRow;
        int toRow;
        TaskLink::Kind kind;
    };

    void setEvents(const QList<SchedulerEvent>& events);
    // Replaces the event with the same id; rows are rebuilt only when folding may change.
    void updateEvent(const SchedulerEvent& event);
    const QList<SchedulerEvent>& events() const { return m_events; }

    void setFolding(bool on);
    bool folding() const { return m_folding; }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    int rowCount() const { return int(m_rows.size()); }
    // Changes whenever the rows are laid out anew.
    int revision() const { return m_revision; }
    const SchedulerEvent& eventAtRow(int row) const { return m_events.at(m_rows.at(row)); }
    // The row of the event, or -1 when it has none (unknown id or folded away).
    int rowOfId(qint64 id) const { return m_rowOfId.value(id, -1); }
    const SchedulerEvent* findEvent(qint64 id) const;
    // Whether the event links to a shown event, so it has an expand button.
    bool hasLinks(const SchedulerEvent& event) const;

    // Rows, by y measured from the top of the first row; the range is clipped to existing rows.
    int rowAt(int y) const;
    int rowTop(int row) const { return row * m_rowHeight; }
    std::pair<int, int> rowsBetween(int top, int bottom) const;

    // Links with one end in [firstRow, lastRow] or passing across it.
    QList<LinkSpan> linksAcross(int firstRow, int lastRow) const;

private:
    void relayout();

    QList<SchedulerEvent> m_events;
    QHash<qint64, qsizetype> m_indexOfId;
    QList<qsizetype> m_rows;
    QHash<qint64, int> m_rowOfId;
    QList<LinkSpan> m_links; // sorted by the upper row of each link
    int m_longestLink = 0;
    int m_rowHeight = DefaultRowHeight;
    bool m_folding = false;
    int m_revision = 0;
};
