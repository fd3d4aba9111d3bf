#include "print/printoutputs.h"

#include "print/printerservice.h"
#include "print/reportbuilder.h"
#include "print/reportpreview.h"
#include "print/tasktablereport.h"
#include "print/windowimageprinter.h"

#include <QString>

#include <memory>

PrintOutputs PrintOutputs::standard(ReportDataSource* tasks, ReportDataSource* project, QWidget* mainWindow)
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
        const ReportPageSetup setup = taskTableReport().pageSetup();
        ReportPreview preview(build(setup), mainWindow);
        preview.setRebuild(setup, build);
        preview.lastPdfPath = *lastPdfPath;
        preview.showModal();
        *lastPdfPath = preview.lastPdfPath;
    };
    outputs.printWindowImage = [=] { WindowImagePrinter::print(mainWindow, PrinterService::instance()); };
    return outputs;
}
