/*
 * Counts a task's days in exact milliseconds, subtracting days outside the work-day set by weekday
 * arithmetic. It also derives a task's last day from its finish.
 */
#include "data/daycount.h"

#include "base/apperror.h"
#include "settings/workdays.h"

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // C++ division truncates towards zero, so one is subtracted when the signs differ and there is
    // a remainder: floorDiv(-1, MsPerDay) is -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

// Day zero, 1899-12-30, was a Saturday (ISO 6).
int isoDayOfWeek(qint64 ms)
{
    const qint64 day = floorDiv(ms, DateTime::MsPerDay);
    // Day 0 maps to ISO 6. The double modulo keeps negative days in range: day -1 gives 4, then
    // ISO 5, Friday.
    return int(((day + 5) % 7 + 7) % 7) + 1;
}

} // namespace

int taskDayCount(const DateTime& start, const DateTime& finish, const WorkDays* onlyWorkDays)
{
    qint64 span = finish.milliseconds() - start.milliseconds();
    if (onlyWorkDays && span > 0) {
        qint64 offDays = 0;
        // Each started day is one step: a 36-hour span gives 2 steps, at start and at start + 1
        // day.
        const qint64 steps = ceilDiv(span, DateTime::MsPerDay);
        // Whole weeks contain each weekday once, so only the remainder needs stepping.
        int freeInWeek = 0;
        for (int iso = 1; iso <= 7; ++iso)
            freeInWeek += onlyWorkDays->containsIsoDay(iso) ? 0 : 1;
        offDays += (steps / 7) * freeInWeek;
        for (qint64 i = (steps / 7) * 7; i < steps; ++i)
            if (!onlyWorkDays->containsIsoDay(isoDayOfWeek(start.milliseconds() + i * DateTime::MsPerDay)))
                ++offDays;
        span -= offDays * DateTime::MsPerDay;
    }
    // Without a work-day set this is the plain ceiling: 36 hours gives 2 and -12 hours gives 0.
    return int(ceilDiv(span, DateTime::MsPerDay));
}

QVariant lastDayOf(const DateTime& finish)
{
    try {
        return QVariant::fromValue(finish.addDays(-1).dateOnly());
    } catch (const AppError&) {
        // addDays throws AppError when it leaves years 1..9999; that case becomes an empty
        // QVariant.
        return {};
    }
}
