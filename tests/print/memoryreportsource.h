#pragma once

#include "print/reportdatasource.h"

#include <QList>
#include <QVariantMap>

// A report data source over rows held in memory, as the task and project tables present
// themselves to the report: display texts are what the rows hold as text, numbers read as
// numbers. It counts its moves so a test can see that building left it where it was.
class MemoryReportSource : public ReportDataSource
{
public:
    explicit MemoryReportSource(QList<QVariantMap> rows = {}) : rows(std::move(rows)) {}

    void first() override { current = 0; }
    void next() override { ++current; }
    bool atEnd() const override { return current >= rows.size(); }
    QString displayText(const QString& field) const override { return row().value(field).toString(); }
    QVariant value(const QString& field) const override { return row().value(field); }
    QVariant bookmark() const override { return current; }
    void gotoBookmark(const QVariant& bookmark) override { current = bookmark.toInt(); }

    QList<QVariantMap> rows;
    qsizetype current = 0;

private:
    QVariantMap row() const { return current < rows.size() ? rows.at(current) : QVariantMap(); }
};
