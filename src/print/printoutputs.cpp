#include "print/printoutputs.h"

#include "print/ganttchartdata.h"
#include "print/ganttchartreport.h"
#include "print/printerservice.h"
#include "print/reportdatasource.h"
#include "print/reportbuilder.h"
#include "print/reportpreview.h"
#include "print/tasktablereport.h"
#include "print/windowimageprinter.h"

#include <QDate>
#include <QString>

#include <memory>

namespace {
// Shows a report built for a page setup in the modal preview, which can build it again for
// another one; the PDF prompt proposes the file chosen last in this run.
void showPreview(const ReportPageSetup& setup, const ReportPreview::Rebuild& build, QWidget* parent,
                 QString& lastPdfPath)
{
    ReportPreview preview(build(setup), parent);
    preview.setRebuild(setup, build);
    preview.lastPdfPath = lastPdfPath;
    preview.showModal();
    lastPdfPath = preview.lastPdfPath;
}
} // namespace

PrintOutputs PrintOutputs::standard(ReportDataSource* tasks, ReportDataSource* project, QWidget* mainWindow,
                                    std::function<GanttChartData()> chart)
{
    PrintOutputs outputs;
    // The PDF prompt proposes the file chosen last in this run, from one preview to the next.
    auto lastPdfPath = std::make_shared<QString>();
    outputs.printReport = [=] {
        // Every showing builds the report afresh: nothing prepared earlier is kept.
        auto build = [=](const ReportPageSetup& setup) {
            ReportTemplate report = taskTableReport();
            report.setPageSetup(setup);
            ReportBuilder builder(report);
            builder.setDataLink(TaskTableLinks::Tasks, tasks);
            builder.setDataLink(TaskTableLinks::Project, project);
            return builder.build();
        };
        showPreview(taskTableReport().pageSetup(), build, mainWindow, *lastPdfPath);
    };
    outputs.printWindowImage = [=] { WindowImagePrinter::print(mainWindow, PrinterService::instance()); };
    if (chart) {
        outputs.printChart = [=] {
            // The chart as it is now; page setup lays the same picture out again.
            const GanttChartData data = chart();
            const QString name = project->displayText(QStringLiteral("ProjectName"));
            const QDate printed = QDate::currentDate();
            auto build = [=](const ReportPageSetup& setup) {
                return GanttChartReport::build(data, name, printed, setup);
            };
            showPreview(GanttChartReport::defaultPageSetup(), build, mainWindow, *lastPdfPath);
        };
    }
    return outputs;
}
