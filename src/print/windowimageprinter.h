#pragma once

#include <QSize>

class PrinterService;
class QPixmap;
class QWidget;

// Prints the image of the main window as it is on the screen: one job on the default printer
// in landscape, no printer dialog, the image stretched to fill the printable page in one
// direction with its aspect ratio kept, at the page's top-left corner.
class WindowImagePrinter
{
public:
    // The printed size of an image on a printable page: the width that the full page height
    // gives (image width × page height / image height, rounded to the nearest integer) when
    // that is narrower than the page, otherwise the full page width with the height computed
    // the same way.
    static QSize fittedSize(const QSize& image, const QSize& page);

    // The window's client area as painted now, with every control in it; a main window's menu
    // bar is part of its frame, not of its client area.
    static QPixmap clientAreaImage(QWidget* window);

    // Grabs window's client area with every control in it and prints it. Throws AppError
    // (from the printer service) when there is no printer.
    static void print(QWidget* window, PrinterService& printers);
};
