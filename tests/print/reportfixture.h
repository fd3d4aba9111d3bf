#pragma once

#include "print/preparedreport.h"
#include "print/reportpagesetup.h"

#include <optional>

// A prepared task table report of a small Japanese project, printed on 2026/12/12: tasks
// "地鎮祭" (one day, 50 %), "基礎工事" (1000 days) and "躯体工事" (233 days), so the day total
// reads 1,234; extraTasks more tasks of no days make it longer. Built for the template's own
// paper unless another page setup is given.
PreparedReport sampleTaskReport(int extraTasks = 0, const std::optional<ReportPageSetup>& setup = {});
