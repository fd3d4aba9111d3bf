#pragma once

#include "base/datetime.h"

#include <QString>

#include <array>

// Units of the two bands of the time scale.
enum class ScaleUnit
{
    Day,
    Week,
    Month,
    Year,
};

// The chart's time line, free of widgets: maps dates to x and back.
//
// The time line is cut into columns, one per minor unit (a day or a month), numbered from a
// fixed epoch. When only work days are shown on the day scale, the other days get no column at
// all, so a bar across a hidden weekend is drawn (and dragged) without the gap. A moment inside
// a hidden day sits at the left edge of the next shown column. The view's x = 0 is a pixel
// offset into the origin column; the origin can be scrolled anywhere within years 1..9999.
class TimeScale
{
public:
    static constexpr int MinimumUnitWidth = 15;
    // Scheduler bits of the weekdays: Sunday 0x01, Monday 0x02 .. Saturday 0x40.
    static constexpr int AllDays = 0x7F;

    TimeScale();

    // Weeks over days, or years over months (other pairs are a programming error).
    void setUnits(ScaleUnit major, ScaleUnit minor);
    ScaleUnit majorUnit() const { return m_major; }
    ScaleUnit minorUnit() const { return m_minor; }

    // Pixels per column; anything under MinimumUnitWidth is raised to it.
    void setUnitWidth(int width);
    int unitWidth() const { return m_width; }

    void setWorkDays(int bits);
    int workDays() const { return m_workDays; }
    void setWorkDaysOnly(bool on);
    bool workDaysOnly() const { return m_workDaysOnly; }
    // Whether some days have no column: only work days on the day scale, with a non-empty set.
    bool hidesDays() const;
    bool isShown(const QDate& date) const;
    // Whether the date's weekday is in the work-day set; with an empty set no day is told
    // apart, as the chart then shows every day.
    bool isWorkDay(const QDate& date) const;

    // The column holding moment (a hidden day gives the next shown column).
    qint64 columnOf(const DateTime& moment) const;
    // The first moment of column; throws AppError for a column outside years 1..9999.
    DateTime columnStart(qint64 column) const;
    qint64 firstColumn() const;
    qint64 lastColumn() const;
    // The position of moment in columns, with the fraction of its column.
    double position(const DateTime& moment) const;
    // moment moved by whole columns, keeping its place inside its unit (the time of day, or the
    // day of the month as far as the target month has it). Throws AppError outside 1..9999.
    DateTime shifted(const DateTime& moment, qint64 columns) const;

    // The column containing moment becomes the first one of the view, at x = 0.
    void setOrigin(const DateTime& moment);
    qint64 originColumn() const { return m_originColumn; }
    int originOffset() const { return m_offset; }
    // Moves the view by dx pixels (positive: later), stopping at the ends of the time line.
    void scrollBy(qint64 dx);

    double xOf(const DateTime& moment) const;
    double xOfColumn(qint64 column) const;
    // The column under x, not limited to the time line.
    qint64 columnAt(double x) const;
    // The moment at x, limited to the time line.
    DateTime dateAt(double x) const;

    // Band captions in Japanese.
    QString minorCaption(qint64 column) const;
    // Columns with equal keys share one cell of the upper band.
    qint64 majorKey(qint64 column) const;
    QString majorCaption(qint64 column) const;

private:
    static int weekPosition(qint64 day); // Monday 0 .. Sunday 6
    qint64 dayOfColumn(qint64 column) const;
    void rebuildDays();
    void rebase();

    ScaleUnit m_major = ScaleUnit::Week;
    ScaleUnit m_minor = ScaleUnit::Day;
    int m_width = 35;
    int m_workDays = AllDays;
    bool m_workDaysOnly = false;
    // Shown days, by week position from Monday: how many shown positions come before each, and
    // the position of the n-th shown day.
    std::array<int, 8> m_shownBefore{};
    std::array<int, 7> m_shownAt{};
    int m_shownPerWeek = 7;
    DateTime m_originMoment;
    qint64 m_originColumn = 0;
    int m_offset = 0;
};
