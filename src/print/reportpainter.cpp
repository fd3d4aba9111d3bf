#include "print/reportpainter.h"

#include "print/ganttsheet.h"
#include "print/preparedpage.h"
#include "print/reportunits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {
const QColor HighlightColor(255, 255, 0);
// Narrower than this, a text is cut at its cell's edge instead.
const int MinimumStretch = 70;

QRectF unitsOf(const QRectF& mm)
{
    return {ReportUnits::fromMm(mm.x()), ReportUnits::fromMm(mm.y()), ReportUnits::fromMm(mm.width()),
            ReportUnits::fromMm(mm.height())};
}

void paintFrame(QPainter& painter, const QRectF& r, int frame)
{
    if (frame == ReportObject::NoFrame)
        return;
    painter.setPen(QPen(Qt::black, 1.0));
    if (frame & ReportObject::FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame & ReportObject::FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame & ReportObject::FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame & ReportObject::FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}
} // namespace

QFont ReportPainter::fontOf(const ReportObject& object)
{
    QFont font(object.fontFamily);
    font.setPixelSize(object.fontPixels);
    font.setBold(object.bold);
    return font;
}

void ReportPainter::paintPage(QPainter& painter, const PreparedPage& page, const QSizeF& paperMm,
                              const QRectF& paperRect, const QList<int>& highlighted)
{
    painter.save();
    painter.translate(paperRect.topLeft());
    // Draw in report units (1/96 inch) so that font pixel heights keep their meaning.
    painter.scale(paperRect.width() / ReportUnits::fromMm(paperMm.width()),
                  paperRect.height() / ReportUnits::fromMm(paperMm.height()));
    for (qsizetype i = 0; i < page.objects.size(); ++i) {
        const ReportObject& object = page.objects.at(i);
        // A page shrunk to fit its paper draws each object in its layout size, scaled down.
        const QRectF placed = unitsOf(object.rectMm);
        painter.save();
        painter.translate(placed.topLeft());
        painter.scale(page.scale, page.scale);
        const QRectF r(0, 0, placed.width() / page.scale, placed.height() / page.scale);
        if (highlighted.contains(int(i)))
            painter.fillRect(r, HighlightColor);
        else if (object.fill.isValid())
            painter.fillRect(r, object.fill);
        paintFrame(painter, r, object.frame);
        painter.setPen(Qt::black);
        painter.setFont(fontOf(object));
        const QRectF textRect = r.adjusted(ReportGaps::X, ReportGaps::Y, -ReportGaps::X, -ReportGaps::Y);
        if (object.growsWithText) {
            painter.drawText(textRect, int(object.alignment) | Qt::TextWordWrap, object.text);
        } else {
            // Fixed cells show what fits on their one line, as a table should.
            painter.save();
            painter.setClipRect(r, Qt::IntersectClip);
            // A one-line text a little wider than its cell (a date set in a font with wider
            // digits than the template was drawn for) is set narrower rather than cut.
            const qreal needed = QFontMetricsF(painter.font()).horizontalAdvance(object.text);
            if (needed > textRect.width() && textRect.width() > 0) {
                QFont narrower = painter.font();
                narrower.setStretch(std::max(MinimumStretch, int(100 * textRect.width() / needed)));
                painter.setFont(narrower);
            }
            painter.drawText(textRect, int(object.alignment) | Qt::TextDontClip, object.text);
            painter.restore();
        }
        painter.restore();
    }
    for (const ChartPiece& piece : page.charts) {
        if (piece.sheet)
            piece.sheet->paint(painter, piece, unitsOf(piece.rectMm));
    }
    painter.restore();
}
