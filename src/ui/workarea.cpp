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
    // In 64 bits: a stored placement may hold any 32-bit values.
    const qint64 right = qint64(workArea.x()) + workArea.width();
    const qint64 bottom = qint64(workArea.y()) + workArea.height();
    // A window larger than the work area (possible only above or left of it) could never
    // be seen whole, so it is reset as well.
    const bool fits = qint64(window.x()) + window.width() <= right &&
                      qint64(window.y()) + window.height() <= bottom && window.width() <= workArea.width() &&
                      window.height() <= workArea.height();
    if (fits)
        return std::nullopt;
    return QRect(0, 0, int(right), int(bottom));
}
