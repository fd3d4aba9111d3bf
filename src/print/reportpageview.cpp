#include "print/reportpageview.h"

#include "print/preparedpage.h"
#include "print/reportpainter.h"
#include "print/reportunits.h"

#include <QPainter>

namespace {
constexpr int Border = 10;
}

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);
}

void ReportPageView::setPage(const PreparedPage* page, const QSizeF& paperMm, double zoom,
                             const QList<int>& highlighted)
{
    m_page = page;
    m_paperMm = paperMm;
    m_zoom = zoom;
    m_highlighted = highlighted;
    resize(sizeHint());
    update();
}

QRectF ReportPageView::paperRect() const
{
    return QRectF(Border, Border, ReportUnits::fromMm(m_paperMm.width()) * m_zoom,
                  ReportUnits::fromMm(m_paperMm.height()) * m_zoom);
}

QSize ReportPageView::sizeHint() const
{
    return paperRect().adjusted(-Border, -Border, Border, Border).size().toSize();
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    if (!m_page)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF paper = paperRect();
    painter.fillRect(paper.translated(3, 3), Qt::black);
    painter.fillRect(paper, Qt::white);
    ReportPainter::paintPage(painter, *m_page, m_paperMm, paper, m_highlighted);
}
