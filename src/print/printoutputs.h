#pragma once

#include <functional>

class QWidget;
class ReportDataSource;
struct GanttChartData;

// The outputs the print chooser offers, as operations the chooser calls in its order.
struct PrintOutputs
{
    // Shows the task table report in its modal preview; returns when the preview closes.
    std::function<void()> printReport;
    // Prints the main window's image on the default printer in landscape.
    std::function<void()> printWindowImage;
    // Shows the current project's whole Gantt chart in the report preview, over pages.
    std::function<void()> printChart;

    // The program's outputs: the report over the two links ("frxDBDataset1" the tasks of the
    // current project, "frxDBDataset2" the project) shown in a preview over mainWindow, and
    // mainWindow's image printed through PrinterService::instance(), and the chart that chart
    // returns when asked (no chart output without it). The sources and the window must
    // outlive the outputs.
    static PrintOutputs standard(ReportDataSource* tasks, ReportDataSource* project, QWidget* mainWindow,
                                 std::function<GanttChartData()> chart = {});
};
