/*
 * Answers questions about a table definition by scanning its fields in stored order; each lookup
 * returns -1 when nothing matches.
 */
#include "db/tabledef.h"

int TableDef::indexOf(const QString& fieldName) const
{
    // Case-insensitive, so "Name" finds a field named "name".
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TableDef::keyField() const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].type == FieldType::AutoInc)
            return i;
    return -1;
}

int TableDef::storedFieldCount() const
{
    int count = 0;
    for (const FieldDef& f : fields)
        if (!f.calculated)
            ++count;
    return count;
}
