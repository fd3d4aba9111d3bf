#pragma once

#include <QRect>

class QWidget;

// Where the program puts the windows it opens over another one.
namespace WindowPlacement {

// A frame of the given size centred over owner, then moved (and if need be shrunk) so that
// it lies wholly inside the work area.
QRect centredInside(const QSize& frame, const QRect& owner, const QRect& workArea);

// Moves a window that is about to be shown so that its frame is centred over its owner's
// window and inside the primary screen's work area. The window's own frame is not known
// before it is shown; it is taken to be as thick as the owner's.
void centreOver(QWidget& window, const QWidget* owner);

} // namespace WindowPlacement
