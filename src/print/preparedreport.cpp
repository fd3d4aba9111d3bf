/*
 * Writes and reads a PreparedReport in a QDataStream file format. A file holds a tag, the format
 * version and the paper size, then each page's objects, scale and chart pieces, and finally, once,
 * the Gantt chart data shared by all pieces. Loading reverses this and checks the stream status as
 * it goes. It rejects bad scales, trailing bytes and pieces outside the rebuilt sheet, and only
 * then attaches the one GanttSheet to every piece. Version 1 files, whose pages hold only objects,
 * still load.
 */
#include "print/preparedreport.h"

#include "base/apperror.h"
#include "print/ganttsheet.h"

#include <QDataStream>
#include <QFile>
#include <QPageSize>
#include <QSaveFile>

namespace {
// This tag starts every file; load rejects any file whose first value differs.
constexpr quint32 Magic = 0x54564d52; // "TVMR"

QDataStream& operator<<(QDataStream& out, const ReportObject& o)
{
    // Integers go out as fixed-width types, so the layout does not depend on the platform's int.
    // The read operator below must take the fields in exactly this order.
    return out << o.name << o.rectMm << o.text << o.fontFamily << qint32(o.fontPixels) << o.bold
               << quint32(o.alignment.toInt()) << qint32(o.frame) << o.fill << o.growsWithText
               << o.fitsWidthToText << o.thousandsFormat;
}

QDataStream& operator>>(QDataStream& in, ReportObject& o)
{
    qint32 pixels = 0, frame = 0;
    quint32 alignment = 0;
    in >> o.name >> o.rectMm >> o.text >> o.fontFamily >> pixels >> o.bold >> alignment >> frame >> o.fill >>
        o.growsWithText >> o.fitsWidthToText >> o.thousandsFormat;
    o.fontPixels = pixels;
    o.alignment = Qt::Alignment::fromInt(int(alignment));
    o.frame = frame;
    return in;
}

QDataStream& operator<<(QDataStream& out, const ChartPiece& p)
{
    return out << p.rectMm << qint32(p.firstRow) << qint32(p.rowCount) << p.firstColumn << p.columnCount;
}

QDataStream& operator>>(QDataStream& in, ChartPiece& p)
{
    qint32 firstRow = 0, rowCount = 0;
    in >> p.rectMm >> firstRow >> rowCount >> p.firstColumn >> p.columnCount;
    p.firstRow = firstRow;
    p.rowCount = rowCount;
    return in;
}

// The pieces of one printout share one sheet; it is written once, after the pages.
std::shared_ptr<const GanttSheet> sheetOf(const QList<PreparedPage>& pages)
{
    for (const PreparedPage& page : pages) {
        for (const ChartPiece& piece : page.charts) {
            if (piece.sheet)
                return piece.sheet;
        }
    }
    return nullptr;
}

bool fitsSheet(const ChartPiece& piece, const GanttSheet* sheet)
{
    // The sum is widened to 64 bits, so a huge firstRow cannot overflow. With a sheet of 10 rows,
    // firstRow 8 with rowCount 2 fits (10 <= 10), but rowCount 3 does not (11 > 10). A null sheet
    // rejects every piece.
    return sheet && piece.firstRow >= 0 && piece.rowCount >= 0 &&
           piece.firstRow + qint64(piece.rowCount) <= sheet->rowCount() && piece.columnCount > 0 &&
           piece.columnCount <= 100000 && piece.firstColumn >= sheet->firstColumn() &&
           piece.firstColumn <= sheet->lastColumn();
}

QString notAReport(const QString& path)
{
    return QStringLiteral("'%1' は準備済みレポートのファイルではありません").arg(path);
}
} // namespace

QPageLayout PreparedReport::pageLayout() const
{
    // A 297 x 210 mm paper is landscape. Its size is turned to 210 x 297 for QPageSize, whose
    // fuzzy match can then give it a standard name, and the orientation turns it back.
    const bool landscape = paperMm.width() > paperMm.height();
    const QPageSize upright(landscape ? paperMm.transposed() : paperMm, QPageSize::Millimeter, QString(),
                            QPageSize::FuzzyMatch);
    return QPageLayout(upright, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void PreparedReport::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("'%1' に書き込めません").arg(path));
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << FormatVersion << paperMm << qint32(pages.size());
    for (const PreparedPage& page : pages) {
        out << qint32(page.objects.size());
        for (const ReportObject& object : page.objects)
            out << object;
        out << page.scale << qint32(page.charts.size());
        for (const ChartPiece& piece : page.charts)
            out << piece;
    }
    // The first sheet found stands for all the pieces. The bool tells load whether chart data
    // follows.
    const std::shared_ptr<const GanttSheet> sheet = sheetOf(pages);
    out << bool(sheet);
    if (sheet)
        out << sheet->data();
    // On failure the QSaveFile is not committed, so an existing file at path stays as it was.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw AppError(QStringLiteral("'%1' に書き込めません").arg(path));
}

PreparedReport PreparedReport::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("'%1' を開けません").arg(path));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != Magic)
        throw AppError(notAReport(path));
    // Older versions load, but a later version is refused before its contents are read.
    if (version > FormatVersion)
        throw AppError(QStringLiteral("'%1' はこのバージョンでは読めない新しい形式です").arg(path));
    PreparedReport report;
    qint32 count = 0;
    in >> report.paperMm >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PreparedPage page;
        qint32 objects = 0;
        in >> objects;
        for (qint32 j = 0; j < objects && in.status() == QDataStream::Ok; ++j) {
            ReportObject object;
            in >> object;
            page.objects.append(object);
        }
        if (version >= 2) {
            qint32 pieces = 0;
            in >> page.scale >> pieces;
            // A scale outside (0.01, 1] marks the stream corrupt. That stops the loops and fails
            // the check after them.
            if (!(page.scale > 0.01 && page.scale <= 1.0))
                in.setStatus(QDataStream::ReadCorruptData);
            for (qint32 j = 0; j < pieces && in.status() == QDataStream::Ok; ++j) {
                ChartPiece piece;
                in >> piece;
                page.charts.append(piece);
            }
        }
        report.pages.append(page);
    }
    bool hasSheet = false;
    // Version 1 files carry no sheet flag, so hasSheet stays false and no sheet is built.
    if (version >= 2)
        in >> hasSheet;
    std::shared_ptr<const GanttSheet> sheet;
    if (hasSheet && in.status() == QDataStream::Ok) {
        GanttChartData data;
        in >> data;
        if (in.status() == QDataStream::Ok)
            sheet = std::make_shared<const GanttSheet>(std::move(data));
    }
    // A negative page count skips the loop and is caught here. Bytes left after the sheet also
    // reject the file.
    if (in.status() != QDataStream::Ok || count < 0 || !in.atEnd())
        throw AppError(notAReport(path));
    for (PreparedPage& page : report.pages) {
        for (ChartPiece& piece : page.charts) {
            if (!fitsSheet(piece, sheet.get()))
                throw AppError(notAReport(path));
            piece.sheet = sheet;
        }
    }
    return report;
}
