/*
 * Tests the label entries kept in the settings file. Seeding writes ten default entries into blank
 * slots, and loading turns each stored entry into a colour and a caption passed to a callback.
 * Each test runs in a fresh temporary home with a SettingsStore on it, and reads and writes raw
 * entries by slot so the stored text can be compared exactly. One test forks a child, kills it
 * during seeding and checks that the file holds none or all of the defaults. The others check
 * which entries seeding keeps and how loading splits, skips or stops on them.
 */
#include "settings/labelentries.h"

#include "base/apperror.h"
#include "settings/settingsstore.h"
#include "support/temphome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using Labels = QList<std::pair<qint32, QString>>;

class LabelEntriesTest : public ::testing::Test
{
protected:
    QString entry(int slot) const
    {
        // The default "(missing)" tells an absent entry apart from one stored empty.
        return store.ReadString(LabelsSection, labelEntryName(slot), QStringLiteral("(missing)"));
    }
    void setEntry(int slot, const QString& value) const
    {
        store.WriteString(LabelsSection, labelEntryName(slot), value);
    }
    Labels load() const
    {
        Labels labels;
        // Collects the pairs in the order loadLabelEntries reports them, so tests can compare
        // whole lists.
        loadLabelEntries([&](qint32 color, const QString& caption) { labels.append({color, caption}); });
        return labels;
    }

    // Declared before store, so the temporary home exists when store is built; members are
    // constructed in declaration order.
    TempHome home;
    SettingsStore store;
};

// What loading gives after seeding, slot 1 first; slots 6 to 10 are white with an empty caption.
const Labels TenDefaults = {
    {0x00FFFFFF, QStringLiteral("なし")},
    {0x008080FF, QStringLiteral("重要")},
    {0x0000FFFF, QStringLiteral("注意")},
    {0x00FFB062, QStringLiteral("要連絡")},
    {0x00C0C0C0, QStringLiteral("要準備")},
    {0x00FFFFFF, QString()},
    {0x00FFFFFF, QString()},
    {0x00FFFFFF, QString()},
    {0x00FFFFFF, QString()},
    {0x00FFFFFF, QString()},
};

TEST_F(LabelEntriesTest, FreshUserGetsTheTenDefaults)
{
    seedLabelEntries();
    // Some defaults are stored under colour names and the others as $ hex text; loading both forms
    // gives the same colours as defaultLabels.
    EXPECT_EQ(entry(1), QStringLiteral("clWhite,なし"));
    EXPECT_EQ(entry(2), QStringLiteral("$008080FF,重要"));
    EXPECT_EQ(entry(3), QStringLiteral("clYellow,注意"));
    EXPECT_EQ(entry(4), QStringLiteral("$00FFB062,要連絡"));
    EXPECT_EQ(entry(5), QStringLiteral("clSilver,要準備"));
    for (int slot = 6; slot <= 10; ++slot)
        EXPECT_EQ(entry(slot), QStringLiteral("clWhite,")) << slot;
    EXPECT_EQ(load(), TenDefaults);
    EXPECT_EQ(defaultLabels(), TenDefaults);
}

// A start killed part way through the seeding: the ten defaults reach the file in one
// replacement, so wherever the kill lands the file holds none of them or all ten. The
// kills are spread over the time one seeding takes on this disk.
TEST_F(LabelEntriesTest, SeedingKilledPartWayLeavesNoneOrAllTen)
{
    QElapsedTimer timer;
    timer.start();
    // Times one seeding into a separate .timing file, so the real settings file stays absent
    // before the first trial.
    seedLabelEntries(SettingsStore(store.filePath() + QStringLiteral(".timing")));
    const qint64 seedingNs = timer.nsecsElapsed();

    constexpr int Trials = 20;
    // Trial runs from 0 to Trials inclusive, so 21 kills spread the delay from zero to the full
    // measured seeding time; with seedingNs of 2 ms, trial 10 waits 1 ms.
    for (int trial = 0; trial <= Trials; ++trial) {
        // Each trial starts with no settings file, so any defaults found afterwards came from this
        // trial's child.
        QFile::remove(store.filePath());
        int started[2];
        // The pipe lets the parent start its delay only after the child has begun running, not
        // from the fork.
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child writes one byte, seeds, and leaves with _exit so that exit handlers and
        // destructors copied from the parent do not run in it.
        if (child == 0) {
            ::close(started[0]);
            (void)!::write(started[1], "s", 1);
            seedLabelEntries(store);
            ::_exit(0);
        }
        ::close(started[1]);
        char byte = 0;
        (void)!::read(started[0], &byte, 1);
        ::close(started[0]);
        const qint64 delayNs = seedingNs * trial / Trials;
        std::this_thread::sleep_for(std::chrono::nanoseconds(delayNs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        int seeded = 0;
        for (int slot = 1; slot <= LabelEntryCount; ++slot)
            seeded += entry(slot) == defaultLabelEntry(slot);
        EXPECT_TRUE(seeded == 0 || seeded == LabelEntryCount)
            << seeded << " labels after a kill at " << delayNs / 1000 << " µs";
    }
}

TEST_F(LabelEntriesTest, SeedingReplacesBlanksAndKeepsUserLabels)
{
    // Empty entries and entries of only blanks, spaces and tabs alike, count as unset and get
    // their default. Any other text, even one that loading would reject, is left untouched.
    setEntry(1, QStringLiteral("clRed,mine"));
    setEntry(2, QString());             // empty
    setEntry(3, QStringLiteral(" \t")); // blanks only
    setEntry(4, QStringLiteral(" clBlue "));
    setEntry(7, QStringLiteral("garbage without comma"));
    seedLabelEntries();
    EXPECT_EQ(entry(1), QStringLiteral("clRed,mine"));
    EXPECT_EQ(entry(2), QStringLiteral("$008080FF,重要"));
    EXPECT_EQ(entry(3), QStringLiteral("clYellow,注意"));
    EXPECT_EQ(entry(4), QStringLiteral(" clBlue ")) << "kept as stored, not stripped";
    EXPECT_EQ(entry(7), QStringLiteral("garbage without comma"));
}

TEST_F(LabelEntriesTest, LoadingSplitsTheStoredValueAtTheFirstComma)
{
    seedLabelEntries();
    // Loading splits at the first comma only, so "a,b" stays the caption. "CLWHITE" matches a
    // colour name without regard to case, "255" is read as a number, and the caption keeps its
    // trailing blanks.
    setEntry(1, QStringLiteral("clRed,a,b"));
    setEntry(2, QStringLiteral("CLWHITE,"));
    setEntry(3, QStringLiteral("255,desc  "));
    setEntry(4, QStringLiteral("  "));
    setEntry(5, QStringLiteral("$00FFB062,,"));
    const Labels labels = load();
    // Slot 4 holds only blanks and is skipped, so labels[3] is slot 5 and labels[4] is slot 6.
    ASSERT_EQ(labels.size(), 9) << "the blank entry is skipped";
    EXPECT_EQ(labels[0], std::make_pair(qint32(0x000000FF), QStringLiteral("a,b")));
    EXPECT_EQ(labels[1], std::make_pair(qint32(0x00FFFFFF), QString()));
    EXPECT_EQ(labels[2], std::make_pair(qint32(0x000000FF), QStringLiteral("desc  ")));
    EXPECT_EQ(labels[3], std::make_pair(qint32(0x00FFB062), QStringLiteral(",")));
    EXPECT_EQ(labels[4], TenDefaults[5]);
}

TEST_F(LabelEntriesTest, FailingEntryStopsTheLoadingAfterTheLabelsBeforeIt)
{
    const struct
    {
        const char* name;
        QString entry;
        QString message;
    } cases[] = {
        {"blank before the colour name", QStringLiteral(" clWhite,x"),
         QStringLiteral("' clWhite' は整数ではありません")},
        {"no comma: empty colour text", QStringLiteral("重要"), QStringLiteral("'' は整数ではありません")},
        {"unknown name", QStringLiteral("clPink,x"), QStringLiteral("'clPink' は整数ではありません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seedLabelEntries();
        // Slot 4 gets the bad entry so that slots 1 to 3 load before it. The colour text is
        // everything before the first comma, or empty when there is no comma. A leading blank is
        // kept and makes the name unknown.
        setEntry(4, c.entry);
        Labels labels;
        try {
            loadLabelEntries([&](qint32 color, const QString& caption) { labels.append({color, caption}); });
            // Reached only if loading did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // The callback ran for the three labels before the bad entry and for none after it.
        EXPECT_EQ(labels, TenDefaults.first(3));
        EXPECT_EQ(entry(4), c.entry) << "the stored entry stays as it is";
    }
}

} // namespace
