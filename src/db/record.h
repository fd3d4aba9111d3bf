#pragma once

#include "base/datetime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

struct TableDef;

// The values of one row in field order, calculated fields included. A null QVariant is
// the empty value; dates are DateTime, integers int, texts QString, blobs QByteArray.
class Record
{
public:
    Record() = default;
    explicit Record(const TableDef* def);

    const TableDef* definition() const { return m_def; }
    int size() const { return int(m_values.size()); }
    const QVariant& value(int field) const { return m_values[field]; }
    QVariant& value(int field) { return m_values[field]; }
    const QVariant& value(const QString& field) const;

    bool isNull(int field) const { return m_values[field].isNull(); }
    // Empty values read as 0, day zero and the empty text.
    qint32 asInteger(int field) const;
    QString asString(int field) const;
    DateTime asDateTime(int field) const;
    QByteArray asBytes(int field) const;

    qint32 asInteger(const QString& field) const;
    QString asString(const QString& field) const;
    DateTime asDateTime(const QString& field) const;
    bool isNull(const QString& field) const;

    // Writes without any check: for the table itself and its calculation hook.
    void setValue(int field, const QVariant& value) { m_values[field] = value; }
    void setValue(int field, QVariant&& value) { m_values[field] = std::move(value); }
    void setValue(const QString& field, const QVariant& value);

private:
    int indexOf(const QString& field) const;

    const TableDef* m_def = nullptr;
    QVector<QVariant> m_values;
};
