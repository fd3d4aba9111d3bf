#pragma once

#include "base/datetime.h"
#include "scheduler/schedulerevent.h"

#include <QSet>

#include <optional>

// What the chart shows besides the events and the time scale; shared by painting and hit
// testing so that both see the same picture.
struct GanttViewState
{
    static constexpr int BandHeight = 20; // each of the two bands of the time scale

    int headerHeight = 2 * BandHeight;
    int scrollY = 0; // pixels of rows scrolled off the top
    bool progressStyle = false;
    bool totalProgressLine = false;
    bool expandButtons = false;
    DateTime now;
    QSet<qint64> selectedIds;
    // The selected time range in columns, inclusive; empty when first > last.
    qint64 selectionFirstColumn = 0;
    qint64 selectionLastColumn = -1;
    // The event being dragged, with the dates it would get; drawn in place of the stored one.
    std::optional<SchedulerEvent> preview;
};
