/*
 * Checks the task table template piece by piece. It covers millimetre to report-unit conversion,
 * the A4 page and its 180 mm band width, the five bands in printing order, and each object's band,
 * rectangle, text, alignment and frame, then fonts, fills and text options. objectRows is the one
 * table of expected objects, and a count check ties it to the template, so an object added to one
 * must be added to the other.
 */
#include "print/tasktablereport.h"

#include "print/reportunits.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The conversion factor is exactly 3.77953 units per millimetre, e.g. 180 mm gives 680.3154; each
// row is checked both ways to within 1e-9.
TEST(ReportUnits, StoredValuesOfWholeMillimetres)
{
    const struct
    {
        double mm, units;
    } rows[] = {{5, 18.89765}, {8, 30.23624}, {10, 37.7953}, {20, 75.5906}, {180, 680.3154}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mm);
        EXPECT_NEAR(ReportUnits::fromMm(row.mm), row.units, 1e-9);
        EXPECT_NEAR(ReportUnits::toMm(row.units), row.mm, 1e-9);
    }
}

TEST(TaskTableReport, PageIsA4PortraitWith180MillimetreBands)
{
    const ReportTemplate t = taskTableReport();
    EXPECT_EQ(t.pageName, "Page1");
    EXPECT_EQ(t.paperMm, QSizeF(210, 297));
    EXPECT_EQ(t.marginsMm, QMarginsF(20, 10, 10, 10));
    // 210 mm of paper minus the 20 mm left and 10 mm right margins leaves 180 mm.
    EXPECT_DOUBLE_EQ(t.bandWidthMm(), 180);
    EXPECT_NEAR(ReportUnits::fromMm(t.bandWidthMm()), 680.3154, 1e-9);
}

TEST(TaskTableReport, BandsInPrintingOrderWithTheirHeights)
{
    const struct
    {
        const char* name;
        ReportBand::Kind kind;
        double mm, units;
    } rows[] = {
        {"ReportTitle1", ReportBand::ReportTitle, 8, 30.23624}, {"Header1", ReportBand::Header, 5, 18.89765},
        {"MasterData1", ReportBand::MasterData, 10, 37.7953},   {"Footer1", ReportBand::Footer, 5, 18.89765},
        {"PageFooter1", ReportBand::PageFooter, 5, 18.89765},
    };
    const ReportTemplate t = taskTableReport();
    // The bands must match in both number and order.
    ASSERT_EQ(t.bands.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const ReportBand& band = t.bands.at(i);
        EXPECT_EQ(band.name, rows[i].name);
        EXPECT_EQ(band.kind, rows[i].kind);
        EXPECT_DOUBLE_EQ(band.heightMm, rows[i].mm);
        EXPECT_NEAR(ReportUnits::fromMm(band.heightMm), rows[i].units, 1e-9);
    }
    // Of the bands, the master data band is the one drawn from frxDBDataset1.
    EXPECT_EQ(t.band(ReportBand::MasterData)->dataLink, "frxDBDataset1");
}

// One expected object: its band, its name, its rectangle in millimetres within the band, its text
// with bracketed fields, its alignment and its frame flags.
struct ObjectRow
{
    const char* band;
    const char* name;
    QRectF mm;
    const char* text;
    Qt::Alignment alignment;
    int frame;
};

constexpr Qt::Alignment LeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment RightMiddle = Qt::AlignRight | Qt::AlignVCenter;
constexpr int All = ReportObject::FrameAll;

// Header and master data cells share left edges and widths at 0, 20, 40, 50, 125 and 169 mm, so
// the columns line up, and 169 + 11 = 180 fills the band. The message sits 5 mm down in the 10 mm
// master band, under the caption and location columns.
const ObjectRow objectRows[] = {
    {"ReportTitle1",
     "frxDBDataset2ProjectName",
     {37, 0, 106, 5},
     "プロジェクト名： [frxDBDataset2.\"ProjectName\"]",
     Qt::AlignHCenter | Qt::AlignTop,
     0},
    {"ReportTitle1", "SysMemo1", {155, 3, 25, 5}, "印刷日：[DATE]", Qt::AlignRight | Qt::AlignBottom, 0},
    {"Header1", "Memo2", {0, 0, 20, 5}, "開始日", LeftMiddle, All},
    {"Header1", "Memo3", {20, 0, 20, 5}, "終了日", LeftMiddle, All},
    {"Header1", "Memo4", {40, 0, 10, 5}, "日数", LeftMiddle, All},
    {"Header1", "Memo5", {50, 0, 75, 5}, "タスク名", LeftMiddle, All},
    {"Header1", "Memo6", {125, 0, 44, 5}, "場所、配置", LeftMiddle, All},
    {"Header1", "Memo7", {169, 0, 11, 5}, "達成度", LeftMiddle, All},
    {"MasterData1", "frxDBDataset1Start", {0, 0, 20, 5}, "[frxDBDataset1.\"Start\"]", LeftMiddle, All},
    {"MasterData1", "frxDBDataset1Finish", {20, 0, 20, 5}, "[frxDBDataset1.\"CalcFinish\"]", LeftMiddle, All},
    {"MasterData1",
     "frxDBDataset1CalcNissuu",
     {40, 0, 10, 5},
     "[frxDBDataset1.\"CalcNissuu\"]",
     RightMiddle,
     All},
    {"MasterData1", "frxDBDataset1Caption", {50, 0, 75, 5}, "[frxDBDataset1.\"Caption\"]", LeftMiddle, All},
    {"MasterData1",
     "frxDBDataset1Location",
     {125, 0, 44, 5},
     "[frxDBDataset1.\"Location\"]",
     LeftMiddle,
     All},
    {"MasterData1",
     "frxDBDataset1State",
     {169, 0, 11, 5},
     "[frxDBDataset1.\"TaskCompleteField\"]%",
     RightMiddle,
     All},
    {"MasterData1", "frxDBDataset1Message", {95, 5, 85, 5}, "[frxDBDataset1.\"Message\"]", LeftMiddle, 0},
    {"Footer1", "SysMemo3", {20, 0, 20, 5}, "日数合計", RightMiddle, ReportObject::FrameBottom},
    {"Footer1",
     "SysMemo2",
     {40, 0, 10, 5},
     "[SUM(<frxDBDataset1.\"CalcNissuu\">,MasterData1)]",
     RightMiddle,
     ReportObject::FrameBottom},
    {"PageFooter1", "Memo1", {160, 0, 20, 5}, "[Page#]", Qt::AlignRight | Qt::AlignTop, 0},
};

TEST(TaskTableReport, EveryObjectWithItsPlaceFrameAlignmentAndText)
{
    const ReportTemplate t = taskTableReport();
    qsizetype objectCount = 0;
    for (const ReportBand& band : t.bands)
        objectCount += band.objects.size();
    // Counting every band's objects makes an object missing from objectRows fail the test.
    EXPECT_EQ(objectCount, qsizetype(std::size(objectRows)));
    for (const ObjectRow& row : objectRows) {
        SCOPED_TRACE(row.name);
        const ReportObject* o = t.object(QString::fromLatin1(row.name));
        ASSERT_NE(o, nullptr);
        // object() finds a name in any band, so membership of the named band is checked
        // separately.
        const bool inBand = std::any_of(t.bands.begin(), t.bands.end(), [&](const ReportBand& b) {
            return b.name == row.band &&
                   std::any_of(b.objects.begin(), b.objects.end(),
                               [&](const ReportObject& x) { return x.name == row.name; });
        });
        EXPECT_TRUE(inBand) << row.band;
        EXPECT_EQ(o->rectMm, row.mm);
        // Left edge and width convert at 3.77953 units per millimetre.
        EXPECT_NEAR(ReportUnits::fromMm(o->rectMm.left()), row.mm.left() * 3.77953, 1e-9);
        EXPECT_NEAR(ReportUnits::fromMm(o->rectMm.width()), row.mm.width() * 3.77953, 1e-9);
        EXPECT_EQ(o->text, QString::fromUtf8(row.text));
        EXPECT_EQ(o->alignment, row.alignment);
        EXPECT_EQ(o->frame, row.frame);
    }
}

TEST(TaskTableReport, FontsAndColours)
{
    const ReportTemplate t = taskTableReport();
    for (const ReportBand& band : t.bands) {
        for (const ReportObject& o : band.objects) {
            SCOPED_TRACE(o.name.toStdString());
            EXPECT_EQ(o.fontFamily, "ＭＳ Ｐ明朝");
            // The project name is 16 px and bold, the print date 12 px, and every other object 13
            // px.
            const int pixels = o.name == "frxDBDataset2ProjectName" ? 16 : o.name == "SysMemo1" ? 12 : 13;
            EXPECT_EQ(o.fontPixels, pixels);
            EXPECT_EQ(o.bold, o.name == "frxDBDataset2ProjectName");
            // Only the header cells have a fill, a light grey of 230 in each channel.
            EXPECT_EQ(o.fill.isValid(), band.name == "Header1");
            if (o.fill.isValid()) {
                EXPECT_EQ(o.fill.rgb(), qRgb(230, 230, 230));
            }
        }
    }
    EXPECT_TRUE(t.object("frxDBDataset1Message")->growsWithText);
    EXPECT_TRUE(t.object("SysMemo1")->fitsWidthToText);
    EXPECT_TRUE(t.object("SysMemo2")->thousandsFormat);
}

} // namespace
