#include "print/tablereportsource.h"

#include "db/fieldref.h"
#include "db/table.h"

void TableReportSource::first()
{
    if (m_table.isActive())
        m_table.first();
}

void TableReportSource::next()
{
    if (m_table.isActive())
        m_table.next();
}

bool TableReportSource::atEnd() const
{
    return !m_table.isActive() || m_table.isEmpty() || m_table.eof();
}

QString TableReportSource::displayText(const QString& field) const
{
    if (!m_table.isActive() || m_table.isEmpty())
        return {};
    return m_table.fieldByName(field).displayText();
}

QVariant TableReportSource::value(const QString& field) const
{
    if (!m_table.isActive() || m_table.isEmpty())
        return 0;
    const QVariant v = m_table.fieldByName(field).value();
    return v.isNull() ? QVariant(0) : v;
}

QVariant TableReportSource::bookmark() const
{
    return m_table.isActive() ? m_table.bookmark() : QVariant();
}

void TableReportSource::gotoBookmark(const QVariant& bookmark)
{
    if (m_table.isActive() && !bookmark.isNull())
        m_table.gotoBookmark(bookmark);
}
