/*
 * Checks the colour text conversions. StringToColor reads a colour name in any ASCII case, a $ hex
 * value or a decimal integer into a signed 32-bit value and throws AppError otherwise.
 * ColorToString writes a name where one exists and $ with eight hex digits elsewhere.
 * resolveColor, colorValueOf and labelRowColor turn values into QColor and back. RGB values are
 * laid out 0x00BBGGRR, and 0xFF0000nn values resolve through the application palette, which
 * DistinctPalette sets for those tests.
 */
#include "settings/colortext.h"

#include "base/apperror.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// Holds a name with its value as an unsigned literal; the tests cast it to qint32, so values above
// 0x7FFFFFFF become negative.
struct NamedColor
{
    const char* name;
    quint32 value;
};

// All 52 colour names with their values, in the order the program documents them.
const NamedColor AllNames[] = {
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
};

TEST(ColorText, EveryNameBothWays)
{
    // Guards the table itself, so a dropped row fails here before the round trips run.
    ASSERT_EQ(std::size(AllNames), 52u);
    for (const NamedColor& c : AllNames) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(StringToColor(name), qint32(c.value));
        // Names match in upper and lower case, but writing gives back the table's spelling.
        EXPECT_EQ(StringToColor(name.toUpper()), qint32(c.value));
        EXPECT_EQ(StringToColor(name.toLower()), qint32(c.value));
        EXPECT_EQ(ColorToString(qint32(c.value)), name);
    }
}

TEST(ColorText, ReadingTexts)
{
    const struct
    {
        const char* name;
        QString text;
        qint32 expected;
    } cases[] = {
        {"name in capitals", QStringLiteral("CLWHITE"), 0x00FFFFFF},
        {"hexadecimal RGB", QStringLiteral("$008080FF"), 0x008080FF},
        {"decimal 255 is red", QStringLiteral("255"), 0x000000FF},
        {"eight hex digits reach the system colours", QStringLiteral("$FF00000F"), qint32(0xFF00000F)},
        {"hex with leading blanks", QStringLiteral(" $00FFB062"), 0x00FFB062},
        {"negative decimal", QStringLiteral("-16777201"), qint32(0xFF00000F)},
    };
    // Hex after $ and decimal both give the raw value, and blanks before $ are allowed. -16777201
    // is 0xFF00000F read as signed: 4278190095 minus 2^32.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringToColor(c.text), c.expected);
    }
}

TEST(ColorText, TextsThatAreNoColour)
{
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"blank before a name", QStringLiteral(" clWhite")},
        {"blank after a name", QStringLiteral("clWhite ")},
        {"nine significant hex digits", QStringLiteral("$100000000")},
        {"sixteen hex digits", QStringLiteral("$FFFFFFFFFF00000F")},
        {"decimal out of range", QStringLiteral("4294967295")},
        {"empty", QString()},
        {"unknown name", QStringLiteral("clOrange")},
        {"name matched only by Unicode case folding", QStringLiteral("clBlac\u212A")},
        {"description without a comma", QStringLiteral("重要")},
    };
    // Several kinds of text must throw: blanks around a name, too many hex digits, decimals beyond
    // qint32 such as 4294967295, unknown names, and names matching only through Unicode case
    // folding, such as the Kelvin sign. The message quotes the text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            StringToColor(c.text);
            // Reaching this line means StringToColor returned instead of throwing.
            ADD_FAILURE() << "converted";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("'%1' は整数ではありません").arg(c.text));
        }
    }
}

TEST(ColorText, WritingUnnamedValues)
{
    // Unnamed values are written as $ and eight upper-case hex digits of the 32-bit pattern, so 1
    // becomes $00000001 and -1 becomes $FFFFFFFF.
    EXPECT_EQ(ColorToString(0x00FFB062), QStringLiteral("$00FFB062"));
    EXPECT_EQ(ColorToString(0x008080FF), QStringLiteral("$008080FF"));
    EXPECT_EQ(ColorToString(1), QStringLiteral("$00000001"));
    EXPECT_EQ(ColorToString(-1), QStringLiteral("$FFFFFFFF"));
    EXPECT_EQ(ColorToString(qint32(0xFF000019)), QStringLiteral("$FF000019"))
        << "system colour 25 has no name";
}

// Installs a palette with colours no default palette has, and restores the old one.
class DistinctPalette
{
public:
    // Copies the current application palette first, then sets five roles to colours distinct from
    // each other. The destructor puts the copy back, so later tests see the previous palette.
    DistinctPalette() : m_saved(QGuiApplication::palette())
    {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        palette.setColor(QPalette::Button, QColor(4, 5, 6));
        palette.setColor(QPalette::Highlight, QColor(7, 8, 9));
        // Grey text is taken from the Text role of the Disabled group, not the active one.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 11, 12));
        palette.setColor(QPalette::ToolTipBase, QColor(13, 14, 15));
        QGuiApplication::setPalette(palette);
    }
    ~DistinctPalette() { QGuiApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST(ColorText, ResolvingToPaintableColours)
{
    const DistinctPalette palette;
    const struct
    {
        const char* name;
        qint32 value;
        QColor expected;
    } cases[] = {
        {"RGB layout is 0x00BBGGRR", 0x008080FF, QColor(255, 128, 128)},
        {"light blue label", 0x00FFB062, QColor(98, 176, 255)},
        {"window", qint32(0xFF000005), QColor(1, 2, 3)},
        {"button face", qint32(0xFF00000F), QColor(4, 5, 6)},
        {"highlight", qint32(0xFF00000D), QColor(7, 8, 9)},
        {"grey text", qint32(0xFF000011), QColor(10, 11, 12)},
        {"tooltip background", qint32(0xFF000018), QColor(13, 14, 15)},
        {"no colour shows the window colour", clNone, QColor(1, 2, 3)},
        {"default colour shows the window colour", clDefault, QColor(1, 2, 3)},
        {"unknown system colour is black", qint32(0xFF000019), QColor(0, 0, 0)},
    };
    // 0x00FFB062 splits as blue FF, green B0, red 62, giving (98, 176, 255). clNone and clDefault
    // resolve to the window colour, and the unnamed system colour 0xFF000019 resolves to black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolveColor(c.value), c.expected);
    }
    // colorValueOf packs a QColor back into 0x00BBGGRR; a white built from HSV gives the same
    // value as an RGB one.
    EXPECT_EQ(colorValueOf(QColor(255, 128, 128)), 0x008080FF);
    EXPECT_EQ(colorValueOf(QColor::fromHsv(0, 0, 255)), 0x00FFFFFF);
}

TEST(ColorText, TaskRowColour)
{
    const DistinctPalette palette;
    const struct
    {
        const char* name;
        QVariant labelColor;
        std::optional<QColor> expected;
    } cases[] = {
        {"empty field keeps the ordinary background", QVariant(), std::nullopt},
        {"empty text keeps the ordinary background", QVariant(QString()), std::nullopt},
        {"blank text keeps the ordinary background", QVariant(QStringLiteral(" \t")), std::nullopt},
        {"yellow", QVariant(0x0000FFFF), QColor(255, 255, 0)},
        {"black is a colour", QVariant(0), QColor(0, 0, 0)},
        {"64-bit field value", QVariant(qint64(0x008080FF)), QColor(255, 128, 128)},
        {"default colour of a task made in the chart", QVariant(clDefault), std::nullopt},
        {"no colour paints the window colour", QVariant(clNone), QColor(1, 2, 3)},
        {"system colour does not convert", QVariant(qint32(0xFF00000F)), std::nullopt},
        {"beyond 32 bits does not convert", QVariant(qint64(0x100000000)), std::nullopt},
        {"top bit reads back negative", QVariant(qint64(0x80000000)), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // labelRowColor takes the raw field value. Null, empty or blank text, the default colour,
        // system colours and numbers above 0x7FFFFFFF give no colour, so the row keeps its
        // background. Integer and 64-bit values in range convert, 0 is black, and clNone paints
        // the window colour.
        EXPECT_EQ(labelRowColor(c.labelColor), c.expected);
    }
}

} // namespace
