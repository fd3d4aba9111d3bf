#pragma once

#include "print/reportdatasource.h"

class Table;

// A report data link over one of the data module's tables: the report walks the table's
// own current row, so what it prints is exactly what the grids show. A closed table reads
// as an empty set.
class TableReportSource : public ReportDataSource
{
public:
    explicit TableReportSource(Table& table) : m_table(table) {}

    void first() override;
    void next() override;
    bool atEnd() const override;
    QString displayText(const QString& field) const override;
    QVariant value(const QString& field) const override;
    QVariant bookmark() const override;
    void gotoBookmark(const QVariant& bookmark) override;

private:
    Table& m_table;
};
