#pragma once

#include <QIcon>

#include <functional>

class QPainter;

// An icon drawn by code each time it is shown, at the size and device-pixel ratio it is shown
// at, so it stays sharp on scaled screens where a fixed 16-pixel picture would be blown up.
// draw paints a square of designSize units (the painter is scaled to the real size), in the
// look of the mode (greyed for QIcon::Disabled).
using IconPainter = std::function<void(QPainter& painter, QIcon::Mode mode)>;
QIcon drawnIcon(int designSize, IconPainter draw);
