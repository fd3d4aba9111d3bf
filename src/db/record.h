#pragma once

#include "base/datetime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

struct TableDef;

// The values of one row in field order, calculated fields included. A null QVariant is
// the empty value; dates are DateTime, integers int, texts QString, blobs QByteArray.
//
// Only the fields that hold something are kept: a task row leaves half of its fields empty,
// and a project holds ten thousand rows. A reference from value() therefore holds only until
// the next setValue() on the same record.
class Record
{
public:
    // The most fields a table may have.
    static constexpr int MaxFields = 64;

    Record() = default;
    explicit Record(const TableDef* def);

    const TableDef* definition() const { return m_def; }
    int size() const { return m_size; }
    const QVariant& value(int field) const;
    const QVariant& value(const QString& field) const;

    bool isNull(int field) const { return value(field).isNull(); }
    // Empty values read as 0, day zero and the empty text.
    qint32 asInteger(int field) const;
    QString asString(int field) const;
    DateTime asDateTime(int field) const;
    QByteArray asBytes(int field) const;

    qint32 asInteger(const QString& field) const;
    QString asString(const QString& field) const;
    DateTime asDateTime(const QString& field) const;
    bool isNull(const QString& field) const;

    // Writes without any check: for the table itself and its calculation hook. The value is
    // taken before the record changes, so it may come from this record itself.
    void setValue(int field, QVariant value);
    void setValue(const QString& field, const QVariant& value);
    // Room for this many values, when the caller knows how many it will set.
    void reserve(int values) { m_values.reserve(values); }

private:
    int indexOf(const QString& field) const;
    // The position in m_values of the field's value, held or to be inserted.
    int slotOf(int field) const;

    const TableDef* m_def = nullptr;
    int m_size = 0;
    quint64 m_held = 0; // bit n: field n holds a value (one that is not an invalid QVariant)
    QVector<QVariant> m_values;
};
