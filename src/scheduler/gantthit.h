#pragma once

#include <QtGlobal>

// What lies under a point of the chart.
struct GanttHit
{
    enum class Part
    {
        Nothing,  // outside the chart
        Header,   // the time scale bands
        TimeLine, // empty time line, or a bar that ignores the mouse
        Bar,      // the body of a bar: move
        StartEdge,
        FinishEdge,
        ExpandButton,
    };

    Part part = Part::Nothing;
    int row = -1;       // the row under the point, -1 below the last row or in the header
    qint64 eventId = 0; // the event for Bar, the edges and ExpandButton

    bool isOnEvent() const { return part >= Part::Bar; }
};
