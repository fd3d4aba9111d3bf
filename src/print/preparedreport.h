#pragma once

#include "print/preparedpage.h"

#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

// A report after building: pages ready to paint. It is what the preview shows, prints and
// exports, and what "save" writes and "open" reads back in the program's own file format.
class PreparedReport
{
public:
    QSizeF paperMm;
    QList<PreparedPage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
    // The paper as a printer or a PDF writer takes it: the paper size named upright, turned by
    // the orientation (a sheet wider than high is landscape), no margins (the pages carry
    // their own).
    QPageLayout pageLayout() const;

    // Writes the report to a file (a temporary file renamed into place); throws AppError.
    void save(const QString& path) const;
    // Reads a file written by save(); throws AppError for a file that is not one, or of a
    // later format version.
    static PreparedReport load(const QString& path);

    // The file format version that save() writes.
    // Version 2 added the pages' scale and chart pieces.
    static constexpr quint32 FormatVersion = 2;
};
