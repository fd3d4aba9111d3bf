#pragma once

#include "print/pdfexportsettings.h"

#include <functional>

class PreparedReport;
class QString;

// Writes a prepared report as a PDF file: QPdfWriter draws the pages (text stays text, with the
// fonts embedded, so it can be searched and copied), then libqpdf sets the document
// information, the viewer preferences and, with a password, the encryption. The file appears
// only when complete: it is written under a temporary name and renamed into place.
class PdfExporter
{
public:
    // Called after each page is drawn with the number of pages done and the page count.
    using Progress = std::function<void(int done, int total)>;

    // Throws AppError when the file cannot be written.
    static void exportReport(const PreparedReport& report, const PdfExportSettings& settings,
                             const QString& path, const Progress& progress = {});
};
