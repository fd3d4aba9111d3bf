#pragma once

#include <QImage>
#include <QMap>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Poppler's command-line tools, for checking what a PDF file really holds.
namespace PdfTools {
// The text of the file (pdftotext -layout off, UTF-8); password opens an encrypted file.
QString text(const QString& file, const QString& password = {});
// pdfinfo's "Key: value" lines as a map.
QMap<QString, QString> info(const QString& file, const QString& password = {});
// A word of a page and its box in points from the page's top-left corner (pdftotext -bbox).
struct Word
{
    int page = 0; // 0-based
    QString text;
    QRectF box;
    QSizeF pageSize;
};
QList<Word> words(const QString& file);
// pdffonts' list of the fonts the file uses.
QString fonts(const QString& file);
// The first page rendered as a greyscale image at dpi (pdftoppm).
QString renderFirstPage(const QString& file, int dpi);
// The bounding box of the dark pixels (grey below 128) of a page image.
QRect darkArea(const QImage& image);
} // namespace PdfTools
