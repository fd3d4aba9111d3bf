#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;

// An SQL query on the database with named parameters (":name"). Each open runs the SQL
// afresh; the result rows stay until the query is closed.
class Query
{
public:
    explicit Query(Database& database);

    QStringList& sql() { return m_sql; }
    const QStringList& sql() const { return m_sql; }
    void setParameter(const QString& name, const QVariant& value);
    QVariant parameter(const QString& name) const { return m_parameters.value(name); }

    void open();
    void close();
    bool isActive() const { return m_active; }

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The first row's value of a result column (an empty value when there is no row).
    QVariant value(const QString& column) const;
    // As value(), an empty value reading as 0.
    qint32 integerValue(const QString& column) const;

private:
    Database& m_database;
    QStringList m_sql;
    QHash<QString, QVariant> m_parameters;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    bool m_active = false;
};
