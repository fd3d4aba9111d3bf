#include "db/fieldref.h"

#include "base/apperror.h"
#include "base/numerictext.h"
#include "db/table.h"

#include <QDate>
#include <QTime>

namespace {

// A calendar date as typed: year/month/day, the ISO form, the Japanese form, or month and day
// alone, which is taken in the current year as Japanese date entry allows. Invalid when none
// of these reads it.
QDate parseUserDate(const QString& text)
{
    static const char* const withYear[] = {"yyyy/M/d", "yyyy-M-d", "yyyy年M月d日"};
    for (const char* format : withYear) {
        const QDate date = QDate::fromString(text, QString::fromUtf8(format));
        if (date.isValid())
            return date;
    }
    const QString year = QString::number(QDate::currentDate().year());
    static const char* const withoutYear[] = {"M/d", "M-d", "M月d日"};
    for (const char* format : withoutYear) {
        // The year goes in front of the text, so that 2/29 is read in a leap year only.
        const QDate date = QDate::fromString(year + QLatin1Char('/') + text,
                                             QStringLiteral("yyyy/") + QString::fromUtf8(format));
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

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
    // Digits typed full-width by an input method are the same numbers.
    const QString trimmed = type == FieldType::Text || type == FieldType::Blob
                                ? text.trimmed()
                                : normalizedNumericText(text).trimmed();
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
        // A calendar date and a wall-clock time, read apart: read together as a local moment,
        // a midnight that the clocks skip where the time zone changes would become 01:00.
        const QString datePart = trimmed.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        const QString timePart = trimmed.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty);
        const QDate date = parseUserDate(datePart);
        QTime time(0, 0);
        if (!timePart.isEmpty()) {
            time = QTime::fromString(timePart, QStringLiteral("H:mm"));
            if (!time.isValid())
                time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        }
        if (!date.isValid() || !time.isValid())
            throw AppError(QStringLiteral("'%1' は正しい日付ではありません").arg(text));
        setAsDateTime(DateTime::fromDate(date, time));
        return;
    }
    case FieldType::Text:
        setAsString(text);
        return;
    case FieldType::Blob:
        setAsBytes(text.toUtf8());
        return;
    }
}
