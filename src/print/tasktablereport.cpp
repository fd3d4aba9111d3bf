/*
 * Builds the task table report in code: small helpers make text objects measured in millimetres,
 * and taskTableReport assembles five bands on A4 portrait. Data fields appear as bracketed
 * expressions inside the object text.
 */
#include "print/tasktablereport.h"

namespace {
constexpr Qt::Alignment LeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment RightMiddle = Qt::AlignRight | Qt::AlignVCenter;

// The rectangle is given as left, top, width and height in millimetres; by default the text is
// aligned top-left with no frame.
ReportObject text(const char* name, double left, double top, double width, double height, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, int frame = ReportObject::NoFrame)
{
    ReportObject o;
    o.name = QString::fromLatin1(name);
    o.rectMm = QRectF(left, top, width, height);
    o.text = text;
    o.alignment = alignment;
    o.frame = frame;
    return o;
}

// Column headings are 5 mm tall at the top of the band, framed on all sides and filled light grey.
ReportObject heading(const char* name, double left, double width, const QString& caption)
{
    ReportObject o = text(name, left, 0, width, 5, caption, LeftMiddle, ReportObject::FrameAll);
    o.fill = QColor(230, 230, 230);
    return o;
}

// Cells have the same shape as the headings without the fill, so the column edges line up.
ReportObject cell(const char* name, double left, double width, const QString& expression,
                  Qt::Alignment alignment = LeftMiddle)
{
    return text(name, left, 0, width, 5, expression, alignment, ReportObject::FrameAll);
}
} // namespace

ReportTemplate taskTableReport()
{
    ReportTemplate t;
    t.pageName = QStringLiteral("Page1");
    t.paperMm = QSizeF(210, 297);
    t.marginsMm = QMarginsF(20, 10, 10, 10);
    // bandWidthMm is 210 − 20 − 10 = 180, which equals designWidthMm, so A4 is not scaled;
    // narrower paper chosen in page setup scales the content down.
    t.designWidthMm = 180;

    // Spans 37 to 143 mm, so its centre is 90 mm, half of the 180 mm band.
    ReportObject projectName = text("frxDBDataset2ProjectName", 37, 0, 106, 5,
                                    QStringLiteral("プロジェクト名： [frxDBDataset2.\"ProjectName\"]"),
                                    Qt::AlignHCenter | Qt::AlignTop);
    projectName.fontPixels = 16;
    projectName.bold = true;
    projectName.anchor = ReportObject::AnchorCentre;
    // Ends at 155 + 25 = 180 mm, the band's right edge.
    ReportObject printDate =
        text("SysMemo1", 155, 3, 25, 5, QStringLiteral("印刷日：[DATE]"), Qt::AlignRight | Qt::AlignBottom);
    printDate.fontPixels = 12;
    printDate.fitsWidthToText = true;
    printDate.anchor = ReportObject::AnchorRight;
    // The band fields are name, kind, height in millimetres, data link (empty here) and objects.
    t.bands.append(
        {QStringLiteral("ReportTitle1"), ReportBand::ReportTitle, 8, {}, {projectName, printDate}});

    // The headings cover 0–20, 20–40, 40–50, 50–125, 125–169 and 169–180 mm, tiling the 180 mm
    // band with no gaps.
    t.bands.append({QStringLiteral("Header1"),
                    ReportBand::Header,
                    5,
                    {},
                    {heading("Memo2", 0, 20, QStringLiteral("開始日")),
                     heading("Memo3", 20, 20, QStringLiteral("終了日")),
                     heading("Memo4", 40, 10, QStringLiteral("日数")),
                     heading("Memo5", 50, 75, QStringLiteral("タスク名")),
                     heading("Memo6", 125, 44, QStringLiteral("場所、配置")),
                     heading("Memo7", 169, 11, QStringLiteral("達成度"))}});

    ReportObject message =
        text("frxDBDataset1Message", 95, 5, 85, 5, QStringLiteral("[frxDBDataset1.\"Message\"]"), LeftMiddle);
    message.growsWithText = true;
    t.bands.append({QStringLiteral("MasterData1"),
                    ReportBand::MasterData,
                    10,
                    QString::fromLatin1(TaskTableLinks::Tasks),
                    {cell("frxDBDataset1Start", 0, 20, QStringLiteral("[frxDBDataset1.\"Start\"]")),
                     cell("frxDBDataset1Finish", 20, 20, QStringLiteral("[frxDBDataset1.\"CalcFinish\"]")),
                     cell("frxDBDataset1CalcNissuu", 40, 10, QStringLiteral("[frxDBDataset1.\"CalcNissuu\"]"),
                          RightMiddle),
                     cell("frxDBDataset1Caption", 50, 75, QStringLiteral("[frxDBDataset1.\"Caption\"]")),
                     cell("frxDBDataset1Location", 125, 44, QStringLiteral("[frxDBDataset1.\"Location\"]")),
                     cell("frxDBDataset1State", 169, 11,
                          QStringLiteral("[frxDBDataset1.\"TaskCompleteField\"]%"), RightMiddle),
                     message}});

    // Placed under the 日数 column (40–50 mm) and totalling CalcNissuu over MasterData1.
    ReportObject sum =
        text("SysMemo2", 40, 0, 10, 5, QStringLiteral("[SUM(<frxDBDataset1.\"CalcNissuu\">,MasterData1)]"),
             RightMiddle, ReportObject::FrameBottom);
    sum.thousandsFormat = true;
    t.bands.append(
        {QStringLiteral("Footer1"),
         ReportBand::Footer,
         5,
         {},
         {text("SysMemo3", 20, 0, 20, 5, QStringLiteral("日数合計"), RightMiddle, ReportObject::FrameBottom),
          sum}});

    // Ends at 160 + 20 = 180 mm, anchored to the right edge.
    ReportObject pageNumber =
        text("Memo1", 160, 0, 20, 5, QStringLiteral("[Page#]"), Qt::AlignRight | Qt::AlignTop);
    pageNumber.anchor = ReportObject::AnchorRight;
    t.bands.append({QStringLiteral("PageFooter1"), ReportBand::PageFooter, 5, {}, {pageNumber}});
    return t;
}
