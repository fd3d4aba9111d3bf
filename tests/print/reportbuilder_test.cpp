/*
 * Tests ReportBuilder on the task table template over in-memory task and project sources. The
 * print date is fixed at 2026/12/12 so that the texts stay the same on every run. build connects
 * both sources to the template's links. The helper find collects the objects of one name over all
 * pages with their page index, so tests can check texts, positions in millimetres from the paper's
 * top-left corner, page breaks, and that the sources' current rows are kept. The layout numbers
 * used throughout are a 20 mm left margin, a 10 mm top margin, 10 mm rows starting at 23 mm on
 * page 1, and a page footer at 282 mm.
 */
#include "print/reportbuilder.h"

#include "base/apperror.h"
#include "memoryreportsource.h"
#include "print/fontsubstitutions.h"
#include "print/reportunits.h"
#include "print/tasktablereport.h"

#include <gtest/gtest.h>

namespace {

QVariantMap task(const QString& start, const QString& lastDay, int days, const QString& caption,
                 int complete = 0, const QString& message = {})
{
    // Every task has the same location and, unless a test sets one, an empty message, so only
    // tests that set Message get a remark.
    return {{"Start", start},     {"CalcFinish", lastDay},         {"CalcNissuu", days}, {"Caption", caption},
            {"Location", "本社"}, {"TaskCompleteField", complete}, {"Message", message}};
}

// The task table report over in-memory tasks of one project, printed on 2026/12/12.
class TaskReport : public ::testing::Test
{
protected:
    // Installed once for the suite, before any report is built and its text measured.
    static void SetUpTestSuite() { installFontSubstitutions(); }

    PreparedReport build()
    {
        ReportBuilder builder(taskTableReport());
        builder.setDataLink(TaskTableLinks::Tasks, &tasks);
        builder.setDataLink(TaskTableLinks::Project, &project);
        // A fixed date keeps the print date text, and so its measured width, the same on every
        // run.
        builder.setPrintDate(QDate(2026, 12, 12));
        return builder.build();
    }

    void addPlainTasks(int count)
    {
        for (int i = 0; i < count; ++i)
            tasks.rows.append(task("2026/04/01", "2026/04/02", 2, QStringLiteral("作業%1").arg(i + 1)));
    }

    // The objects of that name over all pages, as (page, object) pairs.
    static QList<std::pair<int, ReportObject>> find(const PreparedReport& report, const QString& name)
    {
        // Pairs keep page order and each page's object order, so the i-th pair of a row object
        // belongs to the i-th task.
        QList<std::pair<int, ReportObject>> found;
        for (int p = 0; p < report.pages.size(); ++p) {
            for (const ReportObject& o : report.pages.at(p).objects) {
                if (o.name == name)
                    found.append({p, o});
            }
        }
        return found;
    }

    MemoryReportSource tasks;
    MemoryReportSource project{{{{"ProjectName", "新社屋の建設"}}}};
};

TEST_F(TaskReport, TextsOfTheExamples)
{
    tasks.rows = {task("2026/04/01", "2026/04/01", 1, "地鎮祭", 50),
                  task("2026/04/02", "2026/06/30", 1000, "基礎"),
                  task("2026/07/01", "2026/09/30", 233, "躯体", 100)};
    const PreparedReport report = build();
    ASSERT_EQ(report.pages.size(), 1);
    // index picks the occurrence, so 1 is the second task's row.
    auto textOf = [&](const char* name, int index = 0) { return find(report, name).at(index).second.text; };
    EXPECT_EQ(textOf("frxDBDataset2ProjectName"), "プロジェクト名： 新社屋の建設");
    EXPECT_EQ(textOf("SysMemo1"), "印刷日：2026/12/12");
    EXPECT_EQ(textOf("frxDBDataset1Start"), "2026/04/01")
        << "a one-day task shows its start under both dates";
    EXPECT_EQ(textOf("frxDBDataset1Finish"), "2026/04/01");
    EXPECT_EQ(textOf("frxDBDataset1State"), "50%");
    EXPECT_EQ(textOf("frxDBDataset1State", 1), "0%");
    // The dates of the second task span fewer days than 1000, and the report prints CalcNissuu as
    // the source gives it.
    EXPECT_EQ(textOf("frxDBDataset1CalcNissuu", 1), "1000");
    EXPECT_EQ(textOf("frxDBDataset1Caption", 2), "躯体");
    EXPECT_EQ(textOf("frxDBDataset1Location"), "本社");
    EXPECT_EQ(textOf("SysMemo3"), "日数合計");
    // The days sum to 1 + 1000 + 233 = 1234, printed with a thousands separator.
    EXPECT_EQ(textOf("SysMemo2"), "1,234");
    EXPECT_EQ(textOf("Memo1"), "1");
}

TEST_F(TaskReport, BandsAndObjectsOnTheFirstPage)
{
    addPlainTasks(2);
    const PreparedReport report = build();
    ASSERT_EQ(report.pages.size(), 1);
    EXPECT_EQ(report.paperMm, QSizeF(210, 297));
    // Paper coordinates: the 20 mm left and 10 mm top margins come first.
    const struct
    {
        const char* name;
        int index;
        QRectF mm;
    } rows[] = {
        {"frxDBDataset2ProjectName", 0, {57, 10, 106, 5}},
        {"Memo2", 0, {20, 18, 20, 5}},
        {"Memo7", 0, {189, 18, 11, 5}},
        {"frxDBDataset1Start", 0, {20, 23, 20, 5}},
        {"frxDBDataset1State", 0, {189, 23, 11, 5}},
        {"frxDBDataset1Start", 1, {20, 33, 20, 5}},
        {"SysMemo3", 0, {40, 43, 20, 5}},
        {"SysMemo2", 0, {60, 43, 10, 5}},
        {"Memo1", 0, {180, 282, 20, 5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QRectF r = find(report, row.name).at(row.index).second.rectMm;
        EXPECT_NEAR(r.left(), row.mm.left(), 1e-9);
        EXPECT_NEAR(r.top(), row.mm.top(), 1e-9);
        EXPECT_NEAR(r.width(), row.mm.width(), 1e-9);
        EXPECT_NEAR(r.height(), row.mm.height(), 1e-9);
        // fromMm converts at 3.77953 units per millimetre, so a top of 23 mm gives about 86.93.
        EXPECT_NEAR(ReportUnits::fromMm(r.top()), row.mm.top() * 3.77953, 1e-9);
    }
    // The print date keeps the band's right edge and fits its width to the text.
    const ReportObject date = find(report, "SysMemo1").at(0).second;
    // The 210 mm sheet less a 10 mm right margin gives 200.
    EXPECT_NEAR(date.rectMm.right(), 200, 1e-9);
    EXPECT_NEAR(date.rectMm.top(), 13, 1e-9);
    EXPECT_NEAR(date.rectMm.width(), ReportBuilder::textWidthMm(date, "印刷日：2026/12/12"), 1e-9);
}

TEST_F(TaskReport, RowsBreakToTheNextPageWithHeaderOnceAndFooterAfterTheLastRow)
{
    // Page 1 holds rows from 23 mm down to the page footer at 282 mm: 25 rows of 10 mm.
    const struct
    {
        const char* name;
        int tasks;
        int pages;
        int rowsOnFirstPage;
        double footerTop;
        int footerPage;
    } rows[] = {
        {"rows fill the first page exactly", 25, 1, 25, 273, 0},
        {"one row more opens page 2", 26, 2, 25, 20, 1},
        {"thirty rows", 30, 2, 25, 60, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tasks.rows.clear();
        addPlainTasks(row.tasks);
        const PreparedReport report = build();
        ASSERT_EQ(report.pages.size(), row.pages);
        const auto starts = find(report, "frxDBDataset1Start");
        ASSERT_EQ(starts.size(), row.tasks);
        EXPECT_EQ(std::count_if(starts.begin(), starts.end(), [](const auto& s) { return s.first == 0; }),
                  row.rowsOnFirstPage);
        if (row.tasks > row.rowsOnFirstPage) {
            // The row at index rowsOnFirstPage is the first row on page 2.
            EXPECT_NEAR(starts.at(row.rowsOnFirstPage).second.rectMm.top(), 10, 1e-9)
                << "page 2 starts at the margin";
        }
        EXPECT_EQ(find(report, "Memo2").size(), 1) << "the header is printed once";
        EXPECT_EQ(find(report, "frxDBDataset2ProjectName").size(), 1);
        const auto footer = find(report, "SysMemo2");
        ASSERT_EQ(footer.size(), 1);
        EXPECT_EQ(footer.at(0).first, row.footerPage);
        EXPECT_NEAR(footer.at(0).second.rectMm.top(), row.footerTop, 1e-9);
        const auto pageNumbers = find(report, "Memo1");
        ASSERT_EQ(pageNumbers.size(), row.pages);
        for (int p = 0; p < row.pages; ++p) {
            EXPECT_EQ(pageNumbers.at(p).first, p);
            EXPECT_EQ(pageNumbers.at(p).second.text, QString::number(p + 1));
            // The page number sits at 282 mm on every page, whatever the number of rows.
            EXPECT_NEAR(pageNumbers.at(p).second.rectMm.top(), 282, 1e-9);
        }
    }
}

TEST_F(TaskReport, FooterThatNoLongerFitsGoesToTheNextPage)
{
    // 25 rows end at 273 mm; a 5 mm footer still fits above 282 mm. A remark that makes one
    // row taller by more than 4 mm pushes the footer to page 2.
    addPlainTasks(25);
    // Sixty wide characters wrap to enough lines to grow the fourth row past its 10 mm.
    tasks.rows[3]["Message"] = QString(60, QChar(u'長'));
    const PreparedReport report = build();
    ASSERT_EQ(report.pages.size(), 2);
    EXPECT_EQ(find(report, "SysMemo2").at(0).first, 1);
    // Moved to page 2, the footer starts at the top margin.
    EXPECT_NEAR(find(report, "SysMemo2").at(0).second.rectMm.top(), 10, 1e-9);
}

TEST_F(TaskReport, LongRemarkWrapsAndMakesItsRowTaller)
{
    addPlainTasks(3);
    const QString remark = QString(200, QChar(u'備'));
    tasks.rows[1]["Message"] = remark;
    tasks.rows[2]["Message"] = "短い";
    const PreparedReport report = build();
    const auto messages = find(report, "frxDBDataset1Message");
    const auto starts = find(report, "frxDBDataset1Start");
    const ReportObject grown = messages.at(1).second;
    // 13 report units, about 3.44 mm, are taken as the height of one line.
    const double lineMm = ReportUnits::toMm(13);
    EXPECT_GT(grown.rectMm.height(), 4 * lineMm) << "200 characters take several lines of 85 mm";
    // wrappedHeightMm measures the remark wrapped at 85 mm, the width the builder must use.
    EXPECT_NEAR(grown.rectMm.height(), ReportBuilder::wrappedHeightMm(grown, remark, 85), 1e-9);
    // The remark starts 5 mm into its row, below the line of the row's other fields.
    EXPECT_NEAR(grown.rectMm.top(), starts.at(1).second.rectMm.top() + 5, 1e-9);
    EXPECT_NEAR(starts.at(2).second.rectMm.top(), grown.rectMm.bottom(), 1e-9)
        << "the next row follows the remark";
    EXPECT_NEAR(starts.at(1).second.rectMm.top(), starts.at(0).second.rectMm.top() + 10, 1e-9)
        << "a row without a remark keeps its 10 mm";
    EXPECT_NEAR(find(report, "SysMemo2").at(0).second.rectMm.top(), starts.at(2).second.rectMm.top() + 10,
                1e-9)
        << "a one-line remark fits in the row's 10 mm";

    // A remark taller than the space left starts a new page with its row.
    tasks.rows.clear();
    // The first 23 rows end at 253 mm, leaving 29 mm before the footer at 282 mm; the 24th row
    // with the long remark needs more, so it moves whole to page 2.
    addPlainTasks(24);
    tasks.rows[23]["Message"] = remark;
    const PreparedReport broken = build();
    ASSERT_EQ(broken.pages.size(), 2);
    const auto brokenStarts = find(broken, "frxDBDataset1Start");
    EXPECT_EQ(brokenStarts.at(23).first, 1);
    EXPECT_NEAR(brokenStarts.at(23).second.rectMm.top(), 10, 1e-9);
}

TEST_F(TaskReport, ProjectWithoutTasksPrintsTitleAndPageNumberOnly)
{
    const PreparedReport report = build();
    ASSERT_EQ(report.pages.size(), 1);
    QStringList names;
    for (const ReportObject& o : report.pages.at(0).objects)
        names.append(o.name);
    // With no rows, neither the column header nor the day-total footer is printed.
    EXPECT_EQ(names, QStringList({"frxDBDataset2ProjectName", "SysMemo1", "Memo1"}));
}

TEST_F(TaskReport, BuildingLeavesTheCurrentRowsAsTheyWere)
{
    addPlainTasks(4);
    tasks.current = 2;
    // A second project row that is not current must not be used or made current by the build.
    project.rows.append({{"ProjectName", "別のプロジェクト"}});
    project.current = 0;
    build();
    EXPECT_EQ(tasks.current, 2);
    EXPECT_EQ(project.current, 0);
}

TEST_F(TaskReport, UnknownExpressionIsAnErrorAndStillRestoresTheRow)
{
    addPlainTasks(2);
    tasks.current = 1;
    ReportTemplate t = taskTableReport();
    // The first object of the template's third band now also names an unknown expression, and the
    // build must throw with that name in its message.
    t.bands[2].objects[0].text = "[frxDBDataset1.\"Start\"] [NOSUCH]";
    ReportBuilder builder(t);
    builder.setDataLink(TaskTableLinks::Tasks, &tasks);
    builder.setDataLink(TaskTableLinks::Project, &project);
    try {
        builder.build();
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("NOSUCH")) << e.what();
    }
    // The row is restored even though build threw.
    EXPECT_EQ(tasks.current, 1);
}

} // namespace
