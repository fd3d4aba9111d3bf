#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

// One text object of a band or of a prepared page. Geometry is in millimetres, relative to
// its band in a template and to the paper's top-left corner on a prepared page.
struct ReportObject
{
    enum Frame
    {
        NoFrame = 0,
        FrameLeft = 1,
        FrameTop = 2,
        FrameRight = 4,
        FrameBottom = 8,
        FrameAll = 15
    };

    QString name;
    QRectF rectMm;
    // The text, with expressions in square brackets in a template, resolved on a page.
    QString text;
    QString fontFamily = QStringLiteral("ＭＳ Ｐ明朝");
    int fontPixels = 13;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int frame = NoFrame;
    QColor fill; // invalid: transparent
    // The height follows the word-wrapped text (the band grows with it).
    bool growsWithText = false;
    // The width fits the text, keeping the right edge where it was designed.
    bool fitsWidthToText = false;
    // Numbers in the text are shown with thousands separators and no decimals ("#,0").
    bool thousandsFormat = false;
    // Where the object goes when the band is wider than the layout was drawn for.
    enum Anchor
    {
        AnchorLeft,   // stays where it was drawn
        AnchorRight,  // keeps its distance from the band's right edge
        AnchorCentre, // stays centred across the band
    };
    Anchor anchor = AnchorLeft;
};

// Text objects draw their text inside these gaps, in 1/96-inch units.
namespace ReportGaps {
inline constexpr double X = 2.0;
inline constexpr double Y = 1.0;
} // namespace ReportGaps
