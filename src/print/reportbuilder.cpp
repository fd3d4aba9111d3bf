/*
 * Turns a ReportTemplate and named data sources into a PreparedReport of placed text objects.
 * build() bookmarks every source a MasterData band walks and sets the scale in fitToPaper. It then
 * gathers the SUM expressions and lets buildPages stack bands down the page. The bookmarks are
 * restored both on success and when an exception escapes. resolveBand gives each object its text
 * through resolveText and evaluate, and adjusts its geometry for anchors, growing height and
 * fitted width. Sums grow in m_sums as each data row is placed, so a SUM reads the total of the
 * rows handled so far.
 */
#include "print/reportbuilder.h"

#include "base/apperror.h"
#include "print/reportdatasource.h"
#include "print/reportpainter.h"
#include "print/reportunits.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
const QRegularExpression& bracketPattern()
{
    // Matches one bracket pair with no brackets inside; the capture is the expression. In "Total
    // [DATE]" it captures DATE, and text without brackets is copied unchanged.
    static const QRegularExpression pattern(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    return pattern;
}

const QRegularExpression& fieldPattern()
{
    // Anchored on both ends: a link name of word characters, a dot, and a quoted field. For
    // example, Orders."Amount" captures Orders and Amount.
    static const QRegularExpression pattern(QStringLiteral("^(\\w+)\\.\"([^\"]*)\"$"));
    return pattern;
}

const QRegularExpression& sumPattern()
{
    // Spaces are not allowed anywhere. SUM(<Orders."Amount">,Detail) captures Orders, Amount and
    // Detail, the last being the band whose rows are summed.
    static const QRegularExpression pattern(QStringLiteral("^SUM\\(<(\\w+)\\.\"([^\"]*)\">,(\\w+)\\)$"));
    return pattern;
}

QString groupedInteger(double value)
{
    // Rounds half away from zero, and the English locale groups with commas whatever the system
    // locale is. For example, 1234567.5 becomes "1,234,568".
    return QLocale(QLocale::English).toString(qint64(std::llround(value)));
}

} // namespace

ReportBuilder::ReportBuilder(ReportTemplate reportTemplate)
    : m_template(std::move(reportTemplate)), m_printDate(QDate::currentDate())
{}

void ReportBuilder::setDataLink(const QString& userName, ReportDataSource* source)
{
    m_links.insert(userName, source);
}

void ReportBuilder::setPrintDate(const QDate& date)
{
    m_printDate = date;
}

double ReportBuilder::wrappedHeightMm(const ReportObject& object, const QString& text, double widthMm)
{
    // Empty text gives height 0; since resolveBand takes the maximum with the designed height, the
    // band keeps its drawn size.
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(ReportPainter::fontOf(object));
    // The usable width loses the horizontal gap on both sides. The very tall rectangle lets the
    // bounding rectangle grow downward without limit.
    const double width = ReportUnits::fromMm(widthMm) - 2 * ReportGaps::X;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return ReportUnits::toMm(bounds.height() + 2 * ReportGaps::Y);
}

double ReportBuilder::textWidthMm(const ReportObject& object, const QString& text)
{
    const QFontMetricsF metrics(ReportPainter::fontOf(object));
    return ReportUnits::toMm(metrics.horizontalAdvance(text) + 2 * ReportGaps::X);
}

PreparedReport ReportBuilder::build()
{
    // Only the links that a data band walks move; the others are read where they stand and
    // are left alone.
    std::vector<std::pair<ReportDataSource*, QVariant>> walked;
    // Each bookmark is taken before any source moves, so a link walked by two bands is recorded
    // twice with the same row.
    for (const ReportBand& band : std::as_const(m_template.bands)) {
        if (band.kind == ReportBand::MasterData) {
            // Throws for an unknown link before anything has moved, so nothing needs restoring.
            ReportDataSource* source = link(band.dataLink);
            walked.emplace_back(source, source->bookmark());
        }
    }
    const auto putBack = [&walked] {
        for (auto& [source, bookmark] : walked)
            source->gotoBookmark(bookmark);
    };
    // Outside the try because it moves no source; its error leaves every link untouched.
    fitToPaper();
    PreparedReport report;
    try {
        collectSums();
        report.paperMm = m_template.paperMm;
        buildPages(report);
    } catch (...) {
        // The error that stopped the build is the one to report; a link that cannot go back
        // as well adds nothing to it.
        try {
            putBack();
        } catch (...) {
        }
        throw;
    }
    putBack();
    return report;
}

void ReportBuilder::fitToPaper()
{
    const double width = m_template.bandWidthMm();
    const double height =
        m_template.paperMm.height() - m_template.marginsMm.top() - m_template.marginsMm.bottom();
    const double design = m_template.designWidthMm > 0 ? m_template.designWidthMm : width;
    // Below half the layout's width the text would be too small to read; the page must hold
    // at least a band of each kind.
    double bandsMm = 0;
    for (const ReportBand& band : std::as_const(m_template.bands))
        bandsMm += band.heightMm;
    // Example: a 180 mm band for a 200 mm design gives scale 0.9 and a layout width of 200. A 250
    // mm band gives scale 1 and a layout width of 250. The build is refused when the scale would
    // drop below 0.5, or when one of each band, scaled, overflows the content height.
    m_scale = std::min(1.0, width / design);
    if (width < design / 2 || height < bandsMm * m_scale)
        throw AppError(
            QStringLiteral("余白が大きすぎて印刷できる幅や高さが足りません。余白を小さくしてください"));
    // When shrinking, this equals the design width, so anchored objects do not move.
    m_layoutWidthMm = width / m_scale;
}

void ReportBuilder::collectSums()
{
    // Cleared so that a second build() starts every total at zero.
    m_sums.clear();
    for (const ReportBand& band : std::as_const(m_template.bands)) {
        for (const ReportObject& object : band.objects) {
            for (const auto& bracket : bracketPattern().globalMatch(object.text)) {
                const auto sum = sumPattern().match(bracket.captured(1));
                if (sum.hasMatch())
                    m_sums.append({sum.captured(1), sum.captured(2), sum.captured(3)});
            }
        }
    }
}

void ReportBuilder::buildPages(PreparedReport& report)
{
    // Bands are laid out in layout millimetres from the margins' top-left corner, then put on
    // the paper at the content's scale.
    const QMarginsF& margins = m_template.marginsMm;
    const double s = m_scale;
    const ReportBand* pageFooter = m_template.band(ReportBand::PageFooter);
    // In layout millimetres. Example: 297 mm paper with 10 mm margins at scale 0.9 gives 277 / 0.9
    // ≈ 307.8.
    const double contentHeight = (m_template.paperMm.height() - margins.top() - margins.bottom()) / s;
    const double footerTop = contentHeight - (pageFooter ? pageFooter->heightMm : 0);
    double y = 0;

    auto put = [&](ReportObject object, double top) {
        const QRectF r = object.rectMm;
        // Example: with a 15 mm left margin and s = 0.9, an object at x = 100 lands at 15 + 90 =
        // 105 mm on the paper.
        object.rectMm = QRectF(margins.left() + s * r.x(), margins.top() + s * (top + r.y()), s * r.width(),
                               s * r.height());
        report.pages.last().objects.append(object);
    };
    auto closePage = [&] {
        if (!pageFooter)
            return;
        double height = 0;
        // The page number is the count of pages, which is 1-based here. The footer sits at
        // footerTop whatever height it resolves to.
        for (const ReportObject& object : resolveBand(*pageFooter, height, int(report.pages.size())))
            put(object, footerTop);
    };
    auto openPage = [&] {
        report.pages.append(PreparedPage());
        report.pages.last().scale = s;
        y = 0;
    };
    // Places a band below the last one, first closing the page when it does not fit there;
    // a band taller than a whole page goes on a page of its own rather than nowhere.
    auto place = [&](const ReportBand& band) {
        double height = 0;
        QList<ReportObject> objects = resolveBand(band, height, int(report.pages.size()));
        // The tolerance keeps a band ending exactly at footerTop on the page despite rounding. The
        // y > 0 test puts an oversized band on a fresh page instead of looping.
        if (y + height > footerTop + 1e-9 && y > 0) {
            closePage();
            openPage();
            // Resolved again so that [Page#] and any grown height reflect the new page.
            objects = resolveBand(band, height, int(report.pages.size()));
        }
        for (const ReportObject& object : std::as_const(objects))
            put(object, y);
        y += height;
    };

    openPage();
    if (const ReportBand* title = m_template.band(ReportBand::ReportTitle))
        place(*title);
    for (const ReportBand& band : std::as_const(m_template.bands)) {
        if (band.kind != ReportBand::MasterData)
            continue;
        ReportDataSource* source = link(band.dataLink);
        source->first();
        bool first = true;
        // The header and footer come once per MasterData band that has rows. A band whose link is
        // empty prints neither.
        for (; !source->atEnd(); source->next()) {
            if (std::exchange(first, false)) {
                if (const ReportBand* header = m_template.band(ReportBand::Header))
                    place(*header);
            }
            // Called before place, so the current row is already included in a SUM shown on this
            // band.
            addToSums(band);
            place(band);
        }
        const ReportBand* footer = m_template.band(ReportBand::Footer);
        if (footer && !first)
            place(*footer);
    }
    // The last page gets its footer here; earlier pages get theirs when place breaks the page.
    closePage();
}

void ReportBuilder::addToSums(const ReportBand& band)
{
    for (Sum& sum : m_sums) {
        if (sum.band == band.name)
            sum.total += link(sum.link)->value(sum.field).toDouble();
    }
}

QList<ReportObject> ReportBuilder::resolveBand(const ReportBand& band, double& heightMm, int pageNumber)
{
    QList<ReportObject> objects;
    // Starts at the designed height; growing objects can only raise it, never lower it.
    heightMm = band.heightMm;
    const double bandWidth = m_layoutWidthMm;
    const double design = m_template.designWidthMm > 0 ? m_template.designWidthMm : bandWidth;
    for (ReportObject object : band.objects) {
        object.text = resolveText(object, pageNumber);
        // Example: a 250 mm band for a 200 mm design moves right-anchored objects by 50 mm and
        // centred ones by 25 mm. Without a design width, design equals the band width and nothing
        // moves.
        if (object.anchor == ReportObject::AnchorRight)
            object.rectMm.translate(bandWidth - design, 0);
        else if (object.anchor == ReportObject::AnchorCentre)
            object.rectMm.translate((bandWidth - design) / 2, 0);
        if (object.growsWithText) {
            object.rectMm.setHeight(wrappedHeightMm(object, object.text, object.rectMm.width()));
            // The bottom includes the object's top offset, so a grown object low in the band
            // raises the band by more than its own growth.
            heightMm = std::max(heightMm, object.rectMm.bottom());
        }
        if (object.fitsWidthToText) {
            // The right edge is clamped to the band first, then kept as the new width is applied.
            // Example: a rect from 150 to 190 holding 25 mm of text becomes 165 to 190.
            const double right = std::min(object.rectMm.right(), bandWidth);
            object.rectMm.setWidth(textWidthMm(object, object.text));
            object.rectMm.moveRight(right);
        }
        objects.append(object);
    }
    return objects;
}

QString ReportBuilder::resolveText(const ReportObject& object, int pageNumber)
{
    QString result;
    qsizetype from = 0;
    for (const auto& bracket : bracketPattern().globalMatch(object.text)) {
        // Copies the literal text between the previous bracket and this one.
        result += object.text.mid(from, bracket.capturedStart() - from);
        result += evaluate(bracket.captured(1), object, pageNumber);
        from = bracket.capturedEnd();
    }
    return result + object.text.mid(from);
}

QString ReportBuilder::evaluate(const QString& expression, const ReportObject& object, int pageNumber)
{
    // Exact names are checked first, then the field form, then SUM.
    if (expression == QLatin1String("DATE"))
        return m_printDate.toString(QStringLiteral("yyyy/MM/dd"));
    if (expression == QLatin1String("Page#"))
        return QString::number(pageNumber);
    if (const auto field = fieldPattern().match(expression); field.hasMatch())
        return link(field.captured(1))->displayText(field.captured(2));
    if (const auto sum = sumPattern().match(expression); sum.hasMatch()) {
        for (const Sum& s : std::as_const(m_sums)) {
            if (s.link == sum.captured(1) && s.field == sum.captured(2) && s.band == sum.captured(3))
                return object.thousandsFormat ? groupedInteger(s.total) : QString::number(s.total);
        }
    }
    // Any other expression stops the whole build, and the object's name is included in the
    // message.
    throw AppError(QStringLiteral("レポート %1 の式 [%2] が不正です").arg(object.name, expression));
}

ReportDataSource* ReportBuilder::link(const QString& userName) const
{
    // An unregistered name, or a name registered with a null pointer, both throw.
    ReportDataSource* source = m_links.value(userName);
    if (!source)
        throw AppError(QStringLiteral("レポートのデータセット '%1' がありません").arg(userName));
    return source;
}
