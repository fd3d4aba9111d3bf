/*
 * Holds the process-wide PrinterService and runs a job on a QPrinter page by page.
 */
#include "print/printerservice.h"

#include "base/apperror.h"
#include "print/systemprinterservice.h"

#include <QPainter>
#include <QPrinter>

namespace {
PrinterService* g_instance = nullptr;
}

PrinterService& PrinterService::instance()
{
    // Until setInstance provides a service, and again after it is given nullptr, this falls back
    // to a function-static SystemPrinterService created on first use.
    if (!g_instance) {
        static SystemPrinterService system;
        g_instance = &system;
    }
    return *g_instance;
}

void PrinterService::setInstance(PrinterService* service)
{
    g_instance = service;
}

void PrinterService::printOn(QPrinter& printer, const Job& job, const PagePainter& paint)
{
    printer.setDocName(job.name);
    printer.setFullPage(true);
    if (job.pageSize)
        printer.setPageSize(*job.pageSize);
    printer.setPageOrientation(job.orientation);
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(QStringLiteral("プリンタ '%1' で印刷を開始できません").arg(printer.printerName()));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // A pageCount of 0 begins and ends the job without painting any page.
    for (int page = 0; page < job.pageCount; ++page) {
        if (page > 0)
            printer.newPage();
        paint(painter, page, paper, printable);
    }
    painter.end();
}
