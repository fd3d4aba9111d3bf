/*
 * Converts the template's paper size to and from a page setup, and finds a band or object by
 * linear search, returning the first match or nullptr.
 */
#include "print/reporttemplate.h"

ReportPageSetup ReportTemplate::pageSetup() const
{
    ReportPageSetup setup;
    // Paper wider than it is tall counts as landscape and is transposed before lookup, so 297×210
    // is looked up as 210×297 and fuzzy matching gives A4.
    const bool landscape = paperMm.width() > paperMm.height();
    setup.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    setup.paper = QPageSize(landscape ? paperMm.transposed() : paperMm, QPageSize::Millimeter, QString(),
                            QPageSize::FuzzyMatch)
                      .id();
    setup.marginsMm = marginsMm;
    return setup;
}

void ReportTemplate::setPageSetup(const ReportPageSetup& setup)
{
    // The paper and margins are taken from the setup; bands and designWidthMm are unchanged, so
    // content designed wider than the new band width is scaled down.
    paperMm = setup.paperMm();
    marginsMm = setup.marginsMm;
}

const ReportBand* ReportTemplate::band(ReportBand::Kind kind) const
{
    for (const ReportBand& b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

const ReportObject* ReportTemplate::object(const QString& name) const
{
    for (const ReportBand& b : bands) {
        for (const ReportObject& o : b.objects) {
            if (o.name == name)
                return &o;
        }
    }
    return nullptr;
}
