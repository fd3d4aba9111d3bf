/*
 * Fills a new event for the given range: enabled, busy, default label colour, the storage's
 * reminder default, and -1 for both recurrence and task index.
 */
#include "scheduler/schedulerstorage.h"

SchedulerEvent SchedulerStorage::newEvent(const DateTime& start, const DateTime& finish) const
{
    SchedulerEvent event;
    event.type = 0;
    event.start = start;
    event.finish = finish;
    event.options = SchedulerEvent::Enabled;
    event.setOption(SchedulerEvent::Reminder, reminderByDefault());
    event.state = SchedulerEvent::Busy;
    event.labelColor = SchedulerEvent::DefaultLabelColor;
    event.recurrenceIndex = -1;
    event.taskIndex = -1;
    return event;
}
