/*
 * Checks that a new LabelList holds ten labels with 重要 at index 1. It also checks that clear and
 * each append emit one changed signal apiece, three in all, that captions may hold commas or be
 * empty, and that global() returns the same instance each time.
 */
#include "scheduler/labellist.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(LabelList, StartsWithTheDefaultsAndReportsEveryChange)
{
    LabelList labels;
    ASSERT_EQ(labels.count(), 10);
    EXPECT_EQ(labels.at(1).caption, QStringLiteral("重要"));
    EXPECT_EQ(labels.at(1).color, 0x008080FF);

    QSignalSpy changes(&labels, &LabelList::changed);
    labels.clear();
    EXPECT_TRUE(labels.isEmpty());
    labels.append(0x000000FF, QStringLiteral("a,b"));
    labels.append(0x00FFFFFF, QString());
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(labels.labels(),
              (QList<LabelList::Label>{{0x000000FF, QStringLiteral("a,b")}, {0x00FFFFFF, QString()}}));
    EXPECT_EQ(&LabelList::global(), &LabelList::global()) << "one list for the whole program";
}

} // namespace
