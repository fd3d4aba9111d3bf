/*
 * Stores a row sparsely: bit i of m_held says that field i has a value, and m_values holds only
 * those values, in field order. A field's slot is the number of held fields below it, so setting
 * or clearing one field shifts the later slots. A definition with more than MaxFields fields ends
 * the process. Lookups by name go through the definition.
 */
#include "db/record.h"

#include "base/apperror.h"
#include "db/tabledef.h"

#include <QtGlobal>

#include <bit>
#include <limits>

Record::Record(const TableDef* def) : m_def(def), m_size(int(def->fields.size()))
{
    if (m_size > MaxFields)
        qFatal("Table %s has %d fields; a record holds at most %d", qPrintable(def->name), m_size, MaxFields);
}

int Record::slotOf(int field) const
{
    // For example, held bits 0b10110 and field 4 mask to 0b00110, which gives slot 2.
    return std::popcount(m_held & ((quint64(1) << field) - 1));
}

const QVariant& Record::value(int field) const
{
    Q_ASSERT(field >= 0 && field < m_size);
    // An unheld field returns one shared empty value, so the returned reference stays valid.
    static const QVariant empty;
    if (!(m_held & (quint64(1) << field)))
        return empty;
    return m_values[slotOf(field)];
}

void Record::setValue(int field, QVariant value)
{
    Q_ASSERT(field >= 0 && field < m_size);
    const quint64 bit = quint64(1) << field;
    const int slot = slotOf(field);
    // An invalid QVariant means empty: it removes the slot and clears the bit, which keeps
    // m_values one-to-one with the set bits.
    if (m_held & bit) {
        if (value.isValid()) {
            m_values[slot] = std::move(value);
        } else {
            m_values.remove(slot);
            m_held &= ~bit;
        }
    } else if (value.isValid()) {
        m_values.insert(slot, std::move(value));
        m_held |= bit;
    }
}

int Record::indexOf(const QString& field) const
{
    const int index = m_def->indexOf(field);
    Q_ASSERT_X(index >= 0, "Record", qPrintable(QStringLiteral("no field %1").arg(field)));
    return index;
}

const QVariant& Record::value(const QString& field) const
{
    return value(indexOf(field));
}

qint32 Record::asInteger(int field) const
{
    const QVariant& v = value(field);
    // An empty field reads as 0.
    if (v.isNull())
        return 0;
    // The stored types are read directly: the chart and the grids read every row this way.
    if (v.typeId() == QMetaType::Int)
        return *static_cast<const int*>(v.constData());
    if (v.typeId() == QMetaType::LongLong) {
        // A stored value beyond 32 bits (written by another program) is refused, never cut.
        const qlonglong number = v.toLongLong();
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw AppError(QStringLiteral("%1 の値 %2 は、扱える整数の範囲を超えています。")
                               .arg(m_def->fields[field].name)
                               .arg(number));
        return qint32(number);
    }
    // A DateTime reads as its count of whole days.
    if (v.canConvert<DateTime>() && v.typeId() == qMetaTypeId<DateTime>())
        return qint32(v.value<DateTime>().wholeDays());
    return v.toInt();
}

QString Record::asString(int field) const
{
    const QVariant& v = value(field);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    // A DateTime becomes its display form rather than its raw value.
    if (v.typeId() == qMetaTypeId<DateTime>())
        return v.value<DateTime>().toDisplayDateTime();
    return v.toString();
}

DateTime Record::asDateTime(int field) const
{
    const QVariant& v = value(field);
    // A value of any other type reads as a default DateTime and is not converted.
    if (v.isNull() || v.typeId() != qMetaTypeId<DateTime>())
        return DateTime();
    return v.value<DateTime>();
}

QByteArray Record::asBytes(int field) const
{
    const QVariant& v = value(field);
    if (v.isNull())
        return {};
    // Other types convert through QVariant::toByteArray.
    return v.toByteArray();
}

qint32 Record::asInteger(const QString& field) const
{
    return asInteger(indexOf(field));
}

QString Record::asString(const QString& field) const
{
    return asString(indexOf(field));
}

DateTime Record::asDateTime(const QString& field) const
{
    return asDateTime(indexOf(field));
}

bool Record::isNull(const QString& field) const
{
    return isNull(indexOf(field));
}

void Record::setValue(const QString& field, const QVariant& value)
{
    setValue(indexOf(field), value);
}
