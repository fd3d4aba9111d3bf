#pragma once

#include "print/reportobject.h"

#include <QList>

// One page of a prepared report: its objects with resolved texts and their places on the
// paper in millimetres.
struct PreparedPage
{
    QList<ReportObject> objects;
};
