#include "settings/colortext.h"

#include "base/apperror.h"
#include "settings/blanktext.h"
#include "settings/integertext.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariant>

#include <array>

namespace {
constexpr qint32 SystemColor = qint32(0xFF000000);

struct ColorName
{
    const char16_t* name;
    qint32 value;
};

// The table order decides nothing: no two names share a value.
constexpr std::array<ColorName, 52> ColorNames{{
    {u"clBlack", 0x00000000},
    {u"clMaroon", 0x00000080},
    {u"clGreen", 0x00008000},
    {u"clOlive", 0x00008080},
    {u"clNavy", 0x00800000},
    {u"clPurple", 0x00800080},
    {u"clTeal", 0x00808000},
    {u"clGray", 0x00808080},
    {u"clSilver", 0x00C0C0C0},
    {u"clRed", 0x000000FF},
    {u"clLime", 0x0000FF00},
    {u"clYellow", 0x0000FFFF},
    {u"clBlue", 0x00FF0000},
    {u"clFuchsia", 0x00FF00FF},
    {u"clAqua", 0x00FFFF00},
    {u"clWhite", 0x00FFFFFF},
    {u"clMoneyGreen", 0x00C0DCC0},
    {u"clSkyBlue", 0x00F0CAA6},
    {u"clCream", 0x00F0FBFF},
    {u"clMedGray", 0x00A4A0A0},
    {u"clNone", clNone},
    {u"clDefault", clDefault},
    {u"clScrollBar", SystemColor | 0},
    {u"clBackground", SystemColor | 1},
    {u"clActiveCaption", SystemColor | 2},
    {u"clInactiveCaption", SystemColor | 3},
    {u"clMenu", SystemColor | 4},
    {u"clWindow", SystemColor | 5},
    {u"clWindowFrame", SystemColor | 6},
    {u"clMenuText", SystemColor | 7},
    {u"clWindowText", SystemColor | 8},
    {u"clCaptionText", SystemColor | 9},
    {u"clActiveBorder", SystemColor | 10},
    {u"clInactiveBorder", SystemColor | 11},
    {u"clAppWorkSpace", SystemColor | 12},
    {u"clHighlight", SystemColor | 13},
    {u"clHighlightText", SystemColor | 14},
    {u"clBtnFace", SystemColor | 15},
    {u"clBtnShadow", SystemColor | 16},
    {u"clGrayText", SystemColor | 17},
    {u"clBtnText", SystemColor | 18},
    {u"clInactiveCaptionText", SystemColor | 19},
    {u"clBtnHighlight", SystemColor | 20},
    {u"cl3DDkShadow", SystemColor | 21},
    {u"cl3DLight", SystemColor | 22},
    {u"clInfoText", SystemColor | 23},
    {u"clInfoBk", SystemColor | 24},
    {u"clHotLight", SystemColor | 26},
    {u"clGradientActiveCaption", SystemColor | 27},
    {u"clGradientInactiveCaption", SystemColor | 28},
    {u"clMenuHighlight", SystemColor | 29},
    {u"clMenuBar", SystemColor | 30},
}};

// Colour names match without regard to case in ASCII letters only. Qt's case-insensitive
// comparison folds Unicode, which would let "clBlac\u212A" (Kelvin sign) name black.
bool sameColorName(QStringView text, QStringView name)
{
    if (text.size() != name.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t a = text[i].unicode();
        char16_t b = name[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a += u'a' - u'A';
        if (b >= u'A' && b <= u'Z')
            b += u'a' - u'A';
        if (a != b)
            return false;
    }
    return true;
}

struct PaletteEntry
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette entry that plays the part of each Windows system colour number on this
// desktop, indexed by the number. The pairs follow how Qt's own Windows platform fills
// its palette from the system colours, read backwards; numbers with no such entry take
// the nearest role. Number 25 names no colour.
constexpr std::array<PaletteEntry, 31> SystemColorEntries{{
    {QPalette::Active, QPalette::Midlight},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},              // 1 desktop
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},       // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Window},            // 10 active border
    {QPalette::Inactive, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Mid},               // 12 MDI background
    {QPalette::Active, QPalette::Highlight},         // 13 selection
    {QPalette::Active, QPalette::HighlightedText},   // 14 selected text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 disabled text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText}, // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 tooltip background
    {QPalette::Active, QPalette::NoRole},            // 25 (none)
    {QPalette::Active, QPalette::Link},              // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},         // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},       // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},         // 29 menu selection
    {QPalette::Active, QPalette::Window},            // 30 menu bar
}};

QColor rgbColor(qint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
} // namespace

qint32 StringToColor(const QString& text)
{
    for (const ColorName& entry : ColorNames) {
        if (sameColorName(text, QStringView(entry.name)))
            return entry.value;
    }
    if (const std::optional<qint32> value = parseInteger(text))
        return *value;
    throw AppError(QStringLiteral("'%1' は整数ではありません").arg(text));
}

QString ColorToString(qint32 color)
{
    for (const ColorName& entry : ColorNames) {
        if (entry.value == color)
            return QString::fromUtf16(entry.name);
    }
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

QColor resolveColor(qint32 color)
{
    if (color == clNone || color == clDefault)
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    if (color < 0) {
        // Like Windows, any negative value is a system colour number in its low byte, and a
        // number that names no colour gives black.
        const int number = color & 0xFF;
        if (number >= int(SystemColorEntries.size()) || SystemColorEntries[number].role == QPalette::NoRole)
            return QColor(Qt::black);
        const PaletteEntry& entry = SystemColorEntries[number];
        return QGuiApplication::palette().color(entry.group, entry.role);
    }
    return rgbColor(color);
}

qint32 colorValueOf(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return qint32(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

std::optional<QColor> labelRowColor(const QVariant& labelColor)
{
    if (labelColor.isNull() || isBlank(labelColor.toString()))
        return std::nullopt;
    bool ok = false;
    const qint64 value = labelColor.toLongLong(&ok);
    // The row rule writes the value as hexadecimal text of at least eight digits and reads
    // that back as a colour text: a value beyond 32 bits, or a negative one (sixteen
    // digits), does not convert; values from 0x80000000 to 0xFFFFFFFF read back negative,
    // as system colours. Neither of those paints the row.
    if (!ok || value < 0 || value > 0x7FFFFFFF || value == clDefault)
        return std::nullopt;
    return resolveColor(qint32(value));
}
