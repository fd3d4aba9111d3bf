#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

class QVariant;

// A colour value is a 32-bit signed integer: 0x00BBGGRR for an RGB colour (red in the
// lowest byte), 0xFF0000nn for the window-element colour number nn of the Windows system
// colour table, and two special values.
constexpr qint32 clNone = 0x1FFFFFFF;
constexpr qint32 clDefault = 0x20000000;

// The colour value of a colour text: one of the 52 colour names ("clWhite", "clBtnFace",
// ...), letters compared without regard to ASCII case, else an integer as parseInteger()
// reads it. Throws AppError "'<text>' は整数ではありません" when it is neither.
qint32 StringToColor(const QString& text);
// The colour text of a value: its name when it has one, else "$" and exactly eight
// upper-case hexadecimal digits ("$00FFB062").
QString ColorToString(qint32 color);

// The colour to paint or compare for a value. RGB values are taken as they are; system
// colours come from the application palette (QGuiApplication::palette()); the no-colour
// and default-colour values stand for the window colour (the palette's base colour, where
// a list's rows are painted). Other values use their low three bytes as RGB.
QColor resolveColor(qint32 color);
// The RGB colour value (0x00BBGGRR) of a colour, for storing a chosen colour.
qint32 colorValueOf(const QColor& color);

// The background that the task list paints a task row in, given the row's LabelColor:
// nothing, meaning the list's ordinary background, when LabelColor is empty, is the
// default colour, or is negative (a system colour, whose long hexadecimal text never
// converts), and the resolved colour otherwise.
std::optional<QColor> labelRowColor(const QVariant& labelColor);
