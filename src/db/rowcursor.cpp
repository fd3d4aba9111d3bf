/*
 * Holds the rows of one range in a vector kept in the order set by the Less function, and a hash
 * from each row's key to its position. Every change to the vector, whether reset, insert, erase or
 * store, rewrites the hash entries of the positions it shifted, so rowOfKey answers without a
 * search. Moves go through jumpTo, which clamps the row and sets the begin and end flags; next,
 * prior, first and last then add their own flag.
 */
#include "db/rowcursor.h"

#include <algorithm>

RowCursor::RowCursor(int keyField, Less less) : m_keyField(keyField), m_less(std::move(less)) {}

void RowCursor::reset(std::vector<Record> rows, int current)
{
    m_rows = std::move(rows);
    // reindex only adds or overwrites entries, so without this the keys of the dropped rows would
    // still point at positions.
    m_rowOfKey.clear();
    reindex(0, size());
    jumpTo(current);
}

void RowCursor::clear()
{
    reset({}, -1);
}

void RowCursor::first()
{
    jumpTo(0);
    m_bof = true;
}

void RowCursor::last()
{
    jumpTo(size() - 1);
    m_eof = true;
}

void RowCursor::next()
{
    if (m_current + 1 < size())
        jumpTo(m_current + 1);
    else
        m_eof = true;
}

void RowCursor::prior()
{
    if (m_current > 0)
        jumpTo(m_current - 1);
    else
        m_bof = true;
}

void RowCursor::jumpTo(int row)
{
    m_current = isEmpty() ? -1 : std::clamp(row, 0, size() - 1);
    m_bof = m_eof = isEmpty();
}

int RowCursor::rowOfKey(const QVariant& key) const
{
    if (key.isNull() || m_keyField < 0)
        return -1;
    return m_rowOfKey.value(key.toLongLong(), -1);
}

void RowCursor::insert(int position, Record record)
{
    position = std::clamp(position, 0, size());
    m_rows.insert(m_rows.begin() + position, std::move(record));
    // Every row from `position` on moved one place later, so all their entries are rewritten; the
    // rows before keep theirs.
    reindex(position, size());
    jumpTo(position);
}

void RowCursor::erase(int row)
{
    // The key is read from the row itself, so it must leave the hash before the row leaves the
    // vector.
    unindex(row);
    m_rows.erase(m_rows.begin() + row);
    reindex(row, size());
    // Erasing the last row makes the new last row current; erasing the only row makes jumpTo set
    // -1 and both flags.
    jumpTo(std::min(row, size() - 1));
}

int RowCursor::store(int row, Record record)
{
    // The place is sought before the row is overwritten and without it. With orders A, C, E and
    // row 0 saved as D, the search over C, E gives 1, and the rotate below yields C, D, E.
    const int position = sortedPosition(record, row);
    unindex(row);
    m_rows[row] = std::move(record);
    // Only the rows between the old and the new place move: a save that keeps its place, as
    // most saves of a walk over the rows do, costs no shift of every row after it.
    const auto at = [this](int i) { return m_rows.begin() + i; };
    if (position < row)
        std::rotate(at(position), at(row), at(row + 1));
    else if (position > row)
        std::rotate(at(row), at(row + 1), at(position + 1));
    reindex(std::min(row, position), std::max(row, position) + 1);
    // Set directly rather than through jumpTo, so the begin and end flags stay as they were.
    m_current = position;
    return position;
}

void RowCursor::updateInPlace(const std::function<void(Record&)>& change)
{
    for (Record& record : m_rows)
        change(record);
}

void RowCursor::reindex(int from, int to)
{
    if (m_keyField < 0)
        return;
    for (int i = from; i < to; ++i) {
        const QVariant& key = m_rows[i].value(m_keyField);
        if (!key.isNull())
            m_rowOfKey.insert(key.toLongLong(), i);
    }
}

void RowCursor::unindex(int row)
{
    if (m_keyField < 0)
        return;
    const QVariant& key = m_rows[row].value(m_keyField);
    if (!key.isNull())
        m_rowOfKey.remove(key.toLongLong());
}

int RowCursor::sortedPosition(const Record& record, int skip) const
{
    // Binary search over the rows other than `skip`, which is the row being placed.
    int lo = 0, hi = size() - (skip >= 0 ? 1 : 0);
    // Index i of the search maps to vector index i + 1 from `skip` on, so the row being placed is
    // never compared with itself.
    auto at = [&](int i) -> const Record& { return m_rows[(skip >= 0 && i >= skip) ? i + 1 : i]; };
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // Only a strictly smaller row lowers hi, so a record lands after all the rows equal to it
        // in the order.
        if (m_less(record, at(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}
