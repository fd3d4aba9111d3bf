/*
 * Builds the SQL of one table from its definition and moves values between SQLite statements and
 * records. The select, insert and update texts are built on first use and then reused, while each
 * run takes a statement from the database's cache, binds every value as a parameter, steps it and
 * resets it so the cached statement can run again. Reading converts each stored column by the
 * field's type, with a fast path for the stored date-time text, and writing converts back through
 * bindValue. Calculated fields are never read or written, and the key field is only read, since
 * the engine assigns it on insert.
 */
#include "db/tablestatements.h"

#include "base/apperror.h"
#include "base/datetime.h"
#include "db/database.h"
#include "db/tabledef.h"

#include <QDate>
#include <QStringList>

#include <array>

#include <sqlite3.h>

#include <limits>

namespace {

// Reads count ASCII digits as a decimal number; any other character gives -1, so "07" gives 7 and
// "0a" gives -1.
int digits(const char* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

// The stored form "YYYY-MM-DD HH:MM:SS.SSS", read without the cost of a general parser
// because every task row holds several dates.
QVariant parseStoredDateTime(const char* text, int length)
{
    // Only the separators of the date part are checked; each later part is read only when the text
    // is long enough, so a 10-character text is midnight and a 16-character one has seconds and
    // milliseconds of zero.
    if (length >= 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(text, 4), month = digits(text + 5, 2), day = digits(text + 8, 2);
        int hour = 0, minute = 0, second = 0, msec = 0;
        // digits returns -1 on a bad character, so a year, month or day that failed to read also
        // fails this test.
        bool ok = year > 0 && month > 0 && day > 0;
        if (ok && length >= 16) {
            hour = digits(text + 11, 2);
            minute = digits(text + 14, 2);
            ok = hour >= 0 && minute >= 0;
        }
        if (ok && length >= 19)
            ok = (second = digits(text + 17, 2)) >= 0;
        if (ok && length >= 23)
            ok = (msec = digits(text + 20, 3)) >= 0;
        const QDate date(year, month, day);
        if (ok && date.isValid() && hour < 24 && minute < 60 && second < 60) {
            // Milliseconds are counted from the day dayZero names, whole days first and then the
            // time of day: one day and 30 seconds after it give MsPerDay + 30000.
            static const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
            const qint64 ms = (date.toJulianDay() - dayZero) * DateTime::MsPerDay +
                              ((hour * 60 + minute) * 60 + second) * 1000 + msec;
            return QVariant::fromValue(DateTime::fromMilliseconds(ms));
        }
    }
    // Any text the fast path rejects, such as one with an hour of 24 or more, goes through the
    // general ISO reader.
    try {
        return QVariant::fromValue(DateTime::fromIsoText(QString::fromUtf8(text, length)));
    } catch (const AppError&) {
        return {}; // a date that cannot be read shows as empty rather than failing every read
    }
}

// An integer column as the program holds it: a 32-bit value as int; a larger one, which
// another program may have stored, kept exactly as a 64-bit value so that it is shown as
// it is and refused, never cut, where the program computes with it.
QVariant integerValue(sqlite3_int64 value)
{
    // For example 42 stays an int, while 3000000000 does not fit in 32 bits and comes back as a
    // qlonglong.
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return int(value);
    return qlonglong(value);
}

} // namespace

TableStatements::TableStatements(Database& database, const TableDef& def)
    : m_database(database), m_def(def), m_key(def.keyField())
{}

QString TableStatements::quoted(const QString& identifier)
{
    // Double quotes make the name an SQL identifier rather than a keyword or expression.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString TableStatements::table() const
{
    // The schema is asked of the database on each call, and both parts are quoted, giving
    // "schema"."table".
    return quoted(m_database.schemaOf(m_def.name)) + QLatin1Char('.') + quoted(m_def.name);
}

bool TableStatements::stored(int field) const
{
    // Calculated fields have no column and the engine assigns the key, so insert and update write
    // neither.
    return !m_def.fields[field].calculated && field != m_key;
}

void TableStatements::select(const QVariant& rangeValue, const std::function<void(Record&&)>& take)
{
    // The text is built on the first select only, so setRangeField must be called before it; a
    // later change no longer alters the WHERE clause.
    if (m_selectSql.isEmpty()) {
        QStringList columns;
        // Only calculated fields are left out, so the key is selected too, and the column order is
        // the one readRow walks.
        for (const FieldDef& field : m_def.fields)
            if (!field.calculated)
                columns << quoted(field.name);
        QStringList order;
        for (const QString& field : m_def.presentationOrder)
            order << quoted(field);
        m_selectSql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), table());
        if (m_rangeField >= 0)
            m_selectSql += QStringLiteral(" WHERE %1 = ?1").arg(quoted(m_def.fields[m_rangeField].name));
        if (!order.isEmpty())
            m_selectSql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    }
    sqlite3_stmt* statement = m_database.cachedStatement(m_selectSql);
    // The range value is always bound as a 64-bit integer.
    if (m_rangeField >= 0)
        sqlite3_bind_int64(statement, 1, rangeValue.toLongLong());
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        take(readRow(statement));
    // Reset before the error check so the cached statement can be stepped again after a failure as
    // well; any result other than SQLITE_DONE after the last row is an error.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        m_database.throwLastError(QStringLiteral("テーブル %1 を読めません").arg(m_def.name));
}

Record TableStatements::readRow(sqlite3_stmt* statement) const
{
    Record record(&m_def);
    // The record gets room for exactly the values it will hold: the stored ones that are not
    // empty and the calculated ones.
    std::array<int, Record::MaxFields> types{};
    int held = 0;
    int column = 0;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (m_def.fields[i].calculated) {
            ++held;
            continue;
        }
        // Calculated fields have no column, so the column counter runs apart from the field index;
        // types is kept by field index for the second pass.
        types[i] = sqlite3_column_type(statement, column++);
        if (types[i] != SQLITE_NULL)
            ++held;
    }
    record.reserve(held);
    column = 0;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const FieldDef& field = m_def.fields[i];
        if (field.calculated)
            continue;
        const int col = column++;
        // A NULL column leaves the field without a value in the record.
        if (types[i] == SQLITE_NULL)
            continue;
        switch (field.type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
            // Integers are read as 64 bits and narrowed only when they fit, through integerValue.
            record.setValue(i, integerValue(sqlite3_column_int64(statement, col)));
            break;
        case FieldType::Text:
            record.setValue(
                i, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, col)),
                                     sqlite3_column_bytes(statement, col)));
            break;
        case FieldType::DateTime:
        case FieldType::Date:
            record.setValue(
                i, parseStoredDateTime(reinterpret_cast<const char*>(sqlite3_column_text(statement, col)),
                                       sqlite3_column_bytes(statement, col)));
            break;
        case FieldType::Blob:
            record.setValue(i, QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, col)),
                                          sqlite3_column_bytes(statement, col)));
            break;
        }
    }
    return record;
}

void TableStatements::bindValue(sqlite3_stmt* statement, int parameter, int field, const QVariant& v) const
{
    // A null value is bound as SQL NULL whatever the field's type.
    if (v.isNull()) {
        sqlite3_bind_null(statement, parameter);
        return;
    }
    switch (m_def.fields[field].type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
        // Bound as 64 bits, so a larger value kept by integerValue is written back unchanged.
        sqlite3_bind_int64(statement, parameter, v.toLongLong());
        break;
    case FieldType::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local buffer
        // is freed when this case ends.
        sqlite3_bind_text(statement, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::DateTime:
    case FieldType::Date: {
        const QByteArray text = v.value<DateTime>().toIsoText().toLatin1();
        sqlite3_bind_text(statement, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldType::Blob: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_bind_blob(statement, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

qint64 TableStatements::run(sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    // Reset at once so the cached statement is ready for its next use, whether the step succeeded
    // or not.
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
        m_database.throwLastError(QString());
    // sqlite3_changes64 counts the rows changed by the most recent statement on the connection,
    // which lets update and remove tell a missing row from a saved one.
    return sqlite3_changes64(m_database.connection());
}

QVariant TableStatements::insert(const Record& record)
{
    if (m_insertSql.isEmpty()) {
        QStringList columns, parameters;
        for (int i = 0; i < m_def.fields.size(); ++i) {
            if (!stored(i))
                continue;
            columns << quoted(m_def.fields[i].name);
            // Parameters are numbered in the order the columns are added: ?1, ?2 and so on.
            parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
        }
        m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table(), columns.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
    }
    sqlite3_stmt* statement = m_database.cachedStatement(m_insertSql);
    int parameter = 1;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (stored(i))
            bindValue(statement, parameter++, i, record.value(i));
    run(statement);
    // The engine's id of the new row is handed back as the key; a table with no AutoInc field gets
    // a null value.
    return m_key >= 0 ? integerValue(sqlite3_last_insert_rowid(m_database.connection())) : QVariant();
}

const QString& TableStatements::updateSql(quint64 columns)
{
    // One text is kept per set of columns, bit i standing for field i: for bits 0 and 2 it is
    // UPDATE … SET "a"=?1,"c"=?2 WHERE "key"=?3.
    auto found = m_updateSql.find(columns);
    if (found != m_updateSql.end())
        return *found;
    QStringList assignments;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (columns & (quint64(1) << i))
            assignments
                << QStringLiteral("%1=?%2").arg(quoted(m_def.fields[i].name)).arg(assignments.size() + 1);
    return *m_updateSql.insert(
        columns, QStringLiteral("UPDATE %1 SET %2 WHERE %3=?%4")
                     .arg(table(), assignments.join(QLatin1Char(',')), quoted(m_def.fields[m_key].name))
                     .arg(assignments.size() + 1));
}

bool TableStatements::update(const Record& record, quint64 columns)
{
    // Bits of calculated fields and of the key are cleared first, so they neither reach the SQL
    // nor split the cache.
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (!stored(i))
            columns &= ~(quint64(1) << i);
    // With nothing left to write no statement runs, and the save counts as done.
    if (columns == 0)
        return true;
    sqlite3_stmt* statement = m_database.cachedStatement(updateSql(columns));
    int parameter = 1;
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (columns & (quint64(1) << i))
            bindValue(statement, parameter++, i, record.value(i));
    // The key parameter comes last, after the assigned columns, as updateSql numbered it.
    sqlite3_bind_int64(statement, parameter, record.value(m_key).toLongLong());
    // No changed row means no row has this key any more.
    return run(statement) > 0;
}

bool TableStatements::remove(const QVariant& key)
{
    sqlite3_stmt* statement = m_database.cachedStatement(
        QStringLiteral("DELETE FROM %1 WHERE %2=?1").arg(table(), quoted(m_def.fields[m_key].name)));
    sqlite3_bind_int64(statement, 1, key.toLongLong());
    return run(statement) > 0;
}

qint64 TableStatements::removeRange(const QVariant& rangeValue)
{
    // Only a table given a range field can delete by range.
    Q_ASSERT(m_rangeField >= 0);
    sqlite3_stmt* statement = m_database.cachedStatement(
        QStringLiteral("DELETE FROM %1 WHERE %2=?1").arg(table(), quoted(m_def.fields[m_rangeField].name)));
    sqlite3_bind_int64(statement, 1, rangeValue.toLongLong());
    // Returns the count itself, which may be zero, rather than a yes or no.
    return run(statement);
}
