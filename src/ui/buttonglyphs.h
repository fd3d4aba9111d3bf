#pragma once

#include <QIcon>
#include <Qt>

// The pictures of the task strip's buttons, drawn rather than shipped, at the screen's
// device-pixel ratio: each icon has a normal picture and a greyed one that the button shows
// while it is disabled. Size is the design square the pictures are drawn in.
class ButtonGlyphs
{
public:
    static constexpr int Size = 16;

    // A filled arrow pointing up, down, left or right.
    static QIcon arrow(Qt::ArrowType direction);
    // A small printer.
    static QIcon printer();
};
