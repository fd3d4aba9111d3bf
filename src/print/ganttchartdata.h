#pragma once

#include "scheduler/schedulerevent.h"
#include "scheduler/timescale.h"

#include <QList>

// What the chart shows at the moment it is printed: the events in display order, the time
// scale's units and column width, and the display options. Taken from the window when the
// printout is asked for, so the paper shows what the screen shows.
struct GanttChartData
{
    QList<SchedulerEvent> events;
    ScaleUnit majorUnit = ScaleUnit::Week;
    ScaleUnit minorUnit = ScaleUnit::Day;
    int unitWidth = 35;
    int workDays = TimeScale::AllDays;
    bool workDaysOnly = false;
    bool progressStyle = false;
    bool totalProgressLine = false;
    bool expandButtons = false;
    // Where the today line and the total progress line stand.
    DateTime now;
};
