/*
 * Checks parseInteger against a table of texts, each paired with the qint32 it must give or with
 * no value where the text must be refused. The cases set the accepted forms: optional leading
 * spaces, an optional sign, then decimal digits, or hex digits after $, x, X, 0x or 0X. Values
 * must fit 32 bits, and hex of up to eight significant digits is taken as a bit pattern.
 */
#include "settings/integertext.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct IntegerCase
{
    const char* name;
    QString text;
    // No value means parseInteger must refuse the text.
    std::optional<qint32> expected;
};

TEST(IntegerText, Table)
{
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in int, so negating it would give a wider type. In "$FF00000F" all eight digits are
    // significant and the bits wrap to a negative qint32. "$000FFFFFFFF" still counts as eight
    // digits once its leading zeros are dropped, and gives -1.
    const IntegerCase cases[] = {
        {"decimal", QStringLiteral("700"), 700},
        {"zero", QStringLiteral("0"), 0},
        {"leading zeros", QStringLiteral("000000000000042"), 42},
        {"plus sign", QStringLiteral("+5"), 5},
        {"minus sign", QStringLiteral("-1280"), -1280},
        {"leading blanks", QStringLiteral("   12"), 12},
        {"blank after the sign", QStringLiteral("- 12"), std::nullopt},
        {"tab is no blank", QStringLiteral("\t12"), std::nullopt},
        {"trailing blank", QStringLiteral("12 "), std::nullopt},
        {"largest", QStringLiteral("2147483647"), 2147483647},
        {"one past the largest", QStringLiteral("2147483648"), std::nullopt},
        {"smallest", QStringLiteral("-2147483648"), qint32(-2147483647 - 1)},
        {"one below the smallest", QStringLiteral("-2147483649"), std::nullopt},
        {"far out of range", QStringLiteral("99999999999999999999999"), std::nullopt},
        {"dollar hex", QStringLiteral("$00FFB062"), 0x00FFB062},
        {"lower-case hex digits", QStringLiteral("$ff"), 255},
        {"x hex", QStringLiteral("x10"), 16},
        {"X hex", QStringLiteral("X10"), 16},
        {"0x hex", QStringLiteral("0x10"), 16},
        {"0X hex", QStringLiteral("0X1f"), 31},
        {"hex with sign", QStringLiteral("-$10"), -16},
        {"hex with blanks before", QStringLiteral("  $10"), 16},
        {"eight hex digits are a bit pattern", QStringLiteral("$FF00000F"), qint32(0xFF00000F)},
        {"all ones", QStringLiteral("$FFFFFFFF"), -1},
        {"zeros before eight hex digits", QStringLiteral("$000FFFFFFFF"), -1},
        {"nine significant hex digits", QStringLiteral("$1FFFFFFFF"), std::nullopt},
        {"sixteen hex digits", QStringLiteral("$FFFFFFFFFFFFFFFF"), std::nullopt},
        {"prefix without digits", QStringLiteral("$"), std::nullopt},
        {"0x without digits", QStringLiteral("0x"), std::nullopt},
        {"hex digit in decimal", QStringLiteral("1F"), std::nullopt},
        {"letters", QStringLiteral("abc"), std::nullopt},
        {"sign only", QStringLiteral("-"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"blanks only", QStringLiteral("  "), std::nullopt},
        {"full-width digits", QStringLiteral("１２"), std::nullopt},
        {"decimal point", QStringLiteral("1.0"), std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        // All cases share one EXPECT, so the trace names the failing case in the output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseInteger(c.text), c.expected);
    }
}

} // namespace
