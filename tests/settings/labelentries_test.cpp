#include "settings/labelentries.h"

#include "base/apperror.h"
#include "settings/settingsstore.h"
#include "support/temphome.h"

#include <QList>

#include <gtest/gtest.h>

#include <utility>

namespace {

using Labels = QList<std::pair<qint32, QString>>;

class LabelEntriesTest : public ::testing::Test
{
protected:
    QString entry(int slot) const
    {
        return store.ReadString(LabelsSection, labelEntryName(slot), QStringLiteral("(missing)"));
    }
    void setEntry(int slot, const QString& value) const
    {
        store.WriteString(LabelsSection, labelEntryName(slot), value);
    }
    Labels load() const
    {
        Labels labels;
        loadLabelEntries([&](qint32 color, const QString& caption) { labels.append({color, caption}); });
        return labels;
    }

    TempHome home;
    SettingsStore store;
};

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

TEST_F(LabelEntriesTest, SeedingReplacesBlanksAndKeepsUserLabels)
{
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
    setEntry(1, QStringLiteral("clRed,a,b"));
    setEntry(2, QStringLiteral("CLWHITE,"));
    setEntry(3, QStringLiteral("255,desc  "));
    setEntry(4, QStringLiteral("  "));
    setEntry(5, QStringLiteral("$00FFB062,,"));
    const Labels labels = load();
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
        setEntry(4, c.entry);
        Labels labels;
        try {
            loadLabelEntries([&](qint32 color, const QString& caption) { labels.append({color, caption}); });
            ADD_FAILURE() << "loaded";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(labels, TenDefaults.first(3));
        EXPECT_EQ(entry(4), c.entry) << "the stored entry stays as it is";
    }
}

} // namespace
