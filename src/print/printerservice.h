#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QRectF;

// The program's way to the printer: every print job goes through here, so tests can send the
// pages to PDF files instead of a print queue.
class PrinterService
{
public:
    // One print job: the pages go to the default printer without a printer dialog.
    struct Job
    {
        QString name;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The paper; the printer's own when not set.
        std::optional<QPageSize> pageSize;
        int pageCount = 1;
    };
    // Paints one page (0-based). The painter's origin is the paper's top-left corner; paper is
    // the whole sheet and printable the part the printer can print on, both in device pixels.
    using PagePainter =
        std::function<void(QPainter& painter, int page, const QRectF& paper, const QRectF& printable)>;

    virtual ~PrinterService() = default;

    virtual QStringList availablePrinterNames() const = 0;
    // The default printer's name; empty when there is none.
    virtual QString defaultPrinterName() const = 0;
    // Prints the job's pages in one job. Throws AppError when there is no printer or the job
    // cannot start.
    virtual void print(const Job& job, const PagePainter& paint) = 0;

    // The service of the running program (the system's printers unless replaced).
    static PrinterService& instance();
    static void setInstance(PrinterService* service);

protected:
    // Runs a job on a configured printer: applies the job's paper and orientation in full-page
    // mode, paints every page and ends the job.
    static void printOn(QPrinter& printer, const Job& job, const PagePainter& paint);
};
