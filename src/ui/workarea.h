#pragma once

#include <QRect>

#include <functional>
#include <optional>

// The work area of the primary screen (the desktop less the task bar) and the test the main
// window makes of its stored placement against it.
class WorkArea
{
public:
    using Source = std::function<QRect()>;

    // The primary screen's available geometry, or what a test has put in its place.
    static QRect current();
    // Replaces the screen for tests; an empty source restores it.
    static void setSource(Source source);

    // A window reaching past the work area's right or bottom edge is reset to the top left
    // corner, as wide as the right edge and as high as the bottom edge (edges exclusive, as
    // window-system rectangles have them). The left and top edges are not consulted, so a
    // window left of or above the screen stays, unless it is wider or taller than the work
    // area. Nothing when the window fits.
    static std::optional<QRect> reset(const QRect& window, const QRect& workArea);
};
