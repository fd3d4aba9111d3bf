/*
 * Wraps a drawing callback in a QIcon engine that renders it on demand. Pixmap requests go through
 * scaledPixmap, which paints onto a transparent pixmap by way of paint(), and paint maps the
 * callback's designSize square onto the requested rectangle.
 */
#include "base/drawnicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace {
class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(int designSize, IconPainter draw) : m_size(designSize), m_draw(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->translate(rect.topLeft());
        // The factors map design units to the rectangle: designSize 16 painted into a 24×24 rect
        // scales by 1.5 on both axes, and a non-square rect stretches the drawing unevenly.
        painter->scale(rect.width() / double(m_size), rect.height() / double(m_size));
        painter->setRenderHint(QPainter::Antialiasing);
        m_draw(*painter, mode);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon asks with the size in device pixels already multiplied by the scale.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        // size is already in device pixels, so setting the ratio afterwards makes the pixmap
        // report its logical size: 32 pixels at scale 2 show as 16 units.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // Copying the std::function copies the callable along with its captured values.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_size, m_draw); }
    QString key() const override { return QStringLiteral("TavimolenDrawnIcon"); }

private:
    int m_size;
    IconPainter m_draw;
};
} // namespace

QIcon drawnIcon(int designSize, IconPainter draw)
{
    return QIcon(new DrawnIconEngine(designSize, std::move(draw)));
}
