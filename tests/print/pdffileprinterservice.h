#pragma once

#include "print/printerservice.h"

#include <QList>
#include <QRectF>
#include <QString>

// A printer service whose "printer" writes each job to the next PDF file of a folder
// (job1.pdf, job2.pdf, ...), on A4 paper unless the job names its own. With no printer
// installed (installed = false) it fails as the system service does.
class PdfFilePrinterService : public PrinterService
{
public:
    explicit PdfFilePrinterService(QString folder) : m_folder(std::move(folder)) {}

    bool installed = true;
    QList<Job> jobs;
    QStringList files;
    // The sheet and its printable part of the last job, in device pixels, and its resolution.
    QRectF lastPaper, lastPrintable;
    int lastResolution = 0;

    QStringList availablePrinterNames() const override;
    QString defaultPrinterName() const override;
    void print(const Job& job, const PagePainter& paint) override;

private:
    QString m_folder;
};
