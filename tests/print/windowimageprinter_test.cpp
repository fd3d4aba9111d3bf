/*
 * Tests WindowImagePrinter. fittedSize scales an image onto a page keeping its aspect, and print
 * sends one landscape page through a printer service. clientAreaImage grabs a main window without
 * its menu bar. A system service that lists no printers makes print fail with AppError.
 */
#include "print/windowimageprinter.h"

#include "base/apperror.h"
#include "pdffileprinterservice.h"
#include "pdftools.h"
#include "print/systemprinterservice.h"

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowImagePrinter, FittedSizeKeepsTheAspectAndFillsOneDirection)
{
    // Worked cases: 3x2 into 10x10 scales by 10/3, so the height is 6.67, which rounds to 7. 2x4
    // into 10x5 gives width 2.5, which rounds to 3, and 4x3 into 10x7 gives 9.33, which rounds to
    // 9. 1280x1024 into 13032x9460 is bound by the height: 1280 × 9460 / 1024 = 11825.
    const struct
    {
        const char* name;
        QSize image, page, expected;
    } rows[] = {
        {"wide image fills the width", {2000, 500}, {1000, 700}, {1000, 250}},
        {"tall image fills the height", {500, 1000}, {1000, 700}, {350, 700}},
        {"height rounds to nearest", {3, 2}, {10, 10}, {10, 7}},
        {"width rounds half up", {2, 4}, {10, 5}, {3, 5}},
        {"width rounds down below half", {4, 3}, {10, 7}, {9, 7}},
        {"width equal to the page takes the width branch", {10, 7}, {10, 7}, {10, 7}},
        {"screen on landscape A4 at 1200 dpi", {1280, 1024}, {13032, 9460}, {11825, 9460}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WindowImagePrinter::fittedSize(row.image, row.page), row.expected);
    }
}

TEST(WindowImagePrinter, PrintsOneLandscapePageFilledAcrossItsWidth)
{
    QTemporaryDir dir;
    PdfFilePrinterService printers(dir.path());
    QWidget window;
    window.setWindowTitle("Tavimolen");
    window.resize(400, 100);
    window.setStyleSheet("background: black");
    window.setAutoFillBackground(true);
    window.show();

    WindowImagePrinter::print(&window, printers);

    ASSERT_EQ(printers.files.size(), 1);
    EXPECT_EQ(printers.jobs.at(0).orientation, QPageLayout::Landscape);
    EXPECT_EQ(printers.jobs.at(0).pageCount, 1);
    const auto info = PdfTools::info(printers.files.at(0));
    EXPECT_EQ(info.value("Pages"), "1");
    EXPECT_EQ(info.value("Page size"), "842 x 595 pts (A4)");

    // The 4:1 image spans the printable width from its top-left corner, a quarter as high.
    const int dpi = 50;
    const QImage page(PdfTools::renderFirstPage(printers.files.at(0), dpi));
    ASSERT_FALSE(page.isNull());
    // Converts printer pixels to the 50 dpi render, using the resolution and printable rectangle
    // the service recorded for its last job.
    const double toPage = double(dpi) / printers.lastResolution;
    const QRectF printable = printers.lastPrintable;
    const QRect dark = PdfTools::darkArea(page);
    EXPECT_NEAR(dark.left(), printable.left() * toPage, 1.5);
    EXPECT_NEAR(dark.top(), printable.top() * toPage, 1.5);
    EXPECT_NEAR(dark.width(), printable.width() * toPage, 1.5);
    // The 400 x 100 window is 4:1, so once it fills the printable width it is a quarter of that
    // high.
    EXPECT_NEAR(dark.height(), printable.width() / 4 * toPage, 1.5);
}

TEST(WindowImagePrinter, ClientAreaLeavesOutTheMenuBar)
{
    QMainWindow window;
    window.menuBar()->addMenu("ファイル(&F)");
    auto* central = new QWidget;
    central->setStyleSheet("background: black");
    central->setAutoFillBackground(true);
    window.setCentralWidget(central);
    window.resize(300, 200);
    window.show();
    const int menuHeight = window.menuBar()->height();
    ASSERT_GT(menuHeight, 0);

    const QImage image = WindowImagePrinter::clientAreaImage(&window).toImage();
    EXPECT_EQ(image.size(), QSize(300, 200 - menuHeight));
    // A black top row shows that the grab starts below the menu bar.
    EXPECT_EQ(qGray(image.pixel(150, 0)), 0) << "the top row is the central widget, not the menu";
}

TEST(WindowImagePrinter, NoPrinterInstalledIsAClearError)
{
    // With a lister that returns no names, the service has no printers and no default printer.
    SystemPrinterService none([] { return QStringList(); });
    EXPECT_TRUE(none.availablePrinterNames().isEmpty());
    EXPECT_TRUE(none.defaultPrinterName().isEmpty());
    QWidget window;
    window.resize(200, 100);
    try {
        WindowImagePrinter::print(&window, none);
        FAIL() << "printed without a printer";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "プリンタがインストールされていません");
    }
}

} // namespace
