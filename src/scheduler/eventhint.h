#pragma once

#include <QString>

struct SchedulerEvent;

// The four-line hint shown while the mouse rests on a bar: caption, completion, start and
// the stored finish (the moment after the last day), dates as yyyy/MM/dd.
QString eventHintText(const SchedulerEvent& event);
