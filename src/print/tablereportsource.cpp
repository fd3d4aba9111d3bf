/*
 * Reads a Table for a report through m_walkRow. A value of -1 means the table's current row is
 * read; 0 and above is a walk position separate from the table's cursor. next has no effect until
 * first has started a walk, and atEnd, displayText and value all read through row().
 */
#include "print/tablereportsource.h"

#include "db/table.h"

void TableReportSource::first()
{
    // Reset before the active check, so a closed table leaves -1, row() returns -1 and atEnd is
    // true.
    m_walkRow = -1;
    if (!m_table.isActive())
        return;
    m_table.checkBrowseMode();
    m_walkRow = 0;
}

void TableReportSource::next()
{
    // With 3 rows the walk goes 0, 1, 2, 3 and then stays at 3, where atEnd is true.
    if (m_walkRow >= 0 && m_walkRow < m_table.rowCount())
        ++m_walkRow;
}

bool TableReportSource::atEnd() const
{
    const int current = row();
    return current < 0 || current >= m_table.rowCount();
}

int TableReportSource::row() const
{
    if (!m_table.isActive())
        return -1;
    return m_walkRow >= 0 ? m_walkRow : m_table.currentRow();
}

QString TableReportSource::displayText(const QString& field) const
{
    if (atEnd())
        return {};
    return m_table.displayText(row(), m_table.fieldIndex(field));
}

QVariant TableReportSource::value(const QString& field) const
{
    if (atEnd())
        return 0;
    const QVariant v = m_table.row(row()).value(m_table.fieldIndex(field));
    // A null field, and any read at the end, gives 0 instead of an empty value.
    return v.isNull() ? QVariant(0) : v;
}

QVariant TableReportSource::bookmark() const
{
    return m_walkRow;
}

void TableReportSource::gotoBookmark(const QVariant& bookmark)
{
    m_walkRow = bookmark.toInt();
}
