#pragma once

#include "scheduler/ganttview.h"
#include "scheduler/labellist.h"
#include "scheduler/memoryschedulerstorage.h"
#include "scheduler/schedulercontrol.h"

#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

// A scheduler control on an in-memory storage, shown on the offscreen screen with the time
// line starting on Monday 2026-12-07 and 20 pixels per day.
class GanttFixture : public ::testing::Test
{
protected:
    GanttFixture();

    static DateTime day(int month, int dayOfMonth, int hour = 0);
    // An enabled event from start to finish (exclusive).
    static SchedulerEvent event(qint64 id, const QString& caption, const DateTime& start,
                                const DateTime& finish);

    GanttView& view() const { return *control.ganttView(); }
    QWidget* viewport() const { return control.ganttView()->viewport(); }
    SchedulerEvent stored(qint64 id) const { return *storage.findEvent(id); }
    // A point on the bar of event id, at the given fraction of its width.
    QPoint onBar(qint64 id, double fraction = 0.5) const;
    // Presses at from, moves to to in steps and releases there.
    void drag(const QPoint& from, const QPoint& to);

    MemorySchedulerStorage storage;
    LabelList labels;
    SchedulerControl control;
};
