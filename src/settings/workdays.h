#pragma once

#include <QString>
#include <QtGlobal>

class SettingsReader;
class SettingsStore;

// Which of the seven weekdays are work days: section "WorkDays", boolean values "Sun",
// "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", true meaning a work day.
//
// The set is held one bit per day in the scheduler's numbering (Sunday 0x01, Monday 0x02,
// ..., Saturday 0x40); the day count numbers the days as ISO 8601 does (Monday 1 to
// Sunday 7). Only the meaning, one flag per weekday, is shared between the two.
class WorkDays
{
public:
    enum Day
    {
        Sunday,
        Monday,
        Tuesday,
        Wednesday,
        Thursday,
        Friday,
        Saturday
    };
    static constexpr int DayCount = 7;
    static inline const QString Section = QStringLiteral("WorkDays");

    // The value name of a day: "Sun" ... "Sat".
    static QString valueName(Day day);
    // ISO 8601 day number: Monday 1 ... Sunday 7 (QDate::dayOfWeek()).
    static int isoNumber(Day day);
    static Day fromIsoNumber(int isoNumber);
    // The day's bit in the scheduler's work-day set.
    static int schedulerBit(Day day) { return 1 << day; }

    // No work days at all.
    WorkDays() = default;
    static WorkDays allDays();
    // A set from the scheduler's bits (bits above Saturday are ignored).
    static WorkDays fromSchedulerDays(int bits);

    // Reads the seven values in the order Sun ... Sat, each with defaultValue when it is
    // missing or no integer. Throws what the store throws.
    static WorkDays read(const SettingsReader& settings, bool defaultValue);
    // Writes the seven values in the order Sun ... Sat as "1" or "0", in one update.
    void write(const SettingsStore& store) const;

    // The set the day count computes with: the stored values read in the order Mon ... Sun
    // with default true, as stored right now. Called once for every task row read, so it
    // keeps the last result and reuses it while the settings file is provably the one it was
    // read from (same file identity, size, change times, and old enough that a later change
    // would show in them); otherwise it reads the file again, and parses it only when its bytes
    // changed. A change written by this or
    // another running copy is therefore seen at the next call.
    static WorkDays forDayCount();
    static WorkDays forDayCount(const SettingsStore& store);

    bool contains(Day day) const { return m_days & schedulerBit(day); }
    bool containsIsoDay(int isoNumber) const { return contains(fromIsoNumber(isoNumber)); }
    void setDay(Day day, bool workDay);
    // The scheduler's bits of the work days.
    int schedulerDays() const { return m_days; }
    bool isEmpty() const { return m_days == 0; }

    friend bool operator==(const WorkDays&, const WorkDays&) = default;

private:
    quint8 m_days = 0; // bit (1 << Day) set for a work day: the scheduler's own numbering
};
