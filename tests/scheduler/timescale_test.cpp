/*
 * Checks TimeScale, which maps moments to pixel x positions in columns of one minor unit, a day or
 * a month, measured from an origin, optionally skipping days outside a work-day mask. makeScale
 * builds each scale from a ScaleSetup with 20-pixel columns unless stated, so expected positions
 * are column counts times the width. The tests cover xOf and its inverse dateAt, origin snapping,
 * shifting by columns, scroll limits at years 1 and 9999, the minimum unit width and the major
 * band keys and captions.
 */
#include "base/apperror.h"
#include "scheduler/timescale.h"

#include <gtest/gtest.h>

namespace {
// Bits 1 to 5 of the work-day mask, Monday to Friday.
constexpr int MondayToFriday = 0x3E;

DateTime at(int year, int month, int day, int hour = 0)
{
    return DateTime::fromDate(year, month, day, hour);
}

struct ScaleSetup
{
    ScaleUnit major = ScaleUnit::Week;
    ScaleUnit minor = ScaleUnit::Day;
    int workDays = TimeScale::AllDays;
    bool workDaysOnly = false;
};

TimeScale makeScale(const ScaleSetup& setup, const DateTime& origin, int width = 20)
{
    TimeScale scale;
    scale.setUnits(setup.major, setup.minor);
    scale.setWorkDays(setup.workDays);
    scale.setWorkDaysOnly(setup.workDaysOnly);
    scale.setUnitWidth(width);
    scale.setOrigin(origin);
    return scale;
}

// Days is the default setup: week bands over day columns, with every day shown.
const ScaleSetup Days;
const ScaleSetup WorkDays{ScaleUnit::Week, ScaleUnit::Day, MondayToFriday, true};
const ScaleSetup Months{ScaleUnit::Year, ScaleUnit::Month};
} // namespace

TEST(TimeScaleTest, MapsMomentsToX)
{
    struct Row
    {
        const char* name;
        ScaleSetup setup;
        DateTime origin;
        DateTime moment;
        double x;
    };
    // 2026-12-07 is a Monday.
    const Row rows[] = {
        {"third day", Days, at(2026, 12, 7), at(2026, 12, 9), 40},
        {"noon is half a column", Days, at(2026, 12, 7), at(2026, 12, 9, 12), 50},
        {"before the origin", Days, at(2026, 12, 7), at(2026, 12, 6), -20},
        {"weekend shown without the option",
         {ScaleUnit::Week, ScaleUnit::Day, MondayToFriday, false},
         at(2026, 12, 7),
         at(2026, 12, 14),
         140},
        {"next Monday right after Friday", WorkDays, at(2026, 12, 7), at(2026, 12, 14), 100},
        {"Friday noon", WorkDays, at(2026, 12, 7), at(2026, 12, 11, 12), 90},
        {"hidden Saturday sits at Monday's edge", WorkDays, at(2026, 12, 7), at(2026, 12, 12, 10), 100},
        {"hidden weekend before the origin", WorkDays, at(2026, 12, 14), at(2026, 12, 11), -20},
        {"empty work-day set shows all days",
         {ScaleUnit::Week, ScaleUnit::Day, 0, true},
         at(2026, 12, 7),
         at(2026, 12, 14),
         140},
        {"month scale starts at the first of the month", Months, at(2026, 12, 15), at(2027, 1, 1), 20},
        {"mid February is half its column", Months, at(2026, 12, 15), at(2027, 2, 15), 50},
        {"work days only leaves months whole",
         {ScaleUnit::Year, ScaleUnit::Month, MondayToFriday, true},
         at(2026, 12, 1),
         at(2027, 1, 1),
         20},
    };
    // Worked examples with 20-pixel columns: 12/9 is two days after the 12/7 origin, giving x 40.
    // Friday noon with weekends hidden is 4.5 columns, giving x 90. A 12/15 month origin snaps to
    // 12/1, so 2/15 is two columns plus 14 of February's 28 days, giving x 50.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TimeScale scale = makeScale(row.setup, row.origin);
        EXPECT_DOUBLE_EQ(scale.xOf(row.moment), row.x);
    }
}

TEST(TimeScaleTest, XMapsBackToTheMoment)
{
    struct Row
    {
        const char* name;
        ScaleSetup setup;
        DateTime moment;
    };
    const Row rows[] = {
        {"day start", Days, at(2026, 12, 9)},
        {"afternoon", Days, at(2026, 12, 9, 15)},
        {"Monday after a hidden weekend", WorkDays, at(2026, 12, 14, 6)},
        {"Friday evening", WorkDays, at(2026, 12, 11, 18)},
        {"leap day", Months, at(2028, 2, 29)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row uses a 12/1 origin and 24-pixel columns. xOf then dateAt must return the exact
        // moment, hours included, also across a hidden weekend and on 29 February.
        const TimeScale scale = makeScale(row.setup, at(2026, 12, 1), 24);
        EXPECT_EQ(scale.dateAt(scale.xOf(row.moment)), row.moment);
    }
}

TEST(TimeScaleTest, OriginOnAHiddenDayMovesToTheNextWorkDay)
{
    // Saturday 12/12 is hidden, so the origin column starts on Monday 12/14. Mask 0x7C hides
    // Monday, so a Monday origin moves to Tuesday; a month scale instead snaps to the first of the
    // month.
    const TimeScale saturday = makeScale(WorkDays, at(2026, 12, 12));
    EXPECT_EQ(saturday.columnStart(saturday.originColumn()), at(2026, 12, 14));

    const ScaleSetup noMonday{ScaleUnit::Week, ScaleUnit::Day, 0x7C, true};
    const TimeScale monday = makeScale(noMonday, at(2026, 12, 7));
    EXPECT_EQ(monday.columnStart(monday.originColumn()), at(2026, 12, 8));

    const TimeScale months = makeScale(Months, at(2026, 12, 12));
    EXPECT_EQ(months.columnStart(months.originColumn()), at(2026, 12, 1));
}

TEST(TimeScaleTest, ShiftsByWholeColumnsAcrossHiddenDays)
{
    struct Row
    {
        const char* name;
        ScaleSetup setup;
        DateTime moment;
        qint64 columns;
        DateTime expected;
    };
    const Row rows[] = {
        {"one day, time kept", Days, at(2026, 12, 11, 9), 1, at(2026, 12, 12, 9)},
        {"Friday plus one is Monday", WorkDays, at(2026, 12, 11, 9), 1, at(2026, 12, 14, 9)},
        {"Monday minus one is Friday", WorkDays, at(2026, 12, 14), -1, at(2026, 12, 11)},
        {"hidden Saturday counts from Monday", WorkDays, at(2026, 12, 12, 10), 0, at(2026, 12, 14)},
        {"a month, day clipped to the month's end", Months, at(2027, 1, 31), 1, at(2027, 2, 28)},
        {"a year back", Months, at(2027, 3, 1), -12, at(2026, 3, 1)},
    };
    // shifted moves by whole columns, keeps the time of day and skips hidden days. A moment on a
    // hidden day counts from the start of the next shown day, and month steps clip the day, so
    // 1/31 plus one month is 2/28.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(makeScale(row.setup, at(2026, 12, 1)).shifted(row.moment, row.columns), row.expected);
    }
}

TEST(TimeScaleTest, ScrollingStopsAtTheEndsOfTheTimeLine)
{
    TimeScale scale = makeScale(Days, at(1, 1, 3));
    // From 1/3 of year 1, scrolling 1000 pixels back stops at the first column, 1/1 of year 1,
    // with no offset left.
    scale.scrollBy(-1000);
    EXPECT_EQ(scale.originColumn(), scale.firstColumn());
    EXPECT_EQ(scale.originOffset(), 0);
    EXPECT_EQ(scale.columnStart(scale.originColumn()), at(1, 1, 1));

    scale.setOrigin(at(9999, 12, 30));
    // Scrolling far forward stops at the last column, 9999/12/31; asking for the column after it
    // throws AppError.
    scale.scrollBy(1000000);
    EXPECT_EQ(scale.originColumn(), scale.lastColumn());
    EXPECT_EQ(scale.columnStart(scale.lastColumn()), at(9999, 12, 31));
    EXPECT_THROW(scale.columnStart(scale.lastColumn() + 1), AppError);

    // From the start of the last column, 25 pixels back with 20-pixel units passes the 12/30
    // column and reaches 15 pixels into the 12/29 column.
    scale.scrollBy(-25);
    EXPECT_EQ(scale.columnStart(scale.originColumn()), at(9999, 12, 29));
    EXPECT_EQ(scale.originOffset(), 15);
}

TEST(TimeScaleTest, UnitWidthIsRaisedToTheMinimum)
{
    TimeScale scale;
    scale.setUnitWidth(10);
    EXPECT_EQ(scale.unitWidth(), TimeScale::MinimumUnitWidth);
    scale.setUnitWidth(15);
    EXPECT_EQ(scale.unitWidth(), 15);
}

TEST(TimeScaleTest, BandsGroupWeeksFromMondayAndYears)
{
    const TimeScale days = makeScale(Days, at(2026, 12, 1), 40);
    const qint64 monday = days.columnOf(at(2026, 12, 7));
    // Day columns from Monday through Sunday, six columns on, share one major key; the Sunday
    // before and the next Monday differ.
    EXPECT_EQ(days.majorKey(monday), days.majorKey(monday + 6));
    EXPECT_NE(days.majorKey(monday), days.majorKey(monday - 1));
    EXPECT_NE(days.majorKey(monday), days.majorKey(monday + 7));
    // The week band names its Monday whichever day is asked, here Thursday; day columns show the
    // day number and weekday.
    EXPECT_EQ(days.majorCaption(monday + 3), QStringLiteral("2026年12月7日の週"));
    EXPECT_EQ(days.minorCaption(monday + 2), QStringLiteral("9(水)"));

    const TimeScale months = makeScale(Months, at(2026, 12, 1), 30);
    const qint64 december = months.columnOf(at(2026, 12, 1));
    // On a month scale the year band splits between December and January.
    EXPECT_NE(months.majorKey(december), months.majorKey(december + 1));
    EXPECT_EQ(months.majorCaption(december), QStringLiteral("2026年"));
    EXPECT_EQ(months.minorCaption(december + 1), QStringLiteral("1月"));

    // With work days only, a week still spans its own Monday to Friday.
    const TimeScale work = makeScale(WorkDays, at(2026, 12, 7), 20);
    const qint64 first = work.columnOf(at(2026, 12, 7));
    // Hidden weekends leave five columns per week: first + 4 is Friday and shares Monday's key,
    // while first + 5 is the next Monday.
    EXPECT_EQ(work.majorKey(first), work.majorKey(first + 4));
    EXPECT_NE(work.majorKey(first), work.majorKey(first + 5));
}
