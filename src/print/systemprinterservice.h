#pragma once

#include "print/printerservice.h"

#include <functional>

// The system's printers (CUPS on Linux), through QPrinter and QPrinterInfo.
//
// With no printer installed, a QPrinter quietly becomes a PDF writer with no file and painting
// on it fails without a word; so the printer list is checked first and an empty one is the
// clear error "プリンタがインストールされていません".
class SystemPrinterService : public PrinterService
{
public:
    using NameLister = std::function<QStringList()>;

    // names lists the installed printers; QPrinterInfo's list unless given.
    explicit SystemPrinterService(NameLister names = {});

    QStringList availablePrinterNames() const override;
    QString defaultPrinterName() const override;
    void print(const Job& job, const PagePainter& paint) override;

private:
    NameLister m_names;
};
