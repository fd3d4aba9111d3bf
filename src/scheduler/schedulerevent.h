#pragma once

#include "base/datetime.h"
#include "scheduler/tasklink.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One bar of the chart as the scheduler sees it. The control knows nothing of what an event
// stands for; a storage maps its own records onto these values.
struct SchedulerEvent
{
    // Bits of options.
    enum Option : qint32
    {
        AllDay = 0x01,
        Enabled = 0x02, // without it the bar is drawn but ignores the mouse
        Reminder = 0x04,
        LinksCollapsed = 0x08, // the expand button is closed: linked events are folded away
    };
    // Label colour meaning "no label": the bar takes the default bar colour.
    static constexpr qint32 DefaultLabelColor = 0x20000000;
    // State (show time as).
    enum State : qint32
    {
        Free = 0,
        Tentative = 1,
        Busy = 2,
        OutOfOffice = 3,
    };

    qint64 id = 0;
    qint32 type = 0; // 0 ordinary; recurrence kinds are never made
    DateTime start;
    DateTime finish; // exclusive: the moment after the last one
    qint32 options = 0;
    QString caption;
    QString location;
    QString message;
    qint32 labelColor = DefaultLabelColor;
    qint32 state = Free;
    qint32 complete = 0;   // percent, 0..100
    qint32 taskStatus = 0; // 0 not started .. 4 deferred
    qint32 taskIndex = -1;
    qint32 recurrenceIndex = -1;
    DateTime reminderDate;
    qint32 reminderMinutesBeforeStart = 0;
    QList<TaskLink> links;
    QByteArray recurrenceInfo;        // kept as stored, never interpreted
    QByteArray reminderResourcesData; // kept as stored, never interpreted

    bool hasOption(Option option) const { return (options & option) != 0; }
    void setOption(Option option, bool on) { options = on ? (options | option) : (options & ~option); }
    bool isEnabled() const { return hasOption(Enabled); }

    friend bool operator==(const SchedulerEvent&, const SchedulerEvent&) = default;
};
