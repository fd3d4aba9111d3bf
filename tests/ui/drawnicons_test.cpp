/*
 * Checks that the program's drawn icons are painted for the requested device pixel ratio, at the
 * size and ratio asked for, with real detail at ratio 2 for the arrow, and that the disabled mode
 * greys the arrow.
 */
#include "base/drawnicon.h"
#include "scheduler/ganttcontextmenu.h"
#include "ui/buttonglyphs.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Whether some 2 x 2 block of the image has pixels of different colours: a picture drawn at
// twice the size has, one blown up from its small self has not.
bool hasDetailBelowTwoPixels(const QImage& image)
{
    // Only blocks starting at even coordinates are compared, so a 32 x 32 image gives 16 x 16
    // blocks; an odd last row or column is ignored.
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return true;
        }
    }
    return false;
}

TEST(DrawnIcons, DrawnAtTheScreensDevicePixelRatio)
{
    const struct
    {
        const char* name;
        QIcon icon;
        bool detailed;
    } rows[] = {
        {"arrow button", ButtonGlyphs::arrow(Qt::UpArrow), true},
        {"print button", ButtonGlyphs::printer(), false},
        {"label swatch of the chart's menu", GanttContextMenu::swatch(0x0000FF), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const double ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(ratio);
            const QPixmap pixmap = row.icon.pixmap(QSize(16, 16), ratio);
            EXPECT_EQ(pixmap.size(), QSize(16, 16) * ratio);
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
            // Detail is checked only at ratio 2, where a 16-pixel picture blown up would give
            // uniform 2 x 2 blocks; the other rows are checked for size and ratio only.
            if (row.detailed && ratio == 2.0) {
                EXPECT_TRUE(hasDetailBelowTwoPixels(pixmap.toImage()));
            }
        }
    }
}

TEST(DrawnIcons, DisabledPictureIsGreyed)
{
    const QIcon icon = ButtonGlyphs::arrow(Qt::RightArrow);
    const QImage normal = icon.pixmap(QSize(16, 16), 2.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), 2.0, QIcon::Disabled).toImage();
    // At ratio 2 the pixmap is 32 x 32 device pixels, so (16, 16) is its middle.
    const QPoint inside(16, 16); // the arrow's middle
    EXPECT_EQ(QColor(normal.pixel(inside)), QColor(0, 0, 128));
    EXPECT_EQ(QColor(disabled.pixel(inside)), QColor(160, 160, 160));
}

} // namespace
