#pragma once

#include "db/record.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

class Database;
struct TableDef;
struct sqlite3_stmt;

// The SQL of one table and the conversion of its values between the engine and records:
// reading the rows of a range, inserting, updating the written columns and deleting rows.
// Statements are built once and kept by the database; values are always bound, never
// written into the SQL.
class TableStatements
{
public:
    TableStatements(Database& database, const TableDef& def);

    // Rows read with a WHERE on this field (the detail field of a master-detail link).
    void setRangeField(int field) { m_rangeField = field; }

    // Reads the rows of the range (every row without a range field) in presentation order,
    // handing each to `take`.
    void select(const QVariant& rangeValue, const std::function<void(Record&&)>& take);
    // Returns the key the engine gave the new row.
    QVariant insert(const Record& record);
    // Updates the given columns of the row with the record's key; false when no row has
    // that key any more.
    bool update(const Record& record, quint64 columns);
    // Deletes the row with this key; false when no row has it any more.
    bool remove(const QVariant& key);
    // Deletes every row of the range in the file, also those never read; returns how many.
    qint64 removeRange(const QVariant& rangeValue);

private:
    QString table() const;
    static QString quoted(const QString& identifier);
    bool stored(int field) const;
    Record readRow(sqlite3_stmt* statement) const;
    void bindValue(sqlite3_stmt* statement, int parameter, int field, const QVariant& value) const;
    // Runs a bound statement that returns no rows; returns the rows it changed.
    qint64 run(sqlite3_stmt* statement);
    const QString& updateSql(quint64 columns);

    Database& m_database;
    const TableDef& m_def;
    int m_key;
    int m_rangeField = -1;
    QString m_selectSql;
    QString m_insertSql;
    QHash<quint64, QString> m_updateSql;
};
