#include "db/changeset.h"

#include "base/apperror.h"
#include "db/database.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

QString quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The statements that read, remove and write whole rows of one table by key.
struct RowStatements
{
    RowStatements(Database& database, const QString& table)
    {
        const QString name = quoted(database.schemaOf(table)) + QLatin1Char('.') + quoted(table);
        QStringList columns, parameters;
        for (const QString& column : database.storedColumns(table)) {
            columns << quoted(column);
            parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
        }
        if (columns.isEmpty())
            throw AppError(QStringLiteral("テーブル %1 は開かれていません").arg(table));
        select = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(columns.join(QLatin1Char(',')), name);
        remove = QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(name);
        insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(name, columns.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
    }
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

void run(Database& database, sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        database.throwLastError(QString());
}

} // namespace

void ChangeSet::append(RowChange change)
{
    const QPair<QString, qint64> id(change.table, change.key);
    const auto found = m_index.constFind(id);
    if (found != m_index.cend()) {
        m_changes[*found].after = std::move(change.after);
        return;
    }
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
        for (const RowChange& change : m_changes)
            if (storedRow(database, statementsOf(change.table).select, change.key) != expected(change))
                throw AppError(conflictMessage);
        // Every row is taken out before any is written back, so that rows which trade places
        // in a unique order never meet on the way.
        for (const RowChange& change : m_changes) {
            if (!expected(change))
                continue;
            sqlite3_stmt* remove = database.cachedStatement(statementsOf(change.table).remove);
            sqlite3_bind_int64(remove, 1, change.key);
            run(database, remove);
        }
        for (const RowChange& change : m_changes) {
            const std::optional<RowImage>& image = target(change);
            if (!image)
                continue;
            sqlite3_stmt* insert = database.cachedStatement(statementsOf(change.table).insert);
            for (int i = 0; i < image->size(); ++i)
                (*image)[i].bind(insert, i + 1);
            run(database, insert);
        }
        database.commitTransaction();
    } catch (...) {
        database.rollbackTransaction();
        throw;
    }
}
