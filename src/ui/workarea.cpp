#include "ui/workarea.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

WorkArea::Source& source()
{
    static WorkArea::Source s;
    return s;
}

} // namespace

QRect WorkArea::current()
{
    if (source())
        return source()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WorkArea::setSource(Source s)
{
    source() = std::move(s);
}

std::optional<QRect> WorkArea::reset(const QRect& window, const QRect& workArea)
{
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (window.x() + window.width() <= right && window.y() + window.height() <= bottom)
        return std::nullopt;
    return QRect(0, 0, right, bottom);
}
