#include "db/fieldref.h"

#include "base/apperror.h"
#include "db/table.h"

#include <QDateTime>

QString FieldRef::name() const
{
    return m_table->definition().fields[m_field].name;
}

QVariant FieldRef::value() const
{
    return m_table->currentRecord().value(m_field);
}

bool FieldRef::isNull() const
{
    return m_table->currentRecord().isNull(m_field);
}

qint32 FieldRef::asInteger() const
{
    return m_table->currentRecord().asInteger(m_field);
}

QString FieldRef::asString() const
{
    return m_table->currentRecord().asString(m_field);
}

DateTime FieldRef::asDateTime() const
{
    return m_table->currentRecord().asDateTime(m_field);
}

QByteArray FieldRef::asBytes() const
{
    return m_table->currentRecord().asBytes(m_field);
}

QString FieldRef::displayText() const
{
    const int row = m_table->currentRow();
    return row < 0 ? QString() : m_table->displayText(row, m_field);
}

void FieldRef::setValue(const QVariant& value)
{
    m_table->setFieldValue(m_field, value);
}

void FieldRef::setAsInteger(qint32 value)
{
    setValue(value);
}

void FieldRef::setAsString(const QString& value)
{
    setValue(value);
}

void FieldRef::setAsDateTime(const DateTime& value)
{
    setValue(QVariant::fromValue(value));
}

void FieldRef::setAsBytes(const QByteArray& value)
{
    setValue(value);
}

void FieldRef::clear()
{
    setValue(QVariant());
}

void FieldRef::setText(const QString& text)
{
    const FieldType type = m_table->definition().fields[m_field].type;
    const QString trimmed = text.trimmed();
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer: {
        if (trimmed.isEmpty()) {
            clear();
            return;
        }
        bool ok = false;
        const int value = trimmed.toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("'%1' は整数ではありません").arg(text));
        setAsInteger(value);
        return;
    }
    case FieldType::DateTime:
    case FieldType::Date: {
        if (trimmed.isEmpty()) {
            clear();
            return;
        }
        for (const QString& format : {QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy/M/d H:mm"),
                                      QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d H:mm:ss")}) {
            const QDateTime parsed = QDateTime::fromString(trimmed, format);
            if (parsed.isValid()) {
                setAsDateTime(DateTime::fromDate(parsed.date(), parsed.time()));
                return;
            }
        }
        throw AppError(QStringLiteral("'%1' は正しい日付ではありません").arg(text));
    }
    case FieldType::Text:
        setAsString(text);
        return;
    case FieldType::Blob:
        setAsBytes(text.toUtf8());
        return;
    }
}
