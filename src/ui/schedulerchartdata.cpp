/*
 * Copies what the scheduler control shows now into one plain value: its events, scale units, unit
 * width, work-day settings and display options. The value is stamped with the local date and time
 * at the call.
 */
#include "ui/schedulerchartdata.h"

#include "scheduler/ganttview.h"
#include "scheduler/schedulercontrol.h"

#include <QDate>
#include <QTime>

GanttChartData schedulerChartData(const SchedulerControl& control)
{
    GanttChartData data;
    data.events = control.ganttView()->rowLayout().events();
    data.majorUnit = control.majorUnit();
    data.minorUnit = control.minorUnit();
    data.unitWidth = control.unitWidth();
    data.workDays = control.workDays();
    data.workDaysOnly = control.workDaysOnly();
    data.progressStyle = control.progressStyle();
    data.totalProgressLine = control.totalProgressLine();
    data.expandButtons = control.expandButtons();
    data.now = DateTime::fromDate(QDate::currentDate(), QTime::currentTime());
    return data;
}
