#pragma once

#include "base/datetime.h"

#include <QVariant>

class WorkDays;

// A task's number of days: the ceiling of (finish - start) in days, less one day for every
// step start, start + 1 day, ... before finish that falls on a day outside onlyWorkDays
// (when given). Exact: computed in whole milliseconds, not floating point.
int taskDayCount(const DateTime& start, const DateTime& finish, const WorkDays* onlyWorkDays);

// A task's last day: the date of finish minus one day; empty when that leaves the calendar.
QVariant lastDayOf(const DateTime& finish);
