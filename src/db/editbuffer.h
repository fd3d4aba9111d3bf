#pragma once

#include "db/record.h"

// The row being edited or inserted: its values, whether the user changed any stored field,
// and which stored fields were written (a save updates only those columns).
class EditBuffer
{
public:
    explicit EditBuffer(const TableDef* def) : m_record(def) {}

    const Record& record() const { return m_record; }
    Record& record() { return m_record; }
    bool isModified() const { return m_dirtyFields != 0; }
    bool isWritten(int field) const { return m_dirtyFields & bit(field); }
    quint64 writtenFields() const { return m_dirtyFields; }

    // Starts an edit from the row's values (an empty record for a new row).
    void begin(Record record);
    // Empties the buffer: nothing is being edited.
    void clear();
    // Writes one value; a stored field counts as the user's change, a calculated one does not.
    void write(int field, const QVariant& value, bool stored);

private:
    static quint64 bit(int field) { return quint64(1) << field; }

    Record m_record;
    quint64 m_dirtyFields = 0;
};
