/*
 * Checks how GanttRowLayout turns events into rows. With folding on, an event marked
 * LinksCollapsed hides the events its links reach, and linksAcross reports each link whose row
 * span crosses a range. Helpers build events with finish-to-start links and read the id in each
 * row.
 */
#include "scheduler/ganttrowlayout.h"

#include <gtest/gtest.h>

namespace {
// Adds one finish-to-start link per target and sets LinksCollapsed only when collapsed is true.
SchedulerEvent linked(qint64 id, QList<qint64> targets, bool collapsed = false)
{
    SchedulerEvent event;
    event.id = id;
    for (qint64 target : targets)
        event.links.append({TaskLink::Kind::FinishToStart, target, -1});
    event.setOption(SchedulerEvent::LinksCollapsed, collapsed);
    return event;
}

QList<qint64> rowIds(const GanttRowLayout& layout)
{
    QList<qint64> ids;
    for (int row = 0; row < layout.rowCount(); ++row)
        ids.append(layout.eventAtRow(row).id);
    return ids;
}
} // namespace

TEST(GanttRowLayoutTest, FoldingHidesWhatCollapsedEventsReach)
{
    const struct
    {
        const char* name;
        QList<SchedulerEvent> events;
        QList<qint64> rows;
    } cases[] = {
        {"chain folded at the top",
         {linked(1, {2}, true), linked(2, {3}), linked(3, {}), linked(4, {})},
         {1, 4}},
        {"open chain", {linked(1, {2}), linked(2, {3}), linked(3, {})}, {1, 2, 3}},
        {"cycle keeps its first folded event", {linked(1, {2}, true), linked(2, {1}, true)}, {1}},
        {"link to itself", {linked(1, {1}, true)}, {1}},
        {"link to an unknown event", {linked(1, {99}, true), linked(2, {})}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GanttRowLayout layout;
        layout.setFolding(true);
        // Folding is set before the events, so the rows come out folded: in the chain, 1 hides 2
        // and, through 2, hides 3, while 4 stays; in the cycle, the first folded event keeps its
        // row and hides the other.
        layout.setEvents(c.events);
        EXPECT_EQ(rowIds(layout), c.rows);
        layout.setFolding(false);
        // Turning folding off gives every event a row again.
        EXPECT_EQ(layout.rowCount(), c.events.size());
    }
}

TEST(GanttRowLayoutTest, LinksAcrossFindsLinksPassingThroughRows)
{
    QList<SchedulerEvent> events;
    for (qint64 id = 1; id <= 100; ++id)
        events.append(linked(id, {}));
    // Each event sits at the row of its id minus one, so this link runs from row 0 to row 99 and
    // crosses every range.
    events[0] = linked(1, {100}); // spans everything
    events[10] = linked(11, {12});
    events[50] = linked(51, {49}); // points upwards
    GanttRowLayout layout;
    layout.setEvents(events);

    const auto spans = [&](int first, int last) {
        QList<std::pair<int, int>> found;
        for (const GanttRowLayout::LinkSpan& span : layout.linksAcross(first, last))
            found.append({span.fromRow, span.toRow});
        // Sorted because only the set of spans is compared, not their order.
        std::sort(found.begin(), found.end());
        return found;
    };
    using Spans = QList<std::pair<int, int>>;
    EXPECT_EQ(spans(20, 30), Spans({{0, 99}}));
    EXPECT_EQ(spans(10, 11), Spans({{0, 99}, {10, 11}}));
    // An upward link keeps its rows as given, 50 then 48, and is found because row 50 lies in the
    // range.
    EXPECT_EQ(spans(50, 60), Spans({{0, 99}, {50, 48}}));
}

TEST(GanttRowLayoutTest, UpdatingAnEventKeepsRowsUnlessFoldingChanges)
{
    GanttRowLayout layout;
    layout.setFolding(true);
    layout.setEvents({linked(1, {2}), linked(2, {})});
    SchedulerEvent renamed = linked(2, {});
    renamed.caption = QStringLiteral("x");
    layout.updateEvent(renamed);
    EXPECT_EQ(layout.eventAtRow(1).caption, "x");
    // Collapsing event 1 changes folding, so the rows are rebuilt and event 2 drops out; the
    // rename alone kept it at row 1.
    layout.updateEvent(linked(1, {2}, true));
    EXPECT_EQ(rowIds(layout), QList<qint64>({1}));
}
