/*
 * Holds the edited row and one bit per written stored field, indexed by field; begin and clear
 * reset the bits.
 */
#include "db/editbuffer.h"

void EditBuffer::begin(Record record)
{
    m_record = std::move(record);
    m_dirtyFields = 0;
}

void EditBuffer::clear()
{
    begin(Record(m_record.definition()));
}

void EditBuffer::write(int field, const QVariant& value, bool stored)
{
    m_record.setValue(field, value);
    if (stored)
        m_dirtyFields |= bit(field);
}
