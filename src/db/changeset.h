#pragma once

#include "db/rowchange.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <vector>

class Database;

// The rows one step wrote, each row once with its image before the step's first write and
// after its last, and how to put either side back into the files.
class ChangeSet
{
public:
    enum class Side
    {
        Before,
        After,
    };

    // Adds a write; a row written before in this set keeps its first image before.
    void append(RowChange change);
    void append(const ChangeSet& other);
    bool isEmpty() const { return m_changes.empty(); }
    int rowCount() const { return int(m_changes.size()); }
    // In the order each row was first written.
    const std::vector<RowChange>& changes() const { return m_changes; }

    // Makes the files hold the images of the side given, in one transaction and with the
    // same keys, every stored column as it was. First checks that every row is still as the
    // other side left it: a row someone else has changed since (another copy of the program,
    // a step no longer in the history) is never overwritten; the files stay as they are and
    // AppError carries conflictMessage. Any other failure throws too and changes nothing.
    void restore(Database& database, Side side, const QString& conflictMessage) const;

private:
    std::vector<RowChange> m_changes;
    QHash<QPair<QString, qint64>, int> m_index;
};
