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
    // Called after each page is drawn with the number of pages done and the page count;
    // returns false to stop the export.
    using Progress = std::function<bool(int done, int total)>;

    // Returns false when the progress stopped it: then no file is written or touched. Throws
    // AppError when the file cannot be written.
    static bool exportReport(const PreparedReport& report, const PdfExportSettings& settings,
                             const QString& path, const Progress& progress = {});
};
