#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QTime>

#include <compare>
#include <cstdint>

// A calendar date with a time of day, to the millisecond, as local wall-clock time with no
// time zone: whole milliseconds since 1899-12-30 00:00. Integer milliseconds keep day
// arithmetic exact; days() gives the real-number day count that day counts compute with.
// Only years 1 to 9999 are representable: every constructor and arithmetic step that would
// leave that range throws AppError instead of producing a date that cannot be stored.
class DateTime
{
public:
    static constexpr qint64 MsPerDay = 86400000;

    DateTime() = default; // 1899-12-30 00:00, day zero

    static DateTime fromMilliseconds(qint64 ms);
    static DateTime fromDays(double days);
    static DateTime fromDate(const QDate& date, const QTime& time = QTime(0, 0));
    static DateTime fromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int msec = 0);
    // Parses "YYYY-MM-DD HH:MM:SS.SSS" (the stored form; seconds and milliseconds optional).
    static DateTime fromIsoText(const QString& text);

    qint64 milliseconds() const { return m_ms; }
    double days() const { return double(m_ms) / double(MsPerDay); }
    // The whole day number with the fraction dropped (towards zero, as a truncation of days()).
    qint64 wholeDays() const;

    QDate date() const;
    QTime time() const;
    int year() const { return date().year(); }
    int dayOfWeekIso() const { return date().dayOfWeek(); } // Monday 1 .. Sunday 7
    DateTime dateOnly() const;

    DateTime addDays(qint64 days) const;
    DateTime addMilliseconds(qint64 ms) const;
    // Calendar months; a day past the end of the target month becomes its last day.
    DateTime addMonths(int months) const;

    QString toIsoText() const;         // "YYYY-MM-DD HH:MM:SS.SSS"
    QString toDisplayDate() const;     // "yyyy/MM/dd"
    QString toDisplayDateTime() const; // "yyyy/MM/dd HH:mm" (time only when not midnight)

    static qint64 minMilliseconds();
    static qint64 maxMilliseconds();

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    explicit DateTime(qint64 ms) : m_ms(ms) {}
    static qint64 checked(qint64 ms);
    qint64 m_ms = 0;
};

Q_DECLARE_METATYPE(DateTime)
