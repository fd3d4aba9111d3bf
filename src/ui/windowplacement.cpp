/*
 * centreOver adds the owner's frame thickness to the window's client size and lets centredInside
 * place that frame. It then turns the result back into a client size and position.
 */
#include "ui/windowplacement.h"

#include "ui/workarea.h"

#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

QRect centredInside(const QSize& frame, const QRect& owner, const QRect& workArea)
{
    QRect placed(QPoint(), workArea.isEmpty() ? frame : frame.boundedTo(workArea.size()));
    placed.moveCenter(owner.center());
    if (workArea.isEmpty())
        return placed;
    // The upper bound adds 1 because QRect::right() is inclusive. For example, a frame 300 wide in
    // a work area whose right is 1023 can start at most at 724.
    placed.moveLeft(std::clamp(placed.left(), workArea.left(), workArea.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), workArea.top(), workArea.bottom() - placed.height() + 1));
    return placed;
}

void centreOver(QWidget& window, const QWidget* owner)
{
    if (owner)
        owner = owner->window();
    if (!owner || !owner->isVisible())
        return;
    const QSize frameExtra = owner->frameGeometry().size() - owner->size();
    const QRect frame =
        centredInside(window.size() + frameExtra, owner->frameGeometry(), WorkArea::current());
    // Resizes only when centredInside had to shrink the frame.
    if (frame.size() != window.size() + frameExtra)
        window.resize(frame.size() - frameExtra);
    window.move(frame.topLeft());
}

} // namespace WindowPlacement
