/*
 * Checks the version text: the eight lines versionLines returns, with the running and the built Qt
 * version both on the third line, and that showVersionBox passes exactly those lines to the test
 * prompter as a single information box.
 */
#include "ui/versioninfo.h"

#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionBox, HasEightLinesWithTheFixedTexts)
{
    const QStringList lines = versionLines();
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Tavimolen Ver.1.0.6.20220610"));
    EXPECT_TRUE(lines[2].contains(QString::fromLatin1(qVersion()))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(QT_VERSION_STR))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString(23, QChar(0xFF0D)));
    EXPECT_EQ(lines[6], QStringLiteral("バグ報告、ご要望はsupport@tavimolen.exampleまでお寄せ"));
    EXPECT_EQ(lines[7], QStringLiteral("ください。できる範囲内で対処します。"));
}

TEST(VersionBox, IsShownAsOneInformationBox)
{
    showVersionBox();
    ASSERT_EQ(testPrompter().shown.size(), 1);
    EXPECT_EQ(testPrompter().shown[0].kind, QStringLiteral("information"));
    // Splitting on newlines must give back versionLines exactly, so the box text is the lines
    // joined by single newlines with no trailing one.
    EXPECT_EQ(testPrompter().shown[0].text.split(QLatin1Char('\n')), versionLines());
}

} // namespace
