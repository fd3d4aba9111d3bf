/*
 * Runs the SQL lines, joined by newlines, as one prepared statement and binds each named parameter
 * from the stored map. It copies every result row into memory before finalizing, so the rows stay
 * readable after the statement is gone. open does nothing while the query is active. close drops
 * the rows and columns, so the next open runs the SQL afresh. value and integerValue read only the
 * first row.
 */
#include "db/query.h"

#include "base/apperror.h"
#include "db/database.h"

#include <sqlite3.h>

#include <limits>

Query::Query(Database& database) : m_database(database) {}

void Query::setParameter(const QString& name, const QVariant& value)
{
    m_parameters.insert(name, value);
}

void Query::open()
{
    // An active query keeps its old rows, so changed SQL or parameters take effect only after
    // close.
    if (m_active)
        return;
    if (!m_database.isConnected())
        throw AppError(QStringLiteral("データベース %1 は接続されていません").arg(m_database.databaseName()));
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = m_sql.join(QLatin1Char('\n')).toUtf8();
    if (sqlite3_prepare_v2(m_database.connection(), text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        // throwLastError never returns, so the statement is finalized before it is called.
        sqlite3_finalize(statement);
        m_database.throwLastError(QString());
    }
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
        const char* rawName = sqlite3_bind_parameter_name(statement, i);
        // The engine reports the name with its leading sign, as in ":name". Dropping one character
        // matches the keys given to setParameter. A name never set binds as NULL.
        const QString name = rawName ? QString::fromUtf8(rawName + 1) : QString();
        const QVariant value = m_parameters.value(name);
        if (value.isNull()) {
            sqlite3_bind_null(statement, i);
        } else if (value.typeId() == QMetaType::QString) {
            const QByteArray utf8 = value.toString().toUtf8();
            sqlite3_bind_text(statement, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement, i, value.toLongLong());
        }
    }
    m_columns.clear();
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        m_columns << QString::fromUtf8(sqlite3_column_name(statement, c));
    m_rows.clear();
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QVector<QVariant> row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                row[c] = sqlite3_column_int64(statement, c);
                break;
            case SQLITE_FLOAT:
                row[c] = sqlite3_column_double(statement, c);
                break;
            // Text and blob columns both come back as a QString read from their UTF-8 text.
            default:
                row[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            }
        }
        m_rows.append(row);
    }
    sqlite3_finalize(statement);
    // A step that ends in an error throws after finalizing, and the query then stays inactive.
    if (rc != SQLITE_DONE)
        m_database.throwLastError(QString());
    m_active = true;
}

void Query::close()
{
    m_rows.clear();
    m_columns.clear();
    m_active = false;
}

QVariant Query::value(const QString& column) const
{
    const int c = int(m_columns.indexOf(column));
    if (c < 0 || m_rows.isEmpty())
        return {};
    return m_rows.first()[c];
}

qint32 Query::integerValue(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    const qlonglong number = v.toLongLong();
    // Wider values are refused rather than cut: 3000000000 throws instead of wrapping to a
    // negative number.
    if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        throw AppError(
            QStringLiteral("%1 の値 %2 は、扱える整数の範囲を超えています。").arg(column).arg(number));
    return qint32(number);
}
