#include "db/fieldref.h"

#include "base/apperror.h"
#include "base/numerictext.h"
#include "db/table.h"

#include <QDateTime>

#include <optional>

namespace {

// A date as typed: year/month/day with or without a time, the ISO form, the Japanese form, or
// month and day alone, which is taken in the current year as Japanese date entry allows.
std::optional<QDateTime> parseUserDate(const QString& text)
{
    static const char* const withYear[] = {"yyyy/M/d", "yyyy/M/d H:mm", "yyyy/M/d H:mm:ss", "yyyy-M-d",
                                           "yyyy年M月d日"};
    for (const char* format : withYear) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromUtf8(format));
        if (parsed.isValid())
            return parsed;
    }
    const int year = QDate::currentDate().year();
    static const char* const withoutYear[] = {"M/d", "M-d", "M月d日"};
    for (const char* format : withoutYear) {
        // The year goes in front of the text, so that 2/29 is read in a leap year only.
        const QDate date = QDate::fromString(QString::number(year) + QLatin1Char('/') + text,
                                             QStringLiteral("yyyy/") + QString::fromUtf8(format));
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    return std::nullopt;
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
        if (const std::optional<QDateTime> parsed = parseUserDate(trimmed)) {
            setAsDateTime(DateTime::fromDate(parsed->date(), parsed->time()));
            return;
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
