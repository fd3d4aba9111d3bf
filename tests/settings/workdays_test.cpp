/*
 * Tests WorkDays, a set of the seven week days that can be numbered three ways: by ISO number, by
 * scheduler bit and by value name. The set is read from and written to the WorkDays section of the
 * settings. read takes a store and a default for days that are missing or not a number.
 * forDayCount reads the settings file on its own and treats every such day as a work day. The
 * store tests check these defaults, the written form, and that forDayCount sees every change to
 * the file, including edits made in place.
 */
#include "settings/workdays.h"

#include "base/apperror.h"
#include "settings/settingsstore.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

void replaceInPlace(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains(from));
    bytes.replace(from, to);
    file.seek(0);
    file.write(bytes);
    file.resize(bytes.size());
}

TEST(WorkDays, DayNumberings)
{
    // Sunday is the lowest scheduler bit but ISO day 7; Monday is bit 0x02 and ISO day 1.
    const struct
    {
        WorkDays::Day day;
        const char* name;
        int iso;
        int bit;
    } days[] = {
        {WorkDays::Sunday, "Sun", 7, 0x01},   {WorkDays::Monday, "Mon", 1, 0x02},
        {WorkDays::Tuesday, "Tue", 2, 0x04},  {WorkDays::Wednesday, "Wed", 3, 0x08},
        {WorkDays::Thursday, "Thu", 4, 0x10}, {WorkDays::Friday, "Fri", 5, 0x20},
        {WorkDays::Saturday, "Sat", 6, 0x40},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(WorkDays::valueName(d.day), QString::fromLatin1(d.name));
        EXPECT_EQ(WorkDays::isoNumber(d.day), d.iso);
        EXPECT_EQ(WorkDays::fromIsoNumber(d.iso), d.day);
        EXPECT_EQ(WorkDays::schedulerBit(d.day), d.bit);
        // A set holding only this day checks that its bit and ISO number agree with the single-day
        // helpers.
        WorkDays only;
        only.setDay(d.day, true);
        EXPECT_EQ(only.schedulerDays(), d.bit);
        for (int iso = 1; iso <= 7; ++iso)
            EXPECT_EQ(only.containsIsoDay(iso), iso == d.iso) << iso;
    }
    EXPECT_EQ(WorkDays::allDays().schedulerDays(), 0x7F);
    // 0xBE differs from 0x3E only in bit 0x80, which lies above Saturday's 0x40.
    EXPECT_EQ(WorkDays::fromSchedulerDays(0x3E), WorkDays::fromSchedulerDays(0xBE))
        << "bits above Saturday ignored";
}

class WorkDaysStoreTest : public ::testing::Test
{
protected:
    void setValue(const char* day, const QString& value) const
    {
        store.WriteString(WorkDays::Section, QString::fromLatin1(day), value);
    }
    TempHome home;
    SettingsStore store;
};

TEST_F(WorkDaysStoreTest, ReadersGetTheirOwnDefaults)
{
    // With no file, read gives every day its default: all seven when it is true, none when it is
    // false.
    EXPECT_EQ(WorkDays::read(store, true).schedulerDays(), 0x7F) << "start-up: all work days";
    EXPECT_TRUE(WorkDays::read(store, false).isEmpty()) << "dialog: all boxes clear";
    EXPECT_EQ(WorkDays::forDayCount(), WorkDays::allDays());

    for (const char* day : {"Mon", "Tue", "Wed", "Thu", "Fri"})
        setValue(day, QStringLiteral("1"));
    setValue("Sat", QStringLiteral("0"));
    setValue("Sun", QStringLiteral("0"));
    EXPECT_EQ(WorkDays::read(store, true).schedulerDays(), 0x3E);
    EXPECT_EQ(WorkDays::read(store, false).schedulerDays(), 0x3E);
    EXPECT_EQ(WorkDays::forDayCount().schedulerDays(), 0x3E);

    // Sat=2 is a work day because any nonzero integer is true. Sun=abc is not a number, so each
    // reader applies its own default. The true reader gets 0x7F and the false one 0x7E, which
    // lacks only Sunday's 0x01, and forDayCount matches the true reader.
    setValue("Sat", QStringLiteral("2"));
    setValue("Sun", QStringLiteral("abc"));
    EXPECT_EQ(WorkDays::read(store, true).schedulerDays(), 0x7F) << "2 is a work day, abc the default";
    EXPECT_EQ(WorkDays::read(store, false).schedulerDays(), 0x7E);
    EXPECT_EQ(WorkDays::forDayCount().schedulerDays(), 0x7F);
}

TEST_F(WorkDaysStoreTest, WritesAllSevenInStoredOrder)
{
    WorkDays::fromSchedulerDays(0x3E).write(store);
    QFile file(store.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[WorkDays]\nSun=0\nMon=1\nTue=1\nWed=1\nThu=1\nFri=1\nSat=0\n"));
    // An empty set still writes all seven days as 0, so the true default no longer applies to any
    // of them.
    WorkDays().write(store);
    EXPECT_TRUE(WorkDays::read(store, true).isEmpty());
}

TEST_F(WorkDaysStoreTest, DayCountSeesEveryChange)
{
    WorkDays::allDays().write(store);
    EXPECT_EQ(WorkDays::forDayCount(), WorkDays::allDays());

    // forDayCount takes no store, so a change made through any store on the same file must reach
    // it.
    SettingsStore(store.filePath()).WriteBool(WorkDays::Section, QStringLiteral("Sat"), false);
    EXPECT_FALSE(WorkDays::forDayCount().contains(WorkDays::Saturday)) << "a write through another store";

    replaceInPlace(store.filePath(), "Sun=1", "Sun=0");
    EXPECT_FALSE(WorkDays::forDayCount().contains(WorkDays::Sunday)) << "an edit in place of the same size";

    QFile::remove(store.filePath());
    EXPECT_EQ(WorkDays::forDayCount(), WorkDays::allDays()) << "the file removed";

    WorkDays::allDays().write(store);
    replaceInPlace(store.filePath(), "Mon=1", "Mon=\xFF");
    // The second call must fail the same way, showing that a failed read leaves no result for a
    // later call to reuse.
    for (int call = 0; call < 2; ++call) {
        try {
            WorkDays::forDayCount();
            ADD_FAILURE() << "read a value that is no text";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("'Mon' のデータ型が不正です"));
        }
    }
}

// Once the file has stood unchanged for a while the day count reuses its last reading;
// an edit in place that keeps the size must still be seen then.
TEST_F(WorkDaysStoreTest, DayCountSeesAnEditOfASettledFile)
{
    WorkDays::allDays().write(store);
    // The 3.1 s wait leaves the file unchanged long enough to count as settled, so the second call
    // below may reuse the first reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    EXPECT_EQ(WorkDays::forDayCount(), WorkDays::allDays());
    EXPECT_EQ(WorkDays::forDayCount(), WorkDays::allDays());

    // The file keeps its inode and size and only its content differs, which the reused reading
    // must still notice.
    replaceInPlace(store.filePath(), "Wed=1", "Wed=0");
    EXPECT_FALSE(WorkDays::forDayCount().contains(WorkDays::Wednesday));
}

} // namespace
