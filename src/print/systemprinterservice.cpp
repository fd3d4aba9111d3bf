/*
 * Checks the installed printers before any QPrinter is made, then prints on the system's default
 * printer; each failure becomes an AppError with a message.
 */
#include "print/systemprinterservice.h"

#include "base/apperror.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

SystemPrinterService::SystemPrinterService(NameLister names) : m_names(std::move(names))
{
    // An empty lister, which is the default argument, falls back to QPrinterInfo's list; tests can
    // pass their own.
    if (!m_names)
        m_names = [] { return QPrinterInfo::availablePrinterNames(); };
}

QStringList SystemPrinterService::availablePrinterNames() const
{
    return m_names();
}

QString SystemPrinterService::defaultPrinterName() const
{
    // With no printer listed, no default name is returned even if the system still reports one.
    if (availablePrinterNames().isEmpty())
        return {};
    return QPrinterInfo::defaultPrinterName();
}

void SystemPrinterService::print(const Job& job, const PagePainter& paint)
{
    const QStringList names = availablePrinterNames();
    if (names.isEmpty())
        throw AppError(QStringLiteral("プリンタがインストールされていません"));
    const QString name = QPrinterInfo::defaultPrinterName();
    // The default printer must also appear in the list.
    if (name.isEmpty() || !names.contains(name))
        throw AppError(QStringLiteral("通常使うプリンタが設定されていません"));
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    // A non-native format means the output would go to a PDF writer instead of the printer.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        throw AppError(QStringLiteral("プリンタ '%1' を使えません").arg(name));
    printOn(printer, job, paint);
}
