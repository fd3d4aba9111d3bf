#include "base/cp932.h"

#include <gtest/gtest.h>

namespace {

// Cutting text to a byte limit: a surrogate pair is one character of its own, a lone
// surrogate is one unit (written as '?'), and neither is ever split from its neighbour.
TEST(Cp932Truncate, CutsAtCharacterBoundariesAroundSurrogates)
{
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00)); // U+1F600, no CP932 form
    const QString pair = QString(high) + low;
    struct Row
    {
        const char* name;
        QString text;
        int maxBytes;
        QString expected;
    };
    const Row rows[] = {
        {"pair kept whole", QStringLiteral("a") + pair, 2, QStringLiteral("a") + pair},
        {"pair not split at the limit", QStringLiteral("ab") + pair, 2, QStringLiteral("ab")},
        {"lone high before a pair", QString(high) + pair + QStringLiteral("z"), 2, QString(high) + pair},
        {"lone high before a pair, limit 1", QString(high) + pair, 1, QString(high)},
        {"lone low surrogate", QString(low) + QStringLiteral("あい"), 3, QString(low) + QStringLiteral("あ")},
        {"lone high at the end", QStringLiteral("あい") + QString(high), 4, QStringLiteral("あい")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Cp932::truncateToBytes(row.text, row.maxBytes), row.expected);
    }
}

} // namespace
