#pragma once

#include "db/record.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <vector>

// The rows of a data set's current range in presentation order, the current row and the
// begin and end flags, with an index from key to row so that finding a row by its key
// costs no walk over the rows.
//
// The flags follow one rule: a jump to a row clears both (on an empty set both are set);
// first sets the begin flag, last the end flag; next at the last row sets the end flag and
// prior at the first row the begin flag, without moving.
class RowCursor
{
public:
    using Less = std::function<bool(const Record&, const Record&)>;

    RowCursor(int keyField, Less less);

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const Record& at(int row) const { return m_rows[row]; }
    // The current row, -1 when there is none.
    int current() const { return m_current; }
    bool hasCurrent() const { return m_current >= 0 && m_current < size(); }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    // Replaces the rows, then jumps to `current` (clamped; -1 on an empty set).
    void reset(std::vector<Record> rows, int current);
    void clear();

    void first();
    void last();
    void next();
    void prior();
    // A jump to a row (clamped into the rows).
    void jumpTo(int row);

    // The row holding this key, -1 when none does (or the key is empty).
    int rowOfKey(const QVariant& key) const;

    // Puts a row in at `position` and makes it current (a new row being typed).
    void insert(int position, Record record);
    // Takes the row out; the row after it (or the new last row) becomes current.
    void erase(int row);
    // Stores a saved row in place of `row` and moves it to its place in the order among the
    // other rows; it stays current. Returns its new position.
    int store(int row, Record record);
    // Lets `change` alter, row by row, values that take no part in the order or the key
    // (the calculated fields).
    void updateInPlace(const std::function<void(Record&)>& change);

private:
    void reindex(int from, int to);
    void unindex(int row);
    int sortedPosition(const Record& record, int skip) const;

    int m_keyField;
    Less m_less;
    std::vector<Record> m_rows;
    QHash<qint64, int> m_rowOfKey;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
};
