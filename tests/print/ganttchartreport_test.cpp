/*
 * Tests GanttChartReport::build by exporting its prepared pages to PDF and reading them back as
 * text. project() builds a synthetic schedule. The ChartPrintout fixture installs font
 * substitutions, exports into a temporary folder and splits pdftotext's output into pages at form
 * feeds. The tests cover how rows and days split into page bands, weekend columns, a month scale
 * on B5 portrait paper, refusal of margins that leave no room, and identical output after a save
 * and load round trip.
 */
#include "print/ganttchartreport.h"

#include "base/apperror.h"
#include "pdftools.h"
#include "print/fontsubstitutions.h"
#include "print/ganttchartdata.h"
#include "print/ganttsheet.h"
#include "print/pdfexporter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project of count tasks, each a week long, their starts spread from 1 April 2026 over twelve
// weeks: the last one ends on 30 June. Every fifth task links to the next.
GanttChartData project(int count)
{
    GanttChartData data;
    for (int i = 0; i < count; ++i) {
        SchedulerEvent event;
        event.id = i + 1;
        // Integer division spreads the start offsets from 0 to 84 days. With count 60, task i = 30
        // starts 30 * 84 / 59 = 42 days after 1 April. A single task avoids division by zero with
        // offset 0.
        event.start = DateTime::fromDate(2026, 4, 1).addDays(count > 1 ? i * 84 / (count - 1) : 0);
        event.finish = event.start.addDays(7);
        // Captions are padded to two digits (工程01 … 工程60), so a contains() check for one caption
        // never matches inside another, as 工程1 would inside 工程10.
        event.caption = QStringLiteral("工程%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // Completion values fall in the range 0 to 100.
        event.complete = (i * 7) % 101;
        event.labelColor = 0x0080FF;
        // Event ids are i + 1, so id i + 2 is the next task. The last task gets no link, even when
        // its index is a multiple of five.
        if (i % 5 == 0 && i + 1 < count)
            event.links = {{TaskLink::Kind::FinishToStart, i + 2, -1}};
        data.events.append(event);
    }
    data.progressStyle = data.totalProgressLine = true;
    data.now = DateTime::fromDate(2026, 5, 15, 12);
    return data;
}

class ChartPrintout : public ::testing::Test
{
protected:
    // Substitutions are installed before any report is built, so the Japanese captions resolve to
    // the installed font that the first test expects to find embedded.
    ChartPrintout() { installFontSubstitutions(); }

    // The printout as a PDF file, and its pages' texts.
    QStringList exportPages(const PreparedReport& report)
    {
        // Every call writes the same file, replacing the previous export. Callers use the returned
        // texts before exporting again.
        path = dir.filePath("chart.pdf");
        EXPECT_TRUE(PdfExporter::exportReport(report, {}, path));
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the
        // last page, which is dropped next.
        QStringList pages = PdfTools::text(path).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QTemporaryDir dir;
    QString path;
    const QDate printed{2026, 12, 12};
};

TEST_F(ChartPrintout, SixtyTasksOverThreeMonthsOnLandscapeA4)
{
    const GanttChartData data = project(60);
    const PreparedReport report = GanttChartReport::build(data, QStringLiteral("倉庫の改修"), printed,
                                                          GanttChartReport::defaultPageSetup());
    // 190 mm of sheet height hold 28 rows of 6 mm under the header and the time scale; 217 mm
    // beside the task names hold 24 day columns of 8.75 mm. 60 rows and the 91 days from 1 April
    // to 30 June make 3 row bands by 4 column bands.
    const int rowBands = 3, columnBands = 4, rowsPerBand = 28;
    // The report must have 3 row bands times 4 column bands, which is 12 pages.
    ASSERT_EQ(report.pages.size(), rowBands * columnBands);

    const QStringList pages = exportPages(report);
    const auto info = PdfTools::info(path);
    EXPECT_EQ(info.value("Page size"), "842 x 595 pts (A4)");
    ASSERT_EQ(pages.size(), rowBands * columnBands);
    EXPECT_TRUE(PdfTools::fonts(path).contains("IPAPGothic")) << PdfTools::fonts(path).toStdString();
    for (int p = 0; p < pages.size(); ++p) {
        // Pages run row band by row band. For example, p = 5 gives row band 1 and column band 1,
        // so the page carries the label "2-2".
        const int rowBand = p / columnBands, columnBand = p % columnBands;
        SCOPED_TRACE(p);
        const QString& page = pages.at(p);
        EXPECT_TRUE(page.contains(QStringLiteral("プロジェクト名： 倉庫の改修"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("印刷日：2026/12/12")));
        EXPECT_TRUE(page.contains(QStringLiteral("%1-%2").arg(rowBand + 1).arg(columnBand + 1)));
        EXPECT_TRUE(page.contains(QStringLiteral("達成度")) && page.contains(QStringLiteral("タスク名")));
        EXPECT_TRUE(page.contains(QStringLiteral("日の週"))) << "the time scale on every page";
        for (int i = 0; i < data.events.size(); ++i) {
            // Task i appears only on the pages of row band i / 28, on every column band of that
            // row band. For example, task 30 appears on pages 4 to 7 only.
            const bool inBand = i / rowsPerBand == rowBand;
            EXPECT_EQ(page.contains(data.events.at(i).caption), inBand) << i;
        }
    }
    // The bars' own captions are text too: the first task's bar starts on the first page.
    EXPECT_GE(pages.at(0).count(QStringLiteral("工程01")), 2);
}

TEST_F(ChartPrintout, WorkDaysOnlyPrintsNoWeekendColumns)
{
    GanttChartData data = project(10);
    data.unitWidth = 40; // day captions with their weekday
    const struct
    {
        const char* name;
        bool workDaysOnly;
        bool weekends;
    } rows[] = {
        {"all days", false, true},
        {"work days only", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Monday to Friday are work days in both rows. Only workDaysOnly changes.
        data.workDays = 0x3E; // Monday to Friday
        data.workDaysOnly = row.workDaysOnly;
        const QString text = exportPages(GanttChartReport::build(data, QStringLiteral("P"), printed,
                                                                 GanttChartReport::defaultPageSetup()))
                                 .join(QString());
        // Monday and Friday captions appear in both cases. Saturday and Sunday captions appear
        // only when every day is printed.
        EXPECT_TRUE(text.contains(QStringLiteral("(月)")));
        EXPECT_TRUE(text.contains(QStringLiteral("(金)")));
        EXPECT_EQ(text.contains(QStringLiteral("(土)")), row.weekends);
        EXPECT_EQ(text.contains(QStringLiteral("(日)")), row.weekends);
    }
}

TEST_F(ChartPrintout, MonthScaleAndOtherPaper)
{
    GanttChartData data = project(60);
    data.majorUnit = ScaleUnit::Year;
    data.minorUnit = ScaleUnit::Month;
    ReportPageSetup b5 = GanttChartReport::defaultPageSetup();
    b5.paper = QPageSize::B5;
    b5.orientation = QPageLayout::Portrait;
    const PreparedReport report = GanttChartReport::build(data, QStringLiteral("P"), printed, b5);
    // 230 mm of height: 35 rows a band, so 2 bands; April to June fit beside the names.
    EXPECT_EQ(report.pages.size(), 2);
    // B5 portrait paper measures 176 by 250 mm.
    EXPECT_EQ(report.paperMm, QSizeF(176, 250));
    const QString text = exportPages(report).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("2026年")));
    EXPECT_TRUE(text.contains(QStringLiteral("6月")));
    // No column after June appears, because the month scale ends with the last task.
    EXPECT_FALSE(text.contains(QStringLiteral("7月")));
}

TEST_F(ChartPrintout, MarginsLeavingNoRoomAreRefused)
{
    ReportPageSetup setup = GanttChartReport::defaultPageSetup();
    // On the default landscape A4 sheet, 100 + 95 mm of top and bottom margin leave 15 mm of the
    // 210 mm height. The second case's 120 + 110 mm leave 67 mm of the 297 mm width. build must
    // throw AppError in both cases.
    setup.marginsMm = QMarginsF(10, 100, 10, 95);
    EXPECT_THROW(GanttChartReport::build(project(3), QStringLiteral("P"), printed, setup), AppError);
    setup.marginsMm = QMarginsF(120, 10, 110, 10);
    EXPECT_THROW(GanttChartReport::build(project(3), QStringLiteral("P"), printed, setup), AppError);
}

TEST_F(ChartPrintout, SavedAndOpenedAgainPrintsTheSame)
{
    const PreparedReport report = GanttChartReport::build(project(30), QStringLiteral("倉庫"), printed,
                                                          GanttChartReport::defaultPageSetup());
    // The report goes through a .tvr file. The reloaded chart sheet must carry the same events and
    // export to the same page texts.
    const QString saved = dir.filePath("chart.tvr");
    report.save(saved);
    const PreparedReport opened = PreparedReport::load(saved);
    ASSERT_EQ(opened.pages.size(), report.pages.size());
    ASSERT_EQ(opened.pages.at(0).charts.size(), 1);
    ASSERT_TRUE(opened.pages.at(0).charts.at(0).sheet);
    EXPECT_EQ(opened.pages.at(0).charts.at(0).sheet->data().events,
              report.pages.at(0).charts.at(0).sheet->data().events);
    EXPECT_EQ(exportPages(opened), exportPages(report));
}

} // namespace
