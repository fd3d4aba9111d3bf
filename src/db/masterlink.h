#pragma once

#include "db/fieldvalues.h"
#include "db/record.h"

#include <QVariant>

class Table;

// The link of a detail data set to its master: the detail holds exactly the rows whose
// detail field equals the master field of the master's current row. `value` is that master
// value as it was when the detail's rows were read; empty while the master has no saved row.
struct MasterLink
{
    Table* master = nullptr;
    int masterField = -1;
    int detailField = -1;
    QVariant value;
    // Deleting a master row deletes its detail rows in the files, in the same transaction.
    bool cascadeDeletes = false;

    bool isSet() const { return master != nullptr; }
    // Whether a row belongs to the range the detail shows now.
    bool holds(const Record& record) const
    {
        return !master || FieldValues::same(record.value(detailField), value);
    }
};
