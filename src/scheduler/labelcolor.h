#pragma once

#include <QColor>
#include <QtGlobal>

// Label colour values as the chart shows them.
namespace LabelColor {
// The colour of a bar: the label colour when one is set, the default bar colour otherwise.
QColor barColor(qint32 labelColor);
// The colour a label's square is drawn in (no colour and the default colour as window colour).
QColor swatchColor(qint32 labelColor);
// Whether two colour values stand for the same colour: system colours are resolved to RGB
// first; the no-colour and default values equal only themselves.
bool sameColor(qint32 a, qint32 b);
} // namespace LabelColor
