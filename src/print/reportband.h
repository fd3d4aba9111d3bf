#pragma once

#include "print/reportobject.h"

#include <QList>
#include <QString>

// A horizontal band of a report template. Kinds decide when the builder prints it.
struct ReportBand
{
    enum Kind
    {
        ReportTitle, // once, at the top of the first page
        Header,      // once, above the first data row
        MasterData,  // once per row of its data link
        Footer,      // once, after the last data row
        PageFooter,  // at the bottom of every page
    };

    QString name;
    Kind kind = MasterData;
    double heightMm = 0;
    // The data link a MasterData band walks, by its user name.
    QString dataLink;
    QList<ReportObject> objects;
};
