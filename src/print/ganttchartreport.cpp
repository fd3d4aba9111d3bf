/*
 * Lays out a printed Gantt chart as prepared pages. build() works out from the paper, the margins,
 * the time scale's height and the column width how many rows and columns fit one page, then emits
 * one page per pair of row band and column band, row bands outermost. Each page gets text objects
 * for its header and its task-name cells, plus one ChartPiece naming its band of rows and columns.
 * All pieces share one GanttSheet, which paints the chart part when the page is drawn.
 */
#include "print/ganttchartreport.h"

#include "base/apperror.h"
#include "print/ganttsheet.h"
#include "scheduler/ganttviewstate.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The same family GanttSheet's chart font asks for, so names and bars print in one face.
const QString Font = QStringLiteral("ＭＳ Ｐゴシック");
const QColor HeadingFill(230, 230, 230);
// Rounding of millimetres must not lose a row or a column that fits exactly.
constexpr double Slack = 1e-6;

// An unframed text object; vertical centring is always added to the horizontal alignment given.
ReportObject text(const QString& name, const QRectF& rectMm, const QString& value, int pixels,
                  Qt::Alignment alignment)
{
    ReportObject object;
    object.name = name;
    object.rectMm = rectMm;
    object.text = value;
    object.fontFamily = Font;
    object.fontPixels = pixels;
    object.alignment = alignment | Qt::AlignVCenter;
    return object;
}

// A framed 12-pixel text object, used both for the two headings and for each row's task cells.
ReportObject cell(const QString& name, const QRectF& rectMm, const QString& value, Qt::Alignment alignment)
{
    ReportObject object = text(name, rectMm, value, 12, alignment);
    object.frame = ReportObject::FrameAll;
    return object;
}
} // namespace

ReportPageSetup GanttChartReport::defaultPageSetup()
{
    ReportPageSetup setup;
    setup.paper = QPageSize::A4;
    setup.orientation = QPageLayout::Landscape;
    setup.marginsMm = QMarginsF(10, 10, 10, 10);
    return setup;
}

PreparedReport GanttChartReport::build(const GanttChartData& data, const QString& projectName,
                                       const QDate& printDate, const ReportPageSetup& setup)
{
    const auto sheet = std::make_shared<const GanttSheet>(data);
    const QSizeF paper = setup.paperMm();
    const QMarginsF margins = setup.marginsMm;
    const double left = margins.left();
    const double top = margins.top();
    // The printable area inside the margins; everything below is placed from left and top.
    const double width = paper.width() - margins.left() - margins.right();
    const double height = paper.height() - margins.top() - margins.bottom();

    // The task-name strip repeated at the left of every page: 12 + 48 = 60 mm.
    const double namesMm = CompleteMm + CaptionMm;
    const double scaleMm = sheet->headerHeight() * MmPerPixel;
    const double rowMm = GanttSheet::RowHeight * MmPerPixel;
    const double columnMm = sheet->data().unitWidth * MmPerPixel;
    // With the default setup (landscape A4, 297 mm wide, 10 mm margins) and 35-pixel columns: (277
    // − 60) / 8.75 = 24.8, so 24 columns per page. Slack keeps a quotient that should be exactly
    // whole, but comes out a hair below it, from flooring one short.
    const int rowsPerPage = int(std::floor((height - HeaderMm - scaleMm) / rowMm + Slack));
    const qint64 columnsPerPage = qint64(std::floor((width - namesMm) / columnMm + Slack));
    // Checked before any page is built, so a failing setup yields no partial report.
    if (rowsPerPage < 1 || columnsPerPage < 1)
        throw AppError(QStringLiteral("余白が大きすぎるため、ガントチャートを印刷できません。"
                                      "用紙を大きくするか余白を小さくしてください"));

    const int rows = sheet->rowCount();
    const qint64 columns = sheet->lastColumn() - sheet->firstColumn() + 1;
    // At least one row band, so a chart without tasks still prints its time scale; that band then
    // has a rowCount of 0. Example: 45 rows at 20 per page give (45 + 19) / 20 = 3 bands.
    const int rowBands = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
    // No max(1, …) is needed here: GanttSheet keeps lastColumn at or after firstColumn, so columns
    // is at least 1.
    const int columnBands = int((columns + columnsPerPage - 1) / columnsPerPage);
    const QString printed = QStringLiteral("印刷日：") + printDate.toString(QStringLiteral("yyyy/MM/dd"));
    const double bodyTop = top + HeaderMm;

    PreparedReport report;
    report.paperMm = paper;
    for (int rowBand = 0; rowBand < rowBands; ++rowBand) {
        const int firstRow = rowBand * rowsPerPage;
        // The last band takes the remainder: 45 rows at 20 per page give 20, 20 and 5.
        const int rowCount = std::min(rowsPerPage, rows - firstRow);
        for (int columnBand = 0; columnBand < columnBands; ++columnBand) {
            const qint64 firstColumn = sheet->firstColumn() + columnBand * columnsPerPage;
            // The last column band is likewise cut to the columns left, so its piece is narrower
            // than the page.
            const qint64 columnCount = std::min(columnsPerPage, sheet->lastColumn() - firstColumn + 1);
            PreparedPage page;
            page.objects.append(text(QStringLiteral("ProjectName"), {left, top, width - 70, 6},
                                     QStringLiteral("プロジェクト名： ") + projectName, 16, Qt::AlignLeft));
            page.objects.last().bold = true;
            page.objects.append(text(QStringLiteral("PrintDate"), {left + width - 70, top, 48, 6}, printed,
                                     12, Qt::AlignRight));
            // Both numbers are 1-based: the second row band's third column band reads "2-3".
            page.objects.append(text(QStringLiteral("PageNumber"), {left + width - 20, top, 20, 6},
                                     QStringLiteral("%1-%2").arg(rowBand + 1).arg(columnBand + 1), 12,
                                     Qt::AlignRight));

            page.objects.append(cell(QStringLiteral("CompleteHeading"), {left, bodyTop, CompleteMm, scaleMm},
                                     QStringLiteral("達成度"), Qt::AlignHCenter));
            page.objects.append(cell(QStringLiteral("CaptionHeading"),
                                     {left + CompleteMm, bodyTop, CaptionMm, scaleMm},
                                     QStringLiteral("タスク名"), Qt::AlignLeft));
            // The two headings just appended, CompleteHeading at size − 2; they are as tall as the
            // time scale so they line up with it.
            page.objects[page.objects.size() - 2].fill = HeadingFill;
            page.objects.last().fill = HeadingFill;
            for (int i = 0; i < rowCount; ++i) {
                const SchedulerEvent& event = sheet->rows().eventAtRow(firstRow + i);
                // Rows start below the time scale, where the piece's rows are painted too.
                const double y = bodyTop + scaleMm + i * rowMm;
                page.objects.append(cell(QStringLiteral("Complete"), {left, y, CompleteMm, rowMm},
                                         QString::number(event.complete), Qt::AlignRight));
                page.objects.append(cell(QStringLiteral("Caption"), {left + CompleteMm, y, CaptionMm, rowMm},
                                         event.caption, Qt::AlignLeft));
            }

            ChartPiece piece;
            // The piece is exactly columnCount columns wide and the scale plus rowCount rows high,
            // the same pixel sizes GanttSheet::paint exposes, times MmPerPixel.
            piece.rectMm =
                QRectF(left + namesMm, bodyTop, columnCount * columnMm, scaleMm + rowCount * rowMm);
            piece.firstRow = firstRow;
            piece.rowCount = rowCount;
            piece.firstColumn = firstColumn;
            piece.columnCount = columnCount;
            // Shared ownership keeps the sheet alive with the pages after build() returns.
            piece.sheet = sheet;
            page.charts.append(piece);
            report.pages.append(page);
        }
    }
    return report;
}
