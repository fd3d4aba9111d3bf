#pragma once

#include "print/preparedreport.h"
#include "print/reportpagesetup.h"

#include <QDate>
#include <QString>

struct GanttChartData;

// The whole Gantt chart of a project on paper: time across and tasks down, cut into pages in
// both directions where it does not fit. Each page repeats the time scale at its top and the
// task names (達成度 and タスク名, as the task list shows them) at its left, under a header with
// the project name, the print date and the page number "row band-column band".
class GanttChartReport
{
public:
    // Paper millimetres per chart pixel: a day column of 35 pixels is 8.75 mm wide.
    static constexpr double MmPerPixel = 0.25;
    static constexpr double HeaderMm = 9;
    static constexpr double CompleteMm = 12;
    static constexpr double CaptionMm = 48;

    // Landscape A4 with 10 mm margins.
    static ReportPageSetup defaultPageSetup();

    // Throws AppError when the margins leave no room for one row and one column.
    static PreparedReport build(const GanttChartData& data, const QString& projectName,
                                const QDate& printDate, const ReportPageSetup& setup);
};
