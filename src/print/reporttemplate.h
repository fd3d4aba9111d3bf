#pragma once

#include "print/reportband.h"
#include "print/reportpagesetup.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

// A band report as data: one page design and its bands. Sizes in millimetres.
struct ReportTemplate
{
    QString pageName;
    QSizeF paperMm;
    QMarginsF marginsMm;
    QList<ReportBand> bands;
    // The band width the objects were placed for. Narrower paper scales the page content down
    // to fit; 0 lays the bands out as they are.
    double designWidthMm = 0;

    double bandWidthMm() const { return paperMm.width() - marginsMm.left() - marginsMm.right(); }
    // The paper as a page setup shows it, and the change of paper and margins it makes.
    ReportPageSetup pageSetup() const;
    void setPageSetup(const ReportPageSetup& setup);

    // The band of a kind, or nullptr.
    const ReportBand* band(ReportBand::Kind kind) const;
    // The object of that name in any band, or nullptr.
    const ReportObject* object(const QString& name) const;
};
