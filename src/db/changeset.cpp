/*
 * Implements ChangeSet's merging of writes and its restoring of one side into the table files.
 * append keys each entry by table and row key through m_index, so repeated writes of a row fold
 * into one entry. restore builds RowStatements per table on first use and checks every row against
 * the expected side with storedRow. It then writes in place under a savepoint. If run reports a
 * constraint failure, or an image cannot be written column by column, it rolls back to the
 * savepoint, deletes every row and then inserts every target image.
 */
#include "db/changeset.h"

#include "base/apperror.h"
#include "db/database.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

QString quoted(const QString& identifier)
{
    // Embedded double quotes are doubled, so the name a"b becomes "a""b".
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The statements that read, remove and write whole rows of one table by key.
struct RowStatements
{
    RowStatements(Database& database, const QString& table)
    {
        name = quoted(database.schemaOf(table)) + QLatin1Char('.') + quoted(table);
        QStringList parameters;
        for (const QString& column : database.storedColumns(table)) {
            columns << quoted(column);
            // Parameters are numbered ?1, ?2 and so on in column order, so image value i binds to
            // parameter i+1 in insert.
            parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
        }
        if (columns.isEmpty())
            throw AppError(QStringLiteral("テーブル %1 は開かれていません").arg(table));
        // select lists the same columns in the same order as insert, so any image it reads can be
        // written back.
        select = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(columns.join(QLatin1Char(',')), name);
        remove = QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(name);
        insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(name, columns.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
    }
    // Sets the columns whose bits are set in `changed`, the key being the last parameter.
    QString update(quint64 changed) const
    {
        QStringList assignments;
        // Parameters count only the assigned columns: with columns a, b, c and changed 0b101 this
        // gives SET a=?1,c=?2 WHERE rowid=?3.
        for (int i = 0; i < columns.size(); ++i)
            if (changed & (quint64(1) << i))
                assignments << QStringLiteral("%1=?%2").arg(columns[i]).arg(assignments.size() + 1);
        return QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
            .arg(name, assignments.join(QLatin1Char(',')))
            .arg(assignments.size() + 1);
    }

    QString name;
    QStringList columns;
    QString select, remove, insert;
};

std::optional<RowImage> storedRow(Database& database, const QString& sql, qint64 key)
{
    sqlite3_stmt* statement = database.cachedStatement(sql);
    sqlite3_bind_int64(statement, 1, key);
    const int rc = sqlite3_step(statement);
    std::optional<RowImage> row;
    if (rc == SQLITE_ROW) {
        row.emplace(sqlite3_column_count(statement));
        for (int i = 0; i < row->size(); ++i)
            (*row)[i] = StoredValue::fromColumn(statement, i);
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        database.throwLastError(QString());
    return row;
}

// Runs the statement; false when it would break a unique index.
bool run(Database& database, sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE)
        return true;
    // Masking with 0xff turns every extended constraint code, unique or otherwise, into
    // SQLITE_CONSTRAINT, so each of them gives false.
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        return false;
    database.throwLastError(QString());
}

// The columns that differ between the two images, one bit each (images of more than 64
// columns count as all different).
quint64 differingColumns(const RowImage& a, const RowImage& b)
{
    // Images of different lengths, or of 65 columns or more, get every bit set, which restore
    // takes as a row it cannot update in place.
    if (a.size() != b.size() || a.size() > 64)
        return ~quint64(0);
    quint64 bits = 0;
    for (int i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            bits |= quint64(1) << i;
    return bits;
}

} // namespace

void ChangeSet::append(RowChange change)
{
    // A later write of the same row only replaces after: an insert then an update keeps before
    // empty, and an insert then a delete leaves both empty, which restore skips.
    const QPair<QString, qint64> id(change.table, change.key);
    const auto found = m_index.constFind(id);
    if (found != m_index.cend()) {
        m_changes[*found].after = std::move(change.after);
        return;
    }
    // The index holds the vector position, and entries are never removed, so positions stay valid.
    m_index.insert(id, int(m_changes.size()));
    m_changes.push_back(std::move(change));
}

void ChangeSet::append(const ChangeSet& other)
{
    for (const RowChange& change : other.m_changes)
        append(change);
}

void ChangeSet::restore(Database& database, Side side, const QString& conflictMessage) const
{
    // target is the side to write, and expected is the opposite side that the files must hold now
    // (for Side::Before, the after images).
    const auto target = [side](const RowChange& c) -> const std::optional<RowImage>& {
        return side == Side::Before ? c.before : c.after;
    };
    const auto expected = [side](const RowChange& c) -> const std::optional<RowImage>& {
        return side == Side::Before ? c.after : c.before;
    };
    QHash<QString, RowStatements> statements;
    const auto statementsOf = [&](const QString& table) -> const RowStatements& {
        auto found = statements.find(table);
        if (found == statements.end())
            found = statements.insert(table, RowStatements(database, table));
        return *found;
    };

    database.beginTransaction();
    try {
        // Comparing optionals also compares presence, so a row expected to be absent must have no
        // stored row under its key.
        for (const RowChange& change : m_changes)
            if (storedRow(database, statementsOf(change.table).select, change.key) != expected(change))
                throw AppError(conflictMessage);
        // Rows are changed in place, only in the columns that differ, so that taking a step
        // back writes no more than the step did. Rows that traded places in a unique order
        // would meet on the way; then every row is taken out before any is written back.
        database.execute(QStringLiteral("SAVEPOINT restore_rows"));
        bool inPlace = true;
        for (const RowChange& change : m_changes) {
            const std::optional<RowImage>& from = expected(change);
            const std::optional<RowImage>& to = target(change);
            const RowStatements& rows = statementsOf(change.table);
            if (from && to) {
                const quint64 changed = differingColumns(*from, *to);
                if (changed == 0)
                    continue;
                // Also falls back when the image length differs from the table's stored columns,
                // since binding is by position.
                if (changed == ~quint64(0) || to->size() != rows.columns.size()) {
                    inPlace = false;
                    break;
                }
                sqlite3_stmt* update = database.cachedStatement(rows.update(changed));
                int parameter = 0;
                for (int i = 0; i < to->size(); ++i)
                    if (changed & (quint64(1) << i))
                        (*to)[i].bind(update, ++parameter);
                // The key is bound last, matching the ?n+1 that update() places after the assigned
                // columns.
                sqlite3_bind_int64(update, parameter + 1, change.key);
                inPlace = run(database, update);
            } else if (from) {
                sqlite3_stmt* remove = database.cachedStatement(rows.remove);
                sqlite3_bind_int64(remove, 1, change.key);
                inPlace = run(database, remove);
            } else if (to) {
                sqlite3_stmt* insert = database.cachedStatement(rows.insert);
                for (int i = 0; i < to->size(); ++i)
                    (*to)[i].bind(insert, i + 1);
                inPlace = run(database, insert);
            }
            if (!inPlace)
                break;
        }
        // All current rows are deleted before any target is inserted, so rows that swapped unique
        // values no longer collide; here a constraint failure is an error.
        if (!inPlace) {
            database.execute(QStringLiteral("ROLLBACK TO restore_rows"));
            for (const RowChange& change : m_changes) {
                if (!expected(change))
                    continue;
                sqlite3_stmt* remove = database.cachedStatement(statementsOf(change.table).remove);
                sqlite3_bind_int64(remove, 1, change.key);
                if (!run(database, remove))
                    database.throwLastError(QString());
            }
            for (const RowChange& change : m_changes) {
                const std::optional<RowImage>& image = target(change);
                if (!image)
                    continue;
                sqlite3_stmt* insert = database.cachedStatement(statementsOf(change.table).insert);
                for (int i = 0; i < image->size(); ++i)
                    (*image)[i].bind(insert, i + 1);
                if (!run(database, insert))
                    database.throwLastError(QString());
            }
        }
        // Releasing keeps the savepoint's writes in the transaction, and commitTransaction commits
        // only the outermost transaction.
        database.execute(QStringLiteral("RELEASE restore_rows"));
        database.commitTransaction();
    } catch (...) {
        // Any failure, the conflict included, undoes the whole transaction and is then rethrown.
        database.rollbackTransaction();
        throw;
    }
}
