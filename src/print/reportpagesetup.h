#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

// The paper of a report as the preview's page setup changes it: size, orientation and margins
// in millimetres.
struct ReportPageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;

    // The sheet in millimetres as it lies for printing (wider than high in landscape).
    QSizeF paperMm() const
    {
        const QSizeF portrait = QPageSize::size(paper, QPageSize::Millimeter);
        return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
    }

    friend bool operator==(const ReportPageSetup&, const ReportPageSetup&) = default;
};
