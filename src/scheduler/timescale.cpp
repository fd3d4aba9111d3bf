/*
 * Implements the chart's column arithmetic. A moment becomes a day number (whole days since day 0,
 * floored), then a week-based column that skips hidden weekdays through the m_shownBefore and
 * m_shownAt tables; on the month scale it becomes year*12+month-1. Every change of units or work
 * days rebuilds those tables and rebases the origin, which re-derives the origin column and resets
 * the pixel offset. x is the column distance from the origin times the unit width, minus the
 * offset; scrolling moves that pixel count and splits it back into column and offset.
 */
#include "scheduler/timescale.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {
// Day 0 (1899-12-30) is a Saturday, so day 2 is the Monday the weeks are counted from.
constexpr qint64 FirstMonday = 2;

// Rounds toward negative infinity: floorDiv(-1, 7) is -1, where -1 / 7 is 0, so moments before day
// 0 land in the right day, week and year.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 dayNumber(const DateTime& moment)
{
    return floorDiv(moment.milliseconds(), DateTime::MsPerDay);
}

// The scheduler bit of a week position (Monday 0 .. Sunday 6).
int dayBit(int position)
{
    // Position 2 (Wednesday) gives 0x02 << 2 = 0x08; Sunday breaks the shift and takes the lowest
    // bit.
    return position == 6 ? 0x01 : 0x02 << position;
}

qint64 monthColumn(const QDate& date)
{
    // March 2024 gives 2024*12+2 = 24290, and floorDiv(24290, 12) returns the year 2024.
    return qint64(date.year()) * 12 + date.month() - 1;
}

// DateTime reports a moment outside years 1..9999 with its own message.
[[noreturn]] void outOfRange()
{
    // Asks DateTime for one millisecond past its maximum so that DateTime raises its own error.
    DateTime::fromMilliseconds(DateTime::maxMilliseconds() + 1);
    Q_UNREACHABLE();
}

// One character per weekday, Monday first, indexed by dayOfWeek()-1.
const QString WeekdayNames = QStringLiteral("月火水木金土日");
} // namespace

TimeScale::TimeScale()
{
    rebuildDays();
    setOrigin(DateTime::fromDate(QDate::currentDate()));
}

void TimeScale::setUnits(ScaleUnit major, ScaleUnit minor)
{
    // Q_ASSERT checks this only in debug builds.
    Q_ASSERT((major == ScaleUnit::Week && minor == ScaleUnit::Day) ||
             (major == ScaleUnit::Year && minor == ScaleUnit::Month));
    m_major = major;
    m_minor = minor;
    // Column numbers mean different things on the day and month scales, so the origin column is
    // recomputed from the origin moment.
    rebase();
}

void TimeScale::setUnitWidth(int width)
{
    m_width = std::max(width, MinimumUnitWidth);
    // The offset must stay inside one column, so narrowing the width clips it to width-1.
    m_offset = std::min(m_offset, m_width - 1);
}

void TimeScale::setWorkDays(int bits)
{
    m_workDays = bits & AllDays;
    rebuildDays();
}

void TimeScale::setWorkDaysOnly(bool on)
{
    m_workDaysOnly = on;
    rebuildDays();
}

bool TimeScale::hidesDays() const
{
    // With no work days, or with all of them, nothing is hidden and every day keeps its column.
    return m_workDaysOnly && m_minor == ScaleUnit::Day && m_workDays != 0 && m_workDays != AllDays;
}

bool TimeScale::isShown(const QDate& date) const
{
    return !hidesDays() || (m_workDays & dayBit(date.dayOfWeek() - 1)) != 0;
}

bool TimeScale::isWorkDay(const QDate& date) const
{
    return m_workDays == 0 || (m_workDays & dayBit(date.dayOfWeek() - 1)) != 0;
}

void TimeScale::rebuildDays()
{
    const bool hides = hidesDays();
    m_shownPerWeek = 0;
    for (int position = 0; position < 7; ++position) {
        // With Monday to Friday shown, shownBefore becomes 0,1,2,3,4,5,5,5 and shownAt 0..4. A
        // Saturday or Sunday then maps to week*5+5, which is next Monday's column.
        m_shownBefore[position] = m_shownPerWeek;
        if (!hides || (m_workDays & dayBit(position)) != 0)
            m_shownAt[m_shownPerWeek++] = position;
    }
    m_shownBefore[7] = m_shownPerWeek;
    rebase();
}

void TimeScale::rebase()
{
    // Clamping keeps an origin outside years 1..9999 on the time line; the moment then snaps to
    // its column's start.
    m_originColumn = std::clamp(columnOf(m_originMoment), firstColumn(), lastColumn());
    m_originMoment = columnStart(m_originColumn);
    m_offset = 0;
}

int TimeScale::weekPosition(qint64 day)
{
    const qint64 fromMonday = day - FirstMonday;
    // Day 2 gives 0 (Monday); day 1 gives -1 - (-1)*7 = 6 (Sunday).
    return int(fromMonday - floorDiv(fromMonday, 7) * 7);
}

qint64 TimeScale::columnOf(const DateTime& moment) const
{
    if (m_minor == ScaleUnit::Month)
        return monthColumn(moment.date());
    const qint64 day = dayNumber(moment);
    const qint64 week = floorDiv(day - FirstMonday, 7);
    // With only Monday to Friday shown, day 9 (a Monday) is week 1 and column 1*5+0 = 5.
    return week * m_shownPerWeek + m_shownBefore[weekPosition(day)];
}

qint64 TimeScale::dayOfColumn(qint64 column) const
{
    const qint64 week = floorDiv(column, m_shownPerWeek);
    const int nth = int(column - week * m_shownPerWeek);
    // The inverse of columnOf: column 5 with five shown days is week 1, nth 0, day 2+7+0 = 9. It
    // only returns shown days.
    return FirstMonday + week * 7 + m_shownAt[nth];
}

DateTime TimeScale::columnStart(qint64 column) const
{
    if (m_minor == ScaleUnit::Month) {
        const qint64 year = floorDiv(column, 12);
        if (year < 1 || year > 9999)
            outOfRange();
        return DateTime::fromDate(int(year), int(column - year * 12) + 1, 1);
    }
    const qint64 day = dayOfColumn(column);
    // Overflow of the multiplication is impossible within the columns of years 1..9999, and
    // fromMilliseconds rejects anything outside them.
    const qint64 limit = DateTime::maxMilliseconds() / DateTime::MsPerDay + 1;
    return DateTime::fromMilliseconds(std::clamp(day, -limit, limit) * DateTime::MsPerDay);
}

qint64 TimeScale::firstColumn() const
{
    return columnOf(DateTime::fromMilliseconds(DateTime::minMilliseconds()));
}

qint64 TimeScale::lastColumn() const
{
    // A hidden last day maps past the end; the last shown day then holds the end.
    const qint64 column = columnOf(DateTime::fromMilliseconds(DateTime::maxMilliseconds()));
    const qint64 day = dayNumber(DateTime::fromMilliseconds(DateTime::maxMilliseconds()));
    return (m_minor == ScaleUnit::Day && dayOfColumn(column) > day) ? column - 1 : column;
}

double TimeScale::position(const DateTime& moment) const
{
    const qint64 column = columnOf(moment);
    if (m_minor == ScaleUnit::Month) {
        const QDate date = moment.date();
        // Noon on the 16th of a 30-day month gives 15.5, so position is column + 15.5/30.
        const double intoMonth =
            double(date.day() - 1) + moment.time().msecsSinceStartOfDay() / double(DateTime::MsPerDay);
        return double(column) + intoMonth / date.daysInMonth();
    }
    // A hidden day's moment is the left edge of the next shown column, with no fraction.
    if (!isShown(moment.date()))
        return double(column);
    const qint64 intoDay = moment.milliseconds() - dayNumber(moment) * DateTime::MsPerDay;
    return double(column) + double(intoDay) / double(DateTime::MsPerDay);
}

DateTime TimeScale::shifted(const DateTime& moment, qint64 columns) const
{
    if (m_minor == ScaleUnit::Month) {
        // No shift of more than 10000 years of months can stay inside 1..9999.
        if (std::abs(columns) > 12 * 10000)
            outOfRange();
        return moment.addMonths(int(columns));
    }
    // The time of a hidden day is dropped, so the result starts a shown day.
    const qint64 intoDay =
        isShown(moment.date()) ? moment.milliseconds() - dayNumber(moment) * DateTime::MsPerDay : 0;
    return columnStart(columnOf(moment) + columns).addMilliseconds(intoDay);
}

void TimeScale::setOrigin(const DateTime& moment)
{
    m_originMoment = moment;
    rebase();
}

void TimeScale::scrollBy(qint64 dx)
{
    const qint64 first = firstColumn(), last = lastColumn();
    // Pixels are counted from the first column's left edge and clamped to the left edge of the
    // last column. Width 35 and 80 pixels give column first+2 with offset 10.
    const qint64 pixels =
        std::clamp((m_originColumn - first) * m_width + m_offset + dx, qint64(0), (last - first) * m_width);
    m_originColumn = first + pixels / m_width;
    m_offset = int(pixels % m_width);
    m_originMoment = columnStart(m_originColumn);
}

double TimeScale::xOf(const DateTime& moment) const
{
    return (position(moment) - double(m_originColumn)) * m_width - m_offset;
}

double TimeScale::xOfColumn(qint64 column) const
{
    return double(column - m_originColumn) * m_width - m_offset;
}

qint64 TimeScale::columnAt(double x) const
{
    // floor, so an x just left of the origin column's edge falls in the column before it.
    return m_originColumn + qint64(std::floor((x + m_offset) / m_width));
}

DateTime TimeScale::dateAt(double x) const
{
    const qint64 column = std::clamp(columnAt(x), firstColumn(), lastColumn());
    // The fraction across the column is scaled by its length in days, the month's day count on the
    // month scale.
    const double fraction = std::clamp((x - xOfColumn(column)) / m_width, 0.0, 1.0);
    const DateTime start = columnStart(column);
    const double unitDays = m_minor == ScaleUnit::Month ? start.date().daysInMonth() : 1.0;
    const qint64 ms = qint64(std::llround(fraction * unitDays * DateTime::MsPerDay));
    // Keeps the last column's right edge from passing the end of the time line.
    return DateTime::fromMilliseconds(std::min(start.milliseconds() + ms, DateTime::maxMilliseconds()));
}

QString TimeScale::minorCaption(qint64 column) const
{
    const QDate date = columnStart(column).date();
    if (m_minor == ScaleUnit::Month)
        return m_width >= 30 ? QStringLiteral("%1月").arg(date.month()) : QString::number(date.month());
    if (m_width >= 40)
        return QStringLiteral("%1(%2)").arg(date.day()).arg(WeekdayNames.at(date.dayOfWeek() - 1));
    return QString::number(date.day());
}

qint64 TimeScale::majorKey(qint64 column) const
{
    if (m_minor == ScaleUnit::Month)
        return floorDiv(column, 12);
    // Counts weeks from the first Monday, so all shown days of one week share a key.
    return floorDiv(dayOfColumn(column) - FirstMonday, 7);
}

QString TimeScale::majorCaption(qint64 column) const
{
    if (m_minor == ScaleUnit::Month)
        return QStringLiteral("%1年").arg(majorKey(column));
    const QDate date = columnStart(column).date();
    // The caption names the Monday of the column's week, even when that Monday is hidden.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    return QStringLiteral("%1年%2月%3日の週").arg(monday.year()).arg(monday.month()).arg(monday.day());
}
