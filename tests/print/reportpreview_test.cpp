/*
 * Exercises ReportPreview on the sample report with 40 extra tasks, which lays out as two pages.
 * It covers navigation, zoom and fits, search with highlights, printing through a
 * PdfFilePrinterService that writes each job as a PDF in a temporary directory, saving and opening
 * prepared reports, PDF export and rebuilding after page setup. The fixture installs its printer
 * service as the process-wide instance for each test and clears it on teardown. Dialogs are
 * answered by replacing preview.dialogRunner, and file, yes/no and information prompts come from
 * the scripted testPrompter.
 */
#include "print/reportpreview.h"

#include "base/apperror.h"
#include "base/prompter.h"
#include "pdffileprinterservice.h"
#include "pdftools.h"
#include "print/pdfexportdialog.h"
#include "print/reportpagesetupdialog.h"
#include "print/reportpageview.h"
#include "print/reportunits.h"
#include "reportfixture.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QDir>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A two-page preview of the sample report; its printer writes PDF files.
class Preview : public ::testing::Test
{
protected:
    // The preview's print commands reach the service through this instance, so it is set before
    // any test runs and reset to null so no later test sees a destroyed object.
    Preview() { PrinterService::setInstance(&printers); }
    ~Preview() override { PrinterService::setInstance(nullptr); }

    // The scroll area's widget is the page view; at zoom 1.0 it is 20 px wider than the paper, as
    // ZoomScalesThePaper checks.
    QSize viewSize() const { return preview.findChild<QScrollArea*>()->widget()->size(); }

    // Declared before printers because members are built in declaration order, so the directory
    // exists when the service receives its path.
    QTemporaryDir dir;
    PdfFilePrinterService printers{dir.path()};
    // Built after printers in member order; 40 extra task rows give exactly two pages.
    ReportPreview preview{sampleTaskReport(40)};
};

TEST_F(Preview, OpensMaximisedAndModalAtFullSizeOnTheFirstPage)
{
    EXPECT_EQ(preview.pageCount(), 2);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    bool checked = false;
    // showModal runs its own event loop and returns only once the dialog closes, so the checks run
    // from a zero-time timer inside that loop and accept() ends it.
    QTimer::singleShot(0, &preview, [&] {
        checked = true;
        EXPECT_TRUE(preview.isModal());
        EXPECT_TRUE(preview.windowState().testFlag(Qt::WindowMaximized));
        preview.accept();
    });
    preview.showModal();
    // Proves the timer actually fired while the dialog was open; otherwise a dialog that never
    // showed would pass unnoticed.
    EXPECT_TRUE(checked);
}

TEST_F(Preview, ZoomScalesThePaper)
{
    const int paperWidth100 = viewSize().width();
    // At zoom 1.0 the width is 210 mm in report units plus 20 px of padding: fromMm(210) is about
    // 793.7, so about 814.
    EXPECT_NEAR(paperWidth100, ReportUnits::fromMm(210) + 20, 1);
    preview.zoomIn();
    EXPECT_GT(preview.zoom(), 1.0);
    preview.setZoom(2.0);
    EXPECT_NEAR(viewSize().width(), 2 * ReportUnits::fromMm(210) + 20, 1);
    // 100 lies far past the range, so the preview must clamp it rather than store it.
    preview.setZoom(100);
    EXPECT_LE(preview.zoom(), 4.0) << "zoom has an upper bound";
    preview.setZoom(0.5);
    // Stepping out from 0.5 must still go lower, so the lower bound lies below 0.5.
    preview.zoomOut();
    EXPECT_LT(preview.zoom(), 0.5);
}

TEST_F(Preview, PageNavigationStaysWithinTheReport)
{
    // The rows run in order on one preview, each starting where the previous one left off. A
    // second next at page 1 and a second prior at page 0 check that both ends are clamped.
    const struct
    {
        const char* name;
        void (ReportPreview::*step)();
        int expected;
    } rows[] = {
        {"next", &ReportPreview::nextPage, 1},   {"next at the end", &ReportPreview::nextPage, 1},
        {"prior", &ReportPreview::priorPage, 0}, {"prior at the start", &ReportPreview::priorPage, 0},
        {"last", &ReportPreview::lastPage, 1},   {"first", &ReportPreview::firstPage, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        (preview.*row.step)();
        EXPECT_EQ(preview.currentPage(), row.expected);
    }
}

TEST_F(Preview, FindHighlightsMatchesAndWalksThroughTheirPages)
{
    // find returns the number of matches; the single 地鎮祭 row gives one highlight on page 0.
    EXPECT_EQ(preview.find("地鎮祭"), 1);
    ASSERT_EQ(preview.highlightsOn(0).size(), 1);
    // highlightsOn holds indexes into the page's objects, so this checks that the highlighted
    // object really carries the text.
    EXPECT_EQ(preview.report().pages.at(0).objects.at(preview.highlightsOn(0).at(0)).text, "地鎮祭");

    // Each of the 40 extra rows is captioned 追加作業; after find the preview stays on page 0, which
    // holds the first of them.
    const int matches = preview.find("追加作業");
    EXPECT_EQ(matches, 40);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(preview.highlightsOn(0).size() + preview.highlightsOn(1).size(), 40);
    // Takes at most matches − 1 steps and stops as soon as findNext crosses to page 2, so the loop
    // ends even if it never does.
    for (int i = 1; i < matches && preview.currentPage() == 0; ++i)
        preview.findNext();
    EXPECT_EQ(preview.currentPage(), 1) << "the later matches are on page 2";

    // A search with no hits clears the earlier highlights and reports through the information
    // prompt.
    EXPECT_EQ(preview.find("見当たらない語"), 0);
    EXPECT_TRUE(preview.highlightsOn(0).isEmpty());
    EXPECT_EQ(testPrompter().textsOf("information"), QStringList{"'見当たらない語' は見つかりません"});
}

TEST_F(Preview, PrintSendsAllPagesInOneJob)
{
    preview.printReport();
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs.at(0).pageCount, 2);
    EXPECT_EQ(printers.jobs.at(0).orientation, QPageLayout::Portrait);
    EXPECT_EQ(printers.jobs.at(0).pageSize->id(), QPageSize::A4);
    const auto info = PdfTools::info(printers.files.at(0));
    EXPECT_EQ(info.value("Pages"), "2");
    // 595 x 842 pt is A4 at 72 points per inch.
    EXPECT_EQ(info.value("Page size"), "595 x 842 pts (A4)");
    EXPECT_TRUE(PdfTools::text(printers.files.at(0)).contains("プロジェクト名： 新社屋の建設"));

    // Called directly, printReport lets AppError escape; the next test shows the toolbar action
    // turning it into an error box.
    printers.installed = false;
    EXPECT_THROW(preview.printReport(), AppError);
}

TEST_F(Preview, ToolbarCommandsShowTheirErrorsInTheErrorBox)
{
    printers.installed = false;
    QAction* print = nullptr;
    // The print action is found by its text, 印刷; triggering it must not throw but show the message
    // through the prompter's error box.
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == "印刷")
            print = action;
    }
    ASSERT_NE(print, nullptr);
    print->trigger();
    EXPECT_EQ(testPrompter().errors(), QStringList{errorBoxText("プリンタがインストールされていません")});

    auto* findText = preview.findChild<QLineEdit*>();
    findText->setText("基礎工事");
    // Return in the search field runs a search; the one 基礎工事 row gives one highlight on page 0.
    QTest::keyClick(findText, Qt::Key_Return);
    EXPECT_EQ(preview.highlightsOn(0).size(), 1);
}

TEST_F(Preview, ToolbarOffersEveryCommandAndNoOthers)
{
    QStringList texts;
    // Actions with empty text, such as separators, are skipped so only commands are compared, in
    // toolbar order.
    for (QAction* action : preview.findChild<QToolBar*>()->actions()) {
        if (!action->text().isEmpty())
            texts << action->text();
    }
    EXPECT_EQ(texts,
              QStringList({"印刷", "開く", "保存", "PDF", "拡大", "縮小", "100%", "ページ幅", "ページ全体",
                           "検索", "次を検索", "ページ設定", "最初", "前へ", "次へ", "最後", "閉じる"}));
    // The tools button is looked up by object name; its menu holds the two commands that are not
    // on the toolbar.
    auto* tools = preview.findChild<QToolButton*>("tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->text(), "ツール");
    ASSERT_NE(tools->menu(), nullptr);
    QStringList toolTexts;
    for (QAction* action : tools->menu()->actions())
        toolTexts << action->text();
    EXPECT_EQ(toolTexts, QStringList({"全画面表示", "ページをコピー"}));
    EXPECT_NE(preview.findChild<QSpinBox*>("pageNumber"), nullptr);
}

TEST_F(Preview, ToolsFitsAndPageNumber)
{
    // Fits need a real viewport size, so the window is shown at a fixed size and the test waits
    // until it is exposed.
    preview.resize(900, 700);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto* scroll = preview.findChild<QScrollArea*>();
    auto viewport = [&] { return scroll->viewport()->size(); };

    preview.fitWholePage();
    EXPECT_LE(viewSize().width(), viewport().width() + 1);
    // Fitting the whole page scales by the tighter of the two limits; for a portrait page in a 900
    // x 700 window that is the height, and the width stays inside the viewport.
    EXPECT_NEAR(viewSize().height(), viewport().height(), 1) << "a portrait page fits by its height";
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "nothing to scroll";
    // Fitting the page width matches the viewport width exactly, so no horizontal scrolling is
    // left.
    preview.fitPageWidth();
    EXPECT_NEAR(viewSize().width(), viewport().width(), 1);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);

    auto* pageNumber = preview.findChild<QSpinBox*>("pageNumber");
    // The spin box counts from 1 while currentPage counts from 0, so value 2 is page index 1; the
    // suffix shows the page count.
    EXPECT_EQ(pageNumber->suffix(), " / 2");
    pageNumber->setValue(2);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.firstPage();
    EXPECT_EQ(pageNumber->value(), 1);

    // Full screen must remember the window state it replaced, here maximised, and restore it when
    // turned off.
    preview.setWindowState(Qt::WindowMaximized);
    preview.setFullScreen(true);
    EXPECT_TRUE(preview.isFullScreenShown());
    preview.setFullScreen(false);
    EXPECT_FALSE(preview.isFullScreenShown());
    EXPECT_TRUE(preview.windowState().testFlag(Qt::WindowMaximized)) << "back as it was";

    // At zoom 1.0 the copied page is the A4 sheet in report units, about 794 x 1123.
    preview.setZoom(1.0);
    // Cleared first so a stale clipboard image cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    preview.copyPage();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_NEAR(copied.width(), ReportUnits::fromMm(210), 1);
    EXPECT_NEAR(copied.height(), ReportUnits::fromMm(297), 1);

    // On a screen scaled by two the page has twice the pixels, the same size on the screen.
    auto* view = qobject_cast<ReportPageView*>(preview.findChild<QScrollArea*>()->widget());
    ASSERT_NE(view, nullptr);
    // The scale factor doubles the pixel count but keeps the device-independent size; a tolerance
    // of 2 allows for rounding each dimension.
    const QImage sharp = view->pageImage(2.0);
    EXPECT_NEAR(sharp.width(), 2 * copied.width(), 2);
    EXPECT_NEAR(sharp.height(), 2 * copied.height(), 2);
    EXPECT_NEAR(sharp.deviceIndependentSize().width(), copied.width(), 1);
}

TEST_F(Preview, SaveAndOpenPreparedReports)
{
    const QString path = dir.filePath("saved.tvr");
    // The scripted prompter answers the save dialog with this path and records the file name the
    // preview proposed.
    testPrompter().fileAnswers = {path};
    preview.saveReport();
    ASSERT_EQ(testPrompter().fileRequests.size(), 1);
    EXPECT_EQ(testPrompter().fileRequests.at(0).proposedName, "Tavimolen.tvr");

    ReportPreview other(sampleTaskReport());
    // These highlights are made before opening, and opening another report must drop them.
    other.find("地鎮祭");
    testPrompter().fileAnswers = {path};
    other.openReport();
    EXPECT_EQ(other.pageCount(), 2);
    EXPECT_EQ(other.currentPage(), 0);
    EXPECT_TRUE(other.highlightsOn(0).isEmpty()) << "highlights belong to the report that was shown";
    // The same object count on page 2 shows the saved two-page report was read back; other started
    // as one built with no extra tasks.
    EXPECT_EQ(other.report().pages.at(1).objects.size(), preview.report().pages.at(1).objects.size());

    // nullopt answers the file dialog as cancelled.
    testPrompter().fileAnswers = {std::nullopt};
    other.openReport();
    EXPECT_EQ(other.pageCount(), 2) << "cancelled: the report stays";
}

class PreviewPdf : public Preview
{
protected:
    // Answers the export dialog by editing its controls and accepting.
    void answerDialog(std::function<void(PdfExportDialog&)> edit, bool accept = true)
    {
        // edit and accept are captured by value so the runner keeps them after answerDialog
        // returns; dialogs counts how often it ran.
        preview.dialogRunner = [=, this](QDialog& dialog) {
            ++dialogs;
            // The cast relies on the export dialog being the only dialog run through dialogRunner
            // in these tests.
            edit(static_cast<PdfExportDialog&>(dialog));
            return accept;
        };
    }
    // Controls are found by object name, so each name passed must match one in the dialog.
    static void setText(QDialog& d, const char* name, const QString& text)
    {
        d.findChild<QLineEdit*>(name)->setText(text);
    }

    int dialogs = 0;
};

TEST_F(PreviewPdf, DialogShowsTheDefaultsAndItsChangesReachTheFile)
{
    // The dialog first shows the preview's current settings; changes are then made through its
    // widgets, as a user would make them.
    answerDialog([](PdfExportDialog& d) {
        const PdfExportSettings shown = d.settings();
        EXPECT_EQ(shown.title, "TavimolenPDF");
        EXPECT_EQ(shown.author, "Tavimolen");
        EXPECT_EQ(shown.subject, "TavimolenPDF");
        EXPECT_EQ(shown.creator, "Tavimolen");
        EXPECT_TRUE(shown.allowPrint && shown.allowModify && shown.allowCopy && shown.allowAnnotate);
        EXPECT_FALSE(shown.printScaling);
        EXPECT_TRUE(shown.askBeforeOverwrite);
        EXPECT_TRUE(shown.showProgress);
        setText(d, "title", "工程表");
        // A user password encrypts the file, so PdfTools::info is given pw to read it back.
        setText(d, "userPassword", "pw");
        d.findChild<QCheckBox*>("allowCopy")->setChecked(false);
    });
    const QString path = dir.filePath("out.pdf");
    testPrompter().fileAnswers = {path};
    preview.exportPdf();

    ASSERT_EQ(testPrompter().fileRequests.size(), 1);
    EXPECT_EQ(testPrompter().fileRequests.at(0).proposedName, "Tavimolen.pdf");
    const auto info = PdfTools::info(path, "pw");
    EXPECT_EQ(info.value("Title"), "工程表");
    // Clearing allowCopy appears in the encryption summary as copy:no.
    EXPECT_TRUE(info.value("Encrypted").contains("copy:no")) << info.value("Encrypted").toStdString();
    EXPECT_EQ(info.value("Pages"), "2");
    EXPECT_EQ(preview.pdfSettings.title, "工程表") << "the next export starts from the changed settings";
}

TEST_F(PreviewPdf, OverwriteQuestionAndCancels)
{
    // The default proposed file name, created beforehand so every export below targets an existing
    // file.
    const QString path = dir.filePath("Tavimolen.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    answerDialog([](PdfExportDialog&) {});
    auto oldKept = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "old";
    };

    testPrompter().fileAnswers = {path};
    // Answering no to the overwrite question must leave the old contents.
    testPrompter().yesNoAnswers = {false};
    preview.exportPdf();
    EXPECT_TRUE(oldKept()) << "declined overwrite";
    EXPECT_EQ(testPrompter().textsOf("yesno").size(), 1);

    testPrompter().fileAnswers = {std::nullopt};
    preview.exportPdf();
    EXPECT_TRUE(oldKept()) << "cancelled file prompt";

    // With the dialog declined, no file prompt follows, so the count stays at the two made by the
    // earlier exports.
    answerDialog([](PdfExportDialog&) {}, false);
    preview.exportPdf();
    EXPECT_TRUE(oldKept()) << "cancelled dialog";
    EXPECT_EQ(testPrompter().fileRequests.size(), 2) << "no file prompt after a cancelled dialog";

    answerDialog([](PdfExportDialog&) {});
    testPrompter().fileAnswers = {path};
    testPrompter().yesNoAnswers = {true};
    preview.exportPdf();
    EXPECT_FALSE(oldKept());
    EXPECT_EQ(PdfTools::info(path).value("Pages"), "2");

    answerDialog(
        [](PdfExportDialog& d) { d.findChild<QCheckBox*>("askBeforeOverwrite")->setChecked(false); });
    testPrompter().fileAnswers = {path};
    preview.exportPdf();
    // The count stays at two, from the declined and the accepted overwrite; with the setting off
    // no third question is asked.
    EXPECT_EQ(testPrompter().textsOf("yesno").size(), 2) << "no question when the setting is off";
}

TEST_F(PreviewPdf, ProgressCancelWritesNothingAndKeepsThePreviewOpen)
{
    // 400 extra tasks give more than five pages, enough for the export to show its progress box.
    ReportPreview longPreview(sampleTaskReport(400));
    ASSERT_GT(longPreview.pageCount(), 5);
    longPreview.dialogRunner = [](QDialog&) { return true; };
    longPreview.show();
    const QString path = dir.filePath("cancelled.pdf");
    testPrompter().fileAnswers = {path};
    // Presses キャンセル of the progress box as soon as it shows.
    QTimer press;
    // A zero-interval timer fires on each pass of the event loop that runs while progress shows,
    // and clicks キャンセル once the box is visible.
    press.setInterval(0);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (auto* progress = longPreview.findChild<QProgressDialog*>(); progress && progress->isVisible()) {
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                if (button->text() == "キャンセル")
                    button->click();
            }
        }
    });
    press.start();
    longPreview.exportPdf();
    press.stop();
    EXPECT_FALSE(QFile::exists(path));
    // The directory holds no files at all, so nothing partial is left under another name either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no partial file";
    EXPECT_TRUE(longPreview.isVisible());
    EXPECT_TRUE(testPrompter().errors().isEmpty());
}

TEST_F(Preview, PageSetupRebuildsTheReportForTheNewPaper)
{
    // Page setup stays disabled until a rebuild function is supplied.
    EXPECT_FALSE(preview.canSetUpPage());
    QList<ReportPageSetup> builds;
    ReportPageSetup a4;
    a4.marginsMm = QMarginsF(20, 10, 10, 10);
    // setRebuild takes the current setup, equal to the template's own margins, and a function that
    // builds a report for a given setup; builds records every call.
    preview.setRebuild(a4, [&](const ReportPageSetup& setup) {
        builds.append(setup);
        return sampleTaskReport(0, setup);
    });
    ASSERT_TRUE(preview.canSetUpPage());
    // Moved to page 2 so the rebuild can be seen returning to the first page.
    preview.nextPage();

    // The rows run in order on one preview. A cancelled dialog and an accepted one equal to the
    // current setup both skip the rebuild; only the changed orientation and margin calls it, once.
    const struct
    {
        const char* name;
        bool accept;
        bool landscape;
        double left;
        int expectedBuilds;
    } rows[] = {
        {"cancelled: nothing changes", false, true, 30, 0},
        {"accepted unchanged: no rebuild", true, false, 20, 0},
        {"landscape with a wider margin", true, true, 25, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        preview.dialogRunner = [&](QDialog& dialog) {
            EXPECT_NE(qobject_cast<ReportPageSetupDialog*>(&dialog), nullptr);
            // Every run opens on portrait, which proves the cancelled landscape choice was not
            // kept.
            EXPECT_TRUE(dialog.findChild<QRadioButton*>("portrait")->isChecked());
            dialog.findChild<QRadioButton*>(row.landscape ? "landscape" : "portrait")->setChecked(true);
            dialog.findChild<QDoubleSpinBox*>("left")->setValue(row.left);
            return row.accept;
        };
        preview.pageSetup();
        EXPECT_EQ(builds.size(), row.expectedBuilds);
    }
    ASSERT_EQ(builds.size(), 1);
    EXPECT_EQ(builds.at(0).orientation, QPageLayout::Landscape);
    EXPECT_EQ(builds.at(0).marginsMm, QMarginsF(25, 10, 10, 10));
    // Landscape A4 swaps the sheet to 297 x 210 mm.
    EXPECT_EQ(preview.report().paperMm, QSizeF(297, 210));
    // Built for the wide sheet: the page number stands against the band's right edge, 10 mm
    // from the sheet's, and the table keeps its width from the 25 mm margin.
    const QList<ReportObject>& objects = preview.report().pages.at(0).objects;
    auto placed = [&](const char* name) {
        for (const ReportObject& object : objects) {
            if (object.name == QLatin1String(name))
                return object.rectMm;
        }
        ADD_FAILURE() << name;
        return QRectF();
    };
    // 297 mm sheet minus the 10 mm right margin puts the page number's right edge at 287.
    EXPECT_DOUBLE_EQ(placed("Memo1").right(), 287);
    // The last table column ends 180 mm after the 25 mm left margin, at 205, and is not stretched
    // across the wider band.
    EXPECT_DOUBLE_EQ(placed("frxDBDataset1State").right(), 25 + 180);
    // The title is centred on the band from 25 to 287 mm, at 156 mm.
    EXPECT_DOUBLE_EQ(placed("frxDBDataset2ProjectName").center().x(), (25 + 287) / 2.0);
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(preview.currentPageSetup(), builds.at(0));

    preview.printReport();
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs.at(0).orientation, QPageLayout::Landscape);
    // 842 x 595 pt is A4 on its side.
    EXPECT_EQ(PdfTools::info(printers.files.at(0)).value("Page size"), "842 x 595 pts (A4)");
}

} // namespace
