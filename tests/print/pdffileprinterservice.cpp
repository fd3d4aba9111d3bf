/*
 * Implements the test printer service. With installed set, it offers one printer named PDF, and
 * each print call writes the next numbered PDF file in the folder through printOn. It records the
 * painter's paper and printable rectangles, the printer resolution, the job and the file name.
 * Without installed, printing throws AppError.
 */
#include "pdffileprinterservice.h"

#include "base/apperror.h"

#include <QPrinter>

QStringList PdfFilePrinterService::availablePrinterNames() const
{
    return installed ? QStringList{QStringLiteral("PDF")} : QStringList();
}

QString PdfFilePrinterService::defaultPrinterName() const
{
    return installed ? QStringLiteral("PDF") : QString();
}

void PdfFilePrinterService::print(const Job& job, const PagePainter& paint)
{
    if (!installed)
        throw AppError(QStringLiteral("プリンタがインストールされていません"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString file = QStringLiteral("%1/job%2.pdf").arg(m_folder).arg(files.size() + 1);
    printer.setOutputFileName(file);
    printOn(printer, job, [&](QPainter& painter, int page, const QRectF& paper, const QRectF& printable) {
        lastPaper = paper;
        lastPrintable = printable;
        paint(painter, page, paper, printable);
    });
    lastResolution = printer.resolution();
    jobs.append(job);
    files.append(file);
}
