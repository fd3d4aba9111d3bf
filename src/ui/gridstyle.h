#pragma once

#include <QColor>
#include <QFont>
#include <optional>

// A named style a grid hands out for cells: a background (none means the grid's own), and
// optionally a font and a text colour. One style object may serve many cells, its values
// being set again just before each cell that uses it is drawn.
struct GridStyle
{
    std::optional<QColor> background;
    std::optional<QFont> font;
    std::optional<QColor> textColor;
};
