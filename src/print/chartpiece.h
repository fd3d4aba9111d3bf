#pragma once

#include <QRectF>
#include <QtGlobal>

#include <memory>

class GanttSheet;

// A rectangle of a prepared page that shows part of a Gantt chart: a band of rows under the
// time scale of a band of columns.
struct ChartPiece
{
    QRectF rectMm;
    int firstRow = 0;
    int rowCount = 0;
    qint64 firstColumn = 0;
    qint64 columnCount = 0;
    // Shared by every piece of one printout.
    std::shared_ptr<const GanttSheet> sheet;
};
