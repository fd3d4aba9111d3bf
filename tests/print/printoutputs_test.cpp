#include "print/printoutputs.h"

#include "base/prompter.h"
#include "memoryreportsource.h"
#include "pdffileprinterservice.h"
#include "pdftools.h"
#include "print/reportpreview.h"
#include "print/tformwhichprint.h"
#include "support/scriptedprompter.h"
#include "ui/treturncheckbox.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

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
