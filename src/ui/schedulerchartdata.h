#pragma once

#include "print/ganttchartdata.h"

class SchedulerControl;

// The chart the scheduler control shows now, as the printout takes it: every event in display
// order (folded ones too), the scale and the display options.
GanttChartData schedulerChartData(const SchedulerControl& control);
