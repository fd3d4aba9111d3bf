#include "print/printoutputs.h"

#include "base/prompter.h"
#include "memoryreportsource.h"
#include "pdffileprinterservice.h"
#include "pdftools.h"
#include "print/pdfexportdialog.h"
#include "print/reportpagesetupdialog.h"
#include "print/reportpreview.h"
#include "print/tformwhichprint.h"
#include "support/scriptedprompter.h"
#include "ui/treturncheckbox.h"

#include <QApplication>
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
        PrinterService::setInstance(&printers);
        for (int i = 0; i < 3; ++i) {
            tasks.rows.append({{"Start", "2026/05/01"},
                               {"CalcFinish", "2026/05/10"},
                               {"CalcNissuu", 10},
                               {"Caption", QStringLiteral("工程%1").arg(i + 1)},
                               {"TaskCompleteField", 20}});
        }
        tasks.current = 1;
        mainWindow.resize(640, 480);
        mainWindow.show();
    }
    ~StandardOutputs() override { PrinterService::setInstance(nullptr); }

    QTemporaryDir dir;
    PdfFilePrinterService printers{dir.path()};
    MemoryReportSource tasks;
    MemoryReportSource project{{{{"ProjectName", QStringLiteral("倉庫の改修")}}}};
    QWidget mainWindow;
    PrintOutputs outputs = PrintOutputs::standard(&tasks, &project, &mainWindow);
};

TEST_F(StandardOutputs, ReportOpensInItsModalPreviewBuiltFromTheCurrentData)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = true;
        EXPECT_EQ(preview->parentWidget(), &mainWindow);
        EXPECT_TRUE(preview->windowState().testFlag(Qt::WindowMaximized));
        EXPECT_TRUE(preview->canSetUpPage());
        EXPECT_EQ(preview->find("倉庫の改修"), 1);
        EXPECT_EQ(preview->find("工程"), 3);
        EXPECT_EQ(preview->find("30"), 1) << "the day total";
        preview->accept();
    });
    outputs.printReport();
    EXPECT_TRUE(shown);
    EXPECT_EQ(tasks.current, 1) << "the current task is as it was";
    EXPECT_TRUE(printers.jobs.isEmpty()) << "printing happens only from the preview";
}

// Runs work in the report's preview while it is shown, then closes it.
void inPreview(const std::function<void(ReportPreview&)>& work)
{
    QTimer::singleShot(0, [work] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        work(*preview);
        preview->accept();
    });
}

// Accepts the page setup dialog in landscape and the PDF export dialog as shown.
bool answerLandscape(QDialog& dialog)
{
    if (qobject_cast<ReportPageSetupDialog*>(&dialog))
        dialog.findChild<QRadioButton*>("landscape")->setChecked(true);
    return true;
}

TEST_F(StandardOutputs, LandscapePageSetupExportsALandscapeA4Pdf)
{
    const QString path = dir.filePath("landscape.pdf");
    inPreview([&](ReportPreview& preview) {
        preview.dialogRunner = answerLandscape;
        preview.pageSetup();
        testPrompter().fileAnswers = {path};
        preview.exportPdf();
    });
    outputs.printReport();

    const auto info = PdfTools::info(path);
    EXPECT_EQ(info.value("Page size"), "842 x 595 pts (A4)");
    EXPECT_EQ(info.value("Pages"), "1");
    const QString text = PdfTools::text(path);
    EXPECT_TRUE(text.contains("プロジェクト名： 倉庫の改修")) << text.toStdString();
    EXPECT_TRUE(text.contains("工程3")) << text.toStdString();

    // Drawn on the wide sheet at its real size: the table ends 200 mm from the left edge, and
    // the page number stands in the footer above the 10 mm bottom margin of a 210 mm page.
    const QImage page(PdfTools::renderFirstPage(path, 72));
    ASSERT_EQ(page.size(), QSize(842, 595));
    const QRect dark = PdfTools::darkArea(page);
    EXPECT_NEAR(dark.left(), 20 / 25.4 * 72, 4);
    EXPECT_NEAR(dark.right(), 200 / 25.4 * 72, 4);
    EXPECT_GT(dark.bottom(), 190 / 25.4 * 72);
    EXPECT_LT(dark.bottom(), 200 / 25.4 * 72);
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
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
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
}

TEST_F(StandardOutputs, WindowImageGoesToThePrinterInLandscape)
{
    outputs.printWindowImage();
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs.at(0).orientation, QPageLayout::Landscape);
    EXPECT_EQ(PdfTools::info(printers.files.at(0)).value("Page size"), "842 x 595 pts (A4)");
}

TEST_F(StandardOutputs, NoPrinterShowsTheErrorAndTheChooserStillCloses)
{
    printers.installed = false;
    TFormWhichPrint chooser(&mainWindow, outputs);
    chooser.CheckProject->setChecked(false);
    chooser.show();
    chooser.BitBtnPrint->click();
    EXPECT_EQ(testPrompter().errors(), QStringList{errorBoxText("プリンタがインストールされていません")});
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_TRUE(printers.files.isEmpty());
}

} // namespace
