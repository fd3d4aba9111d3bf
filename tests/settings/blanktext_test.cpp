/*
 * Checks that stripBlanks removes characters with codes up to 32 from both ends while keeping
 * inner ones and Unicode spaces such as U+3000 and U+00A0. It also checks that isBlank is true
 * exactly when stripping leaves nothing, empty text included.
 */
#include "settings/blanktext.h"

#include <gtest/gtest.h>

namespace {

TEST(BlankText, StripsEveryCodeUpTo32AndNothingElse)
{
    const struct
    {
        const char* name;
        QString text;
        QString stripped;
    } cases[] = {
        {"spaces", QStringLiteral("  a b  "), QStringLiteral("a b")},
        {"control characters",
         QStringLiteral("\t\r\n\x01"
                        "a\x1F"),
         QStringLiteral("a")},
        {"ideographic space is text", QStringLiteral("\u3000a\u3000"), QStringLiteral("\u3000a\u3000")},
        {"no-break space is text", QStringLiteral("\u00A0a"), QStringLiteral("\u00A0a")},
        {"only blanks", QStringLiteral(" \t "), QString()},
        {"empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stripBlanks(c.text), c.stripped);
        EXPECT_EQ(isBlank(c.text), c.stripped.isEmpty());
    }
}

} // namespace
