#include "db/record.h"

#include "base/apperror.h"
#include "db/tabledef.h"

#include <QtGlobal>

#include <limits>

Record::Record(const TableDef* def) : m_def(def), m_values(def->fields.size()) {}

int Record::indexOf(const QString& field) const
{
    const int index = m_def->indexOf(field);
    Q_ASSERT_X(index >= 0, "Record", qPrintable(QStringLiteral("no field %1").arg(field)));
    return index;
}

const QVariant& Record::value(const QString& field) const
{
    return m_values[indexOf(field)];
}

qint32 Record::asInteger(int field) const
{
    const QVariant& v = m_values[field];
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Int)
        return v.toInt();
    if (v.typeId() == QMetaType::LongLong) {
        // A stored value beyond 32 bits (written by another program) is refused, never cut.
        const qlonglong number = v.toLongLong();
        if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw AppError(QStringLiteral("%1 の値 %2 は、扱える整数の範囲を超えています。")
                               .arg(m_def->fields[field].name)
                               .arg(number));
        return qint32(number);
    }
    if (v.canConvert<DateTime>() && v.typeId() == qMetaTypeId<DateTime>())
        return qint32(v.value<DateTime>().wholeDays());
    return v.toInt();
}

QString Record::asString(int field) const
{
    const QVariant& v = m_values[field];
    if (v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<DateTime>())
        return v.value<DateTime>().toDisplayDateTime();
    return v.toString();
}

DateTime Record::asDateTime(int field) const
{
    const QVariant& v = m_values[field];
    if (v.isNull() || v.typeId() != qMetaTypeId<DateTime>())
        return DateTime();
    return v.value<DateTime>();
}

QByteArray Record::asBytes(int field) const
{
    return m_values[field].toByteArray();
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
    m_values[indexOf(field)] = value;
}
