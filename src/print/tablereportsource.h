#pragma once

#include "print/reportdatasource.h"

class Table;

// A report data link over one of the data module's tables. Outside a walk it reads the
// table's current row. A walk (first/next) reads the rows the table holds through a position
// of its own and never moves the table's cursor: the current task, the project-change rule
// and every view bound to the table stay exactly as they were, so there is nothing to
// suspend or to restore. A closed table reads as an empty set.
class TableReportSource : public ReportDataSource
{
public:
    explicit TableReportSource(Table& table) : m_table(table) {}

    // Starts the walk at the first row. A pending edit of the table is saved first, as on any
    // move, so the report prints what is stored; throws when that save fails.
    void first() override;
    void next() override;
    bool atEnd() const override;
    QString displayText(const QString& field) const override;
    QVariant value(const QString& field) const override;
    QVariant bookmark() const override;
    void gotoBookmark(const QVariant& bookmark) override;

private:
    // The row read: the walk's position, or the table's current row outside a walk.
    int row() const;

    Table& m_table;
    // -1 outside a walk.
    int m_walkRow = -1;
};
