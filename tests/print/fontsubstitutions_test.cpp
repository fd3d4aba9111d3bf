/*
 * Checks that after installFontSubstitutions, each listed family, including full-width Japanese
 * names, is substituted by the expected installed family. The check covers both what
 * QFont::substitute returns and what QFontInfo reports for a 13-pixel font.
 */
#include "print/fontsubstitutions.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

TEST(FontSubstitutions, OriginalFamiliesResolveToInstalledFonts)
{
    installFontSubstitutions();
    const struct
    {
        const char* family;
        const char* installed;
    } rows[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS UI Gothic", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"Meiryo UI", "IPAPGothic"},       {"Tahoma", "DejaVu Sans"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.family);
        const QString family = QString::fromUtf8(row.family);
        // The substitute is compared without regard to case. The family QFontInfo resolves must
        // match exactly.
        EXPECT_EQ(QFont::substitute(family).compare(row.installed, Qt::CaseInsensitive), 0)
            << QFont::substitute(family).toStdString();
        QFont font(family);
        font.setPixelSize(13);
        EXPECT_EQ(QFontInfo(font).family(), row.installed) << "the font is installed and used";
    }
}

} // namespace
