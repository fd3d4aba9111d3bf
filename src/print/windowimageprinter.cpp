/*
 * Prints a picture of a window. clientAreaImage grabs the window without a visible main-window
 * menu bar, and print sends one landscape job whose page callback draws the grab at fittedSize in
 * the printable area.
 */
#include "print/windowimageprinter.h"

#include "print/printerservice.h"

#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {
// a × b / c with the product taken first and the quotient rounded to the nearest integer,
// halves away from zero.
int mulDiv(int a, int b, int c)
{
    // The product is taken in 64 bits so that pixel sizes multiplied together cannot overflow int.
    const qint64 product = qint64(a) * b;
    const qint64 half = c / 2;
    // mulDiv(7, 3, 2) gives (21 + 1) / 2 = 11, and mulDiv(−7, 3, 2) gives (−21 − 1) / 2 = −11.
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}
} // namespace

QSize WindowImagePrinter::fittedSize(const QSize& image, const QSize& page)
{
    // An empty image gives an empty size, which also avoids dividing by a zero height.
    if (image.isEmpty())
        return {};
    // A 1000×500 image on a 3000×2000 page gives a width of 4000, which is too wide, so the result
    // is 3000×1500. A 400×800 image gives 1000×2000.
    const int width = mulDiv(image.width(), page.height(), image.height());
    if (width < page.width())
        return {width, page.height()};
    return {page.width(), mulDiv(image.height(), page.width(), image.width())};
}

QPixmap WindowImagePrinter::clientAreaImage(QWidget* window)
{
    QRect client = window->rect();
    const auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (const QWidget* menu = mainWindow ? mainWindow->menuWidget() : nullptr; menu && menu->isVisible())
        client.setTop(menu->geometry().bottom() + 1);
    return window->grab(client);
}

void WindowImagePrinter::print(QWidget* window, PrinterService& printers)
{
    const QPixmap image = clientAreaImage(window);
    PrinterService::Job job;
    job.name = window->windowTitle();
    job.orientation = QPageLayout::Landscape;
    // The image is drawn at the printable area's top-left; the sheet rectangle is not used.
    printers.print(job, [&](QPainter& painter, int, const QRectF&, const QRectF& printable) {
        const QSize size = fittedSize(image.size(), printable.size().toSize());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(printable.topLeft().toPoint(), size), image);
    });
}
