#pragma once

#include "print/chartpiece.h"
#include "print/reportobject.h"

#include <QList>

// One page of a prepared report: its objects with resolved texts and their places on the
// paper in millimetres, and the parts of a Gantt chart it shows.
struct PreparedPage
{
    QList<ReportObject> objects;
    QList<ChartPiece> charts;
    // Objects are placed on the paper already; their text, frames and gaps are drawn at this
    // scale (below 1 when the content was shrunk to fit narrow paper).
    double scale = 1.0;
};
