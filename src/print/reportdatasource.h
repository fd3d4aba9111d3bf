#pragma once

#include <QString>
#include <QVariant>

// What a report's data link reads: a navigable set of rows with a current row. The report
// walks the rows of a data band with first/next/atEnd and reads the other links at their
// current row without moving them; it saves a walked link's row before building and
// restores it afterwards, so building a report leaves every link where it was.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    // True past the last row (and at once for an empty set).
    virtual bool atEnd() const = 0;

    // The field of the current row as the user sees it: dates as "yyyy/MM/dd", numbers as
    // integers, empty values as the empty text.
    virtual QString displayText(const QString& field) const = 0;
    // The field's value for aggregates; an empty number reads as 0.
    virtual QVariant value(const QString& field) const = 0;

    // A token for the current row, and the return to it.
    virtual QVariant bookmark() const = 0;
    virtual void gotoBookmark(const QVariant& bookmark) = 0;
};
