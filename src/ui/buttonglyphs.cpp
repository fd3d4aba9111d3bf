/*
 * Builds the task strip's button pictures from painting code rather than image files. Each public
 * function wraps a drawing routine in iconOf, which hands it to drawnIcon at the Size square and
 * picks the colour from the mode being painted: Greyed for the disabled picture, Normal for every
 * other mode.
 */
#include "ui/buttonglyphs.h"

#include "base/drawnicon.h"

#include <QPainter>
#include <QPolygonF>

#include <functional>

namespace {

const QColor Normal(0, 0, 128);
const QColor Greyed(160, 160, 160);

QIcon iconOf(const std::function<void(QPainter&, const QColor&)>& draw)
{
    // The drawing routine is copied into the lambda, so it outlives the iconOf call that received
    // it.
    return drawnIcon(ButtonGlyphs::Size, [draw](QPainter& painter, QIcon::Mode mode) {
        draw(painter, mode == QIcon::Disabled ? Greyed : Normal);
    });
}

} // namespace

QIcon ButtonGlyphs::arrow(Qt::ArrowType direction)
{
    // The arrow is drawn as a single right-pointing shape; other directions only turn the painter,
    // so all four arrows share one outline.
    return iconOf([direction](QPainter& painter, const QColor& color) {
        // An arrow pointing right, turned to its direction about the centre.
        const QPolygonF shape{{3, 6}, {8, 6}, {8, 2}, {14, 8}, {8, 14}, {8, 10}, {3, 10}};
        // Rotation turns about the painter's origin, so the origin is first moved to the centre
        // (8, 8) and moved back afterwards. Since Qt's y axis points down, -90 degrees turns the
        // right arrow upward.
        painter.translate(Size / 2.0, Size / 2.0);
        switch (direction) {
        case Qt::UpArrow:
            painter.rotate(-90);
            break;
        case Qt::DownArrow:
            painter.rotate(90);
            break;
        case Qt::LeftArrow:
            painter.rotate(180);
            break;
        // Qt::RightArrow, and any other value such as Qt::NoArrow, keeps the unrotated
        // right-pointing shape.
        default:
            break;
        }
        painter.translate(-Size / 2.0, -Size / 2.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(shape);
    });
}

QIcon ButtonGlyphs::printer()
{
    return iconOf([](QPainter& painter, const QColor& color) {
        // With a 1-pixel pen, the .5 coordinates put each outline on pixel centres, so the edges
        // stay sharp. For example, x 4.5 with width 7 draws the paper's sides at 4.5 and 11.5.
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 1.5, 7, 5)); // paper going in
        painter.setBrush(color);
        painter.drawRect(QRectF(1.5, 6.5, 13, 6)); // body
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4.5, 10.5, 7, 4)); // printed sheet
    });
}
