#pragma once

#include "print/preparedreport.h"
#include "print/reporttemplate.h"

#include <QDate>
#include <QHash>
#include <QString>

class ReportDataSource;

// Builds the pages of a band report from its template and data links.
//
// The report title opens the first page, the header comes once above the first data row, each
// row of the data band's link gives one data band (taller when an object grows with its
// word-wrapped text), the footer follows the last row (header and footer only when there are
// rows), and the page footer closes every page.
// A band that does not fit above the page footer starts a new page.
//
// The bands follow the paper: on a band wider than the layout, objects anchored to the right
// edge or centred move with it; on a narrower one the whole content is scaled down to fit, so
// no column falls off the sheet. Margins that leave too little room are refused.
//
// Texts resolve their expressions in square brackets: [link."Field"] (the field's display
// text at the link's current row), [DATE] (the build date as "yyyy/MM/dd"), [Page#] and
// [SUM(<link."Field">,Band)] (the field summed over the rows the band printed). A link that a
// data band walks is back at its starting row afterwards, even when building fails; the
// other links are only read.
class ReportBuilder
{
public:
    explicit ReportBuilder(ReportTemplate reportTemplate);

    // Makes a source known to the report's expressions by its user name.
    void setDataLink(const QString& userName, ReportDataSource* source);
    // The date [DATE] shows; today unless set.
    void setPrintDate(const QDate& date);

    // Throws AppError for an expression the report does not know, and for margins that leave
    // less than half the layout's width or too little height.
    PreparedReport build();

    // The height in millimetres that text takes when word-wrapped within widthMm, gaps included.
    static double wrappedHeightMm(const ReportObject& object, const QString& text, double widthMm);
    // The width in millimetres of text on one line, gaps included.
    static double textWidthMm(const ReportObject& object, const QString& text);

private:
    struct Sum
    {
        QString link, field, band;
        double total = 0;
    };

    void fitToPaper();
    void collectSums();
    void buildPages(PreparedReport& report);
    void addToSums(const ReportBand& band);
    // The band's objects with texts resolved, placed at the band's top-left; sets the height.
    QList<ReportObject> resolveBand(const ReportBand& band, double& heightMm, int pageNumber);
    QString resolveText(const ReportObject& object, int pageNumber);
    QString evaluate(const QString& expression, const ReportObject& object, int pageNumber);
    ReportDataSource* link(const QString& userName) const;

    ReportTemplate m_template;
    QHash<QString, ReportDataSource*> m_links;
    QDate m_printDate;
    QList<Sum> m_sums;
    // The content's scale on paper and the band width in layout millimetres (before scaling).
    double m_scale = 1.0;
    double m_layoutWidthMm = 0;
};
