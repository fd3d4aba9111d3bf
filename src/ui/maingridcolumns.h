#pragma once

#include "ui/gridcolumn.h"

#include <QList>

// The columns of the main window's three grids, as designed.
class MainGridColumns
{
public:
    // cxGridProject: name, start year and month, status, unit.
    static QList<GridColumn> project();
    // cxGridTask: start, day after the last day, day count, caption, place, completion, remark.
    static QList<GridColumn> task();
    // cxGridTaksList: completion and caption, and the hidden label colour the rows are painted by.
    static QList<GridColumn> taskList();
};
