#pragma once

#include <QFont>
#include <QList>
#include <QRectF>

class QPainter;
struct PreparedPage;
struct ReportObject;

// The one routine that paints prepared pages, on the screen, a printer or a PDF file alike.
class ReportPainter
{
public:
    // The font of a text object: its family (substituted by the application's font mapping),
    // its height in pixels at 96 per inch, bold or regular.
    static QFont fontOf(const ReportObject& object);

    // Paints page so that paperMm fills paperRect (in the painter's coordinates). Objects whose
    // indexes are in highlighted get a highlight behind their text (the preview's find).
    static void paintPage(QPainter& painter, const PreparedPage& page, const QSizeF& paperMm,
                          const QRectF& paperRect, const QList<int>& highlighted = {});
};
