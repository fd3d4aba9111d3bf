#pragma once

#include "scheduler/schedulerevent.h"

class TimeScale;

// One drag of a bar: moving it, or one of its ends. The dates change by whole columns of the
// scale (the pixel distance from the press, rounded), so a bar lands on unit boundaries
// whatever the pixel it is grabbed at. A bar never gets zero or negative length and never
// leaves the time line: a step that would is not taken, and the last valid dates stay.
// The press is kept as a place on the time line, not in the view, so the view may scroll
// under a drag and the bar follows the mouse to the dates now under it.
class GanttDrag
{
public:
    enum class Mode
    {
        Move,
        ResizeStart,
        ResizeFinish,
    };

    GanttDrag(const TimeScale& scale, const SchedulerEvent& event, Mode mode, double pressX);

    // The event with the dates for the mouse at x.
    SchedulerEvent moveTo(double x);
    const SchedulerEvent& original() const { return m_original; }
    Mode mode() const { return m_mode; }

private:
    SchedulerEvent datesFor(qint64 columns) const;

    const TimeScale& m_scale;
    SchedulerEvent m_original;
    SchedulerEvent m_current;
    Mode m_mode;
    double m_pressX; // from the start of column 0
};
