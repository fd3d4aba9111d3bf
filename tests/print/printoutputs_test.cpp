/*
 * Tests PrintOutputs::standard over three in-memory tasks and one project, with the printer
 * service swapped for one that writes each print job to a PDF file in a temporary directory. The
 * report and chart outputs open a modal ReportPreview and do not return until it closes. So each
 * test first queues work on a zero-delay timer, then calls the output, whose modal loop runs that
 * work on the active modal widget and accepts it. Exported or printed PDFs are checked with the
 * PdfTools helpers for page size, text and word positions in points.
 */
#include "print/printoutputs.h"

#include "base/apperror.h"
#include "base/prompter.h"
#include "memoryreportsource.h"
#include "pdffileprinterservice.h"
#include "pdftools.h"
#include "print/ganttchartdata.h"
#include "print/ganttchartreport.h"
#include "print/pdfexportdialog.h"
#include "print/reportpagesetupdialog.h"
#include "print/reportpreview.h"
#include "ui/tformwhichprint.h"
#include "support/scriptedprompter.h"
#include "ui/treturncheckbox.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The program's two outputs over in-memory tables, with a printer writing PDF files.
class StandardOutputs : public ::testing::Test
{
protected:
    StandardOutputs()
    {
        // Every test prints through this service; the destructor resets it to nullptr so the
        // pointer does not outlive the fixture that owns it.
        PrinterService::setInstance(&printers);
        for (int i = 0; i < 3; ++i) {
            tasks.rows.append({{"Start", "2026/05/01"},
                               {"CalcFinish", "2026/05/10"},
                               {"CalcNissuu", 10},
                               {"Caption", QStringLiteral("工程%1").arg(i + 1)},
                               {"TaskCompleteField", 20}});
        }
        // The second task is current, so tests can check that printing leaves the current row at
        // 1.
        tasks.current = 1;
        mainWindow.resize(640, 480);
        mainWindow.show();
    }
    ~StandardOutputs() override { PrinterService::setInstance(nullptr); }

    // Declared before printers because members are built in declaration order, and printers needs
    // dir.path().
    QTemporaryDir dir;
    PdfFilePrinterService printers{dir.path()};
    MemoryReportSource tasks;
    MemoryReportSource project{{{{"ProjectName", QStringLiteral("倉庫の改修")}}}};
    QWidget mainWindow;
    // Declared last, so the sources and the window it points to already exist when it is built.
    PrintOutputs outputs = PrintOutputs::standard(&tasks, &project, &mainWindow);
};

TEST_F(StandardOutputs, ReportOpensInItsModalPreviewBuiltFromTheCurrentData)
{
    bool shown = false;
    // printReport runs a modal loop, so these checks are queued to run inside it while the preview
    // is open.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = true;
        EXPECT_EQ(preview->parentWidget(), &mainWindow);
        EXPECT_TRUE(preview->windowState().testFlag(Qt::WindowMaximized));
        EXPECT_TRUE(preview->canSetUpPage());
        EXPECT_EQ(preview->find("倉庫の改修"), 1);
        EXPECT_EQ(preview->find("工程"), 3);
        // Three tasks of 10 days each sum to 30.
        EXPECT_EQ(preview->find("30"), 1) << "the day total";
        preview->accept();
    });
    outputs.printReport();
    // Stays false if no preview was the active modal widget when the timer fired.
    EXPECT_TRUE(shown);
    EXPECT_EQ(tasks.current, 1) << "the current task is as it was";
    EXPECT_TRUE(printers.jobs.isEmpty()) << "printing happens only from the preview";
}

// Runs work in the report's preview while it is shown, then closes it.
void inPreview(const std::function<void(ReportPreview&)>& work)
{
    // Captures work by value because the timer fires after inPreview has returned.
    QTimer::singleShot(0, [work] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        work(*preview);
        preview->accept();
    });
}

TEST_F(StandardOutputs, ReportFollowsThePaperOfThePageSetup)
{
    const struct
    {
        const char* name;
        QPageSize::PageSizeId paper;
        bool landscape;
        QSizeF sheetMm;
        const char* pageSize;
    } rows[] = {
        {"A4 landscape: the title and the page number follow the wider band",
         QPageSize::A4,
         true,
         {297, 210},
         "842 x 595 pts (A4)"},
        {"B5 portrait: the content shrinks to the narrower band",
         QPageSize::B5,
         false,
         {176, 250},
         "499 x 709 pts"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Named by the page size id, so each row writes its own file.
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(int(row.paper)));
        inPreview([&](ReportPreview& preview) {
            preview.dialogRunner = [&](QDialog& dialog) {
                if (qobject_cast<ReportPageSetupDialog*>(&dialog)) {
                    auto* paper = dialog.findChild<QComboBox*>("paper");
                    paper->setCurrentIndex(paper->findData(int(row.paper)));
                    dialog.findChild<QRadioButton*>(row.landscape ? "landscape" : "portrait")
                        ->setChecked(true);
                }
                // Returns true for every dialog, so the page setup and any other dialog run
                // through dialogRunner count as accepted.
                return true;
            };
            preview.pageSetup();
            // The scripted prompter answers the file request with path, so exportPdf writes there
            // without a real dialog.
            testPrompter().fileAnswers = {path};
            preview.exportPdf();
        });
        outputs.printReport();

        EXPECT_EQ(PdfTools::info(path).value("Page size"), row.pageSize);
        const auto words = PdfTools::words(path);
        // Points per millimetre: 72 points to the inch of 25.4 mm, so A4's 297 mm give about 842
        // points.
        const double mm = 72 / 25.4;
        // The band runs from 20 mm to 10 mm before the right edge.
        const double left = 20 * mm, right = (row.sheetMm.width() - 10) * mm;
        auto find = [&](const QString& text) {
            for (const PdfTools::Word& word : words) {
                if (word.text == text)
                    return word.box;
            }
            ADD_FAILURE() << "missing: " << text.toStdString();
            return QRectF();
        };
        for (const char* heading : {"開始日", "終了日", "日数", "タスク名", "場所、配置", "達成度"}) {
            SCOPED_TRACE(heading);
            const QRectF box = find(QString::fromUtf8(heading));
            // One point of slack on either side allows for rounding in the PDF's word boxes.
            EXPECT_GE(box.left(), left - 1);
            EXPECT_LE(box.right(), right + 1);
        }
        const QRectF complete = find(QStringLiteral("20%"));
        EXPECT_LE(complete.right(), right + 1) << "the completion column is on the sheet";
        const QRectF pageNumber = find(QStringLiteral("1"));
        EXPECT_NEAR(pageNumber.right(), right, 3 * mm) << "against the band's right edge";
        // The page number must lie between 16 mm and 10 mm above the bottom edge; on A4 landscape
        // that is between about 549.9 and 566.9 pt.
        EXPECT_LT(pageNumber.bottom(), (row.sheetMm.height() - 10) * mm);
        EXPECT_GT(pageNumber.top(), (row.sheetMm.height() - 16) * mm);
        const QRectF printDate =
            find(QStringLiteral("印刷日：") + QDate::currentDate().toString("yyyy/MM/dd"));
        EXPECT_NEAR(printDate.right(), right, 3 * mm);
        // The title's extent runs from the left of its first word to the right of its last word.
        const double titleLeft = find(QStringLiteral("プロジェクト")).left();
        const double titleRight = find(QStringLiteral("改修")).right();
        EXPECT_NEAR((titleLeft + titleRight) / 2, (left + right) / 2, 2 * mm) << "centred across the band";
    }
}

TEST_F(StandardOutputs, MarginsLeavingNoRoomAreRefusedAndThePreviewKeepsItsPaper)
{
    inPreview([&](ReportPreview& preview) {
        preview.dialogRunner = [&](QDialog& dialog) {
            dialog.findChild<QDoubleSpinBox*>("left")->setValue(65);
            dialog.findChild<QDoubleSpinBox*>("right")->setValue(65);
            return true;
        };
        // pageSetup must throw, and the checks after it show the preview keeps the margins it had
        // and still lays out one page.
        EXPECT_THROW(preview.pageSetup(), AppError);
        // QMarginsF takes left, top, right, bottom: 20 mm left and 10 mm elsewhere, the same band
        // the test above measures against.
        EXPECT_EQ(preview.currentPageSetup().marginsMm, QMarginsF(20, 10, 10, 10));
        EXPECT_EQ(preview.pageCount(), 1);
    });
    outputs.printReport();
}

TEST_F(StandardOutputs, WholeChartOpensInThePreviewOnLandscapeA4)
{
    GanttChartData chart;
    for (int i = 0; i < 3; ++i) {
        SchedulerEvent event;
        event.id = i + 1;
        event.start = DateTime::fromDate(2026, 5, 1 + 3 * i);
        event.finish = event.start.addDays(5);
        event.caption = QStringLiteral("工程%1").arg(i + 1);
        chart.events.append(event);
    }
    int asked = 0;
    // The chart data comes from a callback; asked counts its calls, so the test shows it is
    // fetched once per printChart.
    PrintOutputs withChart = PrintOutputs::standard(&tasks, &project, &mainWindow, [&] {
        ++asked;
        return chart;
    });
    inPreview([&](ReportPreview& preview) {
        EXPECT_TRUE(preview.canSetUpPage());
        EXPECT_EQ(preview.currentPageSetup(), GanttChartReport::defaultPageSetup());
        EXPECT_EQ(preview.report().paperMm, QSizeF(297, 210));
        EXPECT_EQ(preview.find("倉庫の改修"), 1);
        EXPECT_EQ(preview.find("工程2"), 1);
        // Printing from the preview sends one job to the printer service, which records it in jobs
        // and its PDF in files.
        preview.printReport();
    });
    withChart.printChart();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs.at(0).orientation, QPageLayout::Landscape);
    EXPECT_TRUE(PdfTools::text(printers.files.at(0)).contains("工程3"));
    // outputs was built without a chart callback, so its printChart is empty.
    EXPECT_FALSE(outputs.printChart) << "no chart output without a chart";
}

TEST_F(StandardOutputs, PdfPromptProposesTheFileChosenLastInThisRun)
{
    const QString first = dir.filePath("first.pdf");
    const QString second = dir.filePath("second.pdf");
    const struct
    {
        const char* name;
        std::optional<QString> answer;
        QString proposed;
    } rows[] = {
        {"first export: the default name", first, "Tavimolen.pdf"},
        {"next preview: the file chosen last, cancelled", std::nullopt, first},
        {"after a cancelled prompt: still that file", second, first},
        {"then the newer choice", std::nullopt, second},
    };
    // The rows run in order on one fixture, so each row's proposal depends on the row before; a
    // nullopt answer cancels the prompt and leaves the remembered file unchanged.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the size check counts only this row's request.
        testPrompter().fileRequests.clear();
        inPreview([&](ReportPreview& preview) {
            preview.dialogRunner = [](QDialog&) { return true; };
            testPrompter().fileAnswers = {row.answer};
            preview.exportPdf();
        });
        outputs.printReport();
        ASSERT_EQ(testPrompter().fileRequests.size(), 1);
        EXPECT_EQ(testPrompter().fileRequests.at(0).proposedName, row.proposed);
    }
    // Only the rows that answered with a file wrote one; the cancelled prompts wrote nothing.
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
}

TEST_F(StandardOutputs, WindowImageGoesToThePrinterInLandscape)
{
    // No preview opens here: the job goes straight to the printer service.
    outputs.printWindowImage();
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs.at(0).orientation, QPageLayout::Landscape);
    EXPECT_EQ(PdfTools::info(printers.files.at(0)).value("Page size"), "842 x 595 pts (A4)");
}

TEST_F(StandardOutputs, NoPrinterShowsTheErrorAndTheChooserStillCloses)
{
    // The printer service now reports that no printer is installed, so printing must fail.
    printers.installed = false;
    TFormWhichPrint chooser(&mainWindow, outputs);
    // Unchecked, so the click opens no report preview; no timer is set here to close one.
    chooser.CheckProject->setChecked(false);
    chooser.show();
    chooser.BitBtnPrint->click();
    // The failure is shown exactly once, as the error box text built by errorBoxText.
    EXPECT_EQ(testPrompter().errors(), QStringList{errorBoxText("プリンタがインストールされていません")});
    EXPECT_FALSE(chooser.isVisible());
    // Even after the error, the chooser closes as Accepted.
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_TRUE(printers.files.isEmpty());
}

} // namespace
