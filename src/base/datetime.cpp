/*
 * Keeps a moment as milliseconds since midnight of 1899-12-30. Every constructor and arithmetic
 * step throws AppError when the result would leave 0001-01-01 through 9999-12-31. The date, time
 * and day-truncation helpers use floor division, so moments before day zero still split into an
 * earlier date and a non-negative time of day.
 */
#include "base/datetime.h"

#include "base/apperror.h"

#include <cmath>

namespace {
const qint64 kDayZeroJulian = QDate(1899, 12, 30).toJulianDay();

// Rounds toward negative infinity: floorDiv(-1, 86400000) is -1, where plain division gives 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

[[noreturn]] void throwRange()
{
    throw AppError(QStringLiteral("日付が有効範囲 (0001/01/01 - 9999/12/31) を超えています"));
}
} // namespace

qint64 DateTime::minMilliseconds()
{
    return (QDate(1, 1, 1).toJulianDay() - kDayZeroJulian) * MsPerDay;
}

qint64 DateTime::maxMilliseconds()
{
    // One day past 9999-12-31 minus one millisecond, so the whole last day is in range.
    return (QDate(9999, 12, 31).toJulianDay() - kDayZeroJulian + 1) * MsPerDay - 1;
}

qint64 DateTime::checked(qint64 ms)
{
    if (ms < minMilliseconds() || ms > maxMilliseconds())
        throwRange();
    return ms;
}

DateTime DateTime::fromMilliseconds(qint64 ms)
{
    return DateTime(checked(ms));
}

DateTime DateTime::fromDays(double days)
{
    // Rounds to the nearest millisecond, so 1.5 days becomes 129600000. NaN and infinity fail
    // isfinite and throw.
    const double ms = std::round(days * double(MsPerDay));
    if (!std::isfinite(ms) || ms < double(minMilliseconds()) || ms > double(maxMilliseconds()))
        throwRange();
    return DateTime(qint64(ms));
}

DateTime DateTime::fromDate(const QDate& date, const QTime& time)
{
    // QDate accepts years outside 1 to 9999, so the range is checked here before any arithmetic.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throwRange();
    // An invalid time counts as midnight.
    const QTime t = time.isValid() ? time : QTime(0, 0);
    return DateTime(checked((date.toJulianDay() - kDayZeroJulian) * MsPerDay + t.msecsSinceStartOfDay()));
}

DateTime DateTime::fromDate(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return fromDate(QDate(year, month, day), QTime(hour, minute, second, msec));
}

DateTime DateTime::fromIsoText(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    for (const char* format : formats) {
        const QString f = QString::fromLatin1(format);
        // The date part is parsed on every pass; an invalid one ends the loop and falls through to
        // the throw.
        const QString datePart = t.left(10);
        const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            break;
        // The date-only format is last and accepts only text of exactly ten characters.
        if (f.length() == 10) {
            if (t.length() == 10)
                return fromDate(date);
            continue;
        }
        const QTime time = QTime::fromString(t.mid(11), f.mid(11));
        // The time starts at index 11 and must follow a single space. For example, "2024-01-05
        // 09:30" fails the first two formats and matches "HH:mm".
        if (time.isValid() && t.at(10) == QLatin1Char(' '))
            return fromDate(date, time);
    }
    throw AppError(QStringLiteral("'%1' は正しい日付ではありません").arg(text));
}

qint64 DateTime::wholeDays() const
{
    // Truncates toward zero, unlike date(): -1 ms gives 0 here but the day before day zero there.
    return m_ms / MsPerDay;
}

QDate DateTime::date() const
{
    return QDate::fromJulianDay(kDayZeroJulian + floorDiv(m_ms, MsPerDay));
}

QTime DateTime::time() const
{
    return QTime::fromMSecsSinceStartOfDay(int(m_ms - floorDiv(m_ms, MsPerDay) * MsPerDay));
}

DateTime DateTime::dateOnly() const
{
    return DateTime(floorDiv(m_ms, MsPerDay) * MsPerDay);
}

DateTime DateTime::addDays(qint64 days) const
{
    // Bounding days first keeps days*MsPerDay from overflowing before checked sees it.
    if (days > 4000000 || days < -4000000)
        throwRange();
    return DateTime(checked(m_ms + days * MsPerDay));
}

DateTime DateTime::addMilliseconds(qint64 ms) const
{
    // The bound keeps m_ms+ms within qint64, so checked gets a true sum.
    if (ms > maxMilliseconds() - minMilliseconds() || ms < minMilliseconds() - maxMilliseconds())
        throwRange();
    return DateTime(checked(m_ms + ms));
}

DateTime DateTime::addMonths(int months) const
{
    const QDate d = date();
    // 2024-01-31 plus one month: floorDiv gives year 2024 and month 2, the day is clamped to 29,
    // so the result is 2024-02-29. Going back from January of year 1 gives year 0, which throws.
    const qint64 monthIndex = qint64(d.year()) * 12 + (d.month() - 1) + months;
    const qint64 year = floorDiv(monthIndex, 12);
    const int month = int(monthIndex - year * 12) + 1;
    if (year < 1 || year > 9999)
        throwRange();
    const int lastDay = QDate(int(year), month, 1).daysInMonth();
    return fromDate(QDate(int(year), month, std::min(d.day(), lastDay)), time());
}

QString DateTime::toIsoText() const
{
    const QDate d = date();
    const QTime t = time();
    return QStringLiteral("%1-%2-%3 %4")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.toString(QStringLiteral("HH:mm:ss.zzz")));
}

QString DateTime::toDisplayDate() const
{
    const QDate d = date();
    return QStringLiteral("%1/%2/%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString DateTime::toDisplayDateTime() const
{
    const QTime t = time();
    // A time of exactly midnight is shown as the date alone.
    if (t == QTime(0, 0))
        return toDisplayDate();
    return toDisplayDate() + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm"));
}
