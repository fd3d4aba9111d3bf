/*
 * Holds a list of scheduler events and derives from it the shown rows, lookups by id, and the
 * links between shown rows. Setting events, toggling folding, and updates that change links or the
 * collapse flag all go through relayout. It rebuilds the id index, the hidden set, the rows and
 * the link spans, in that order, and advances the revision. Painting maps pixels to rows with
 * rowAt and rowsBetween. It then calls linksAcross, which uses the sorted spans and the longest
 * link to find a row range's links with a binary search and a short scan.
 */
#include "scheduler/ganttrowlayout.h"

#include <QSet>

#include <algorithm>

void GanttRowLayout::setEvents(const QList<SchedulerEvent>& events)
{
    m_events = events;
    relayout();
}

void GanttRowLayout::updateEvent(const SchedulerEvent& event)
{
    // The index comes from the last relayout and stays valid because updateEvent never adds or
    // removes events; an unknown id is ignored.
    const qsizetype index = m_indexOfId.value(event.id, -1);
    if (index < 0)
        return;
    SchedulerEvent& old = m_events[index];
    // Only links and the collapse flag affect hiding and spans, so a change of dates or caption
    // keeps the rows and the revision.
    const bool shapeChanged = old.links != event.links || old.hasOption(SchedulerEvent::LinksCollapsed) !=
                                                              event.hasOption(SchedulerEvent::LinksCollapsed);
    old = event;
    if (shapeChanged)
        relayout();
}

void GanttRowLayout::setFolding(bool on)
{
    if (m_folding == on)
        return;
    m_folding = on;
    relayout();
}

void GanttRowLayout::setRowHeight(int height)
{
    // At least 1, so rowAt never divides by zero.
    m_rowHeight = std::max(height, 1);
}

const SchedulerEvent* GanttRowLayout::findEvent(qint64 id) const
{
    const qsizetype index = m_indexOfId.value(id, -1);
    return index < 0 ? nullptr : &m_events.at(index);
}

bool GanttRowLayout::hasLinks(const SchedulerEvent& event) const
{
    return std::any_of(event.links.cbegin(), event.links.cend(),
                       [this](const TaskLink& link) { return m_indexOfId.contains(link.linkedId); });
}

int GanttRowLayout::rowAt(int y) const
{
    // With height 36, y=71 gives row 1, and y=-1 gives -1 rather than row 0.
    return y < 0 ? -1 : y / m_rowHeight;
}

std::pair<int, int> GanttRowLayout::rowsBetween(int top, int bottom) const
{
    // With 10 rows of 36, top=-5 and bottom=500 give (0, 9), since rowAt(500) is 13. With no rows
    // the result is (0, -1), an empty range.
    return {std::clamp(rowAt(std::max(top, 0)), 0, rowCount()), std::min(rowAt(bottom), rowCount() - 1)};
}

QList<GanttRowLayout::LinkSpan> GanttRowLayout::linksAcross(int firstRow, int lastRow) const
{
    QList<LinkSpan> result;
    // A link whose upper end lies more than the longest link above firstRow cannot reach it. For
    // example, firstRow 10 with longest 3 starts the search at upper row 7.
    const int lowest = firstRow - m_longestLink;
    auto it = std::lower_bound(m_links.cbegin(), m_links.cend(), lowest, [](const LinkSpan& span, int row) {
        return std::min(span.fromRow, span.toRow) < row;
    });
    // Ends at the first link whose upper row is below lastRow; the check inside drops links ending
    // above firstRow.
    for (; it != m_links.cend() && std::min(it->fromRow, it->toRow) <= lastRow; ++it) {
        if (std::max(it->fromRow, it->toRow) >= firstRow)
            result.append(*it);
    }
    return result;
}

void GanttRowLayout::relayout()
{
    ++m_revision;
    m_indexOfId.clear();
    m_indexOfId.reserve(m_events.size());
    for (qsizetype i = 0; i < m_events.size(); ++i)
        m_indexOfId.insert(m_events.at(i).id, i);

    // Everything reachable through links from a folded event that is itself shown is hidden.
    // Folded events are taken in storage order and one already hidden starts no fold, so the
    // first event of a link cycle stays shown and can be unfolded again.
    QSet<qint64> hidden;
    if (m_folding) {
        for (const SchedulerEvent& root : std::as_const(m_events)) {
            if (!root.hasOption(SchedulerEvent::LinksCollapsed) || hidden.contains(root.id))
                continue;
            QList<qint64> pending;
            for (const TaskLink& link : root.links)
                pending.append(link.linkedId);
            while (!pending.isEmpty()) {
                const qint64 id = pending.takeLast();
                // The root is never hidden, even when links lead back to it; ids without an event
                // are skipped.
                if (id == root.id || hidden.contains(id) || !m_indexOfId.contains(id))
                    continue;
                hidden.insert(id);
                for (const TaskLink& link : m_events.at(m_indexOfId.value(id)).links)
                    pending.append(link.linkedId);
            }
        }
    }

    m_rows.clear();
    m_rowOfId.clear();
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        if (hidden.contains(m_events.at(i).id))
            continue;
        m_rowOfId.insert(m_events.at(i).id, int(m_rows.size()));
        m_rows.append(i);
    }

    m_links.clear();
    m_longestLink = 0;
    for (int row = 0; row < rowCount(); ++row) {
        for (const TaskLink& link : eventAtRow(row).links) {
            const int target = rowOfId(link.linkedId);
            // Links to hidden or unknown events, or to their own row, get no span.
            if (target < 0 || target == row)
                continue;
            m_links.append({row, target, link.kind});
            m_longestLink = std::max(m_longestLink, std::abs(target - row));
        }
    }
    // linksAcross's lower_bound depends on this order.
    std::sort(m_links.begin(), m_links.end(), [](const LinkSpan& a, const LinkSpan& b) {
        return std::min(a.fromRow, a.toRow) < std::min(b.fromRow, b.toRow);
    });
}
