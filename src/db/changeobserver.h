#pragma once

#include "db/rowchange.h"

// Told by the database about every row written through its connection and about the end of
// each transaction, so that the rows a user's step wrote can be put back later.
class ChangeObserver
{
public:
    virtual ~ChangeObserver() = default;

    // A row of the table is about to be written (inside the engine: the observer must not
    // use the connection here).
    virtual void rowChanging(RowChange change) = 0;
    // The writes to the table's file are committed and on disk.
    virtual void committed(const QString& tableName) = 0;
    // The open transaction was undone: none of its writes reached the files.
    virtual void rolledBack() = 0;
    // The connection closed: what was recorded belongs to files no longer open.
    virtual void disconnected() = 0;
};
