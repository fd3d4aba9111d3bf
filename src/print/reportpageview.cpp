/*
 * Draws one PreparedPage as a white sheet with a black drop shadow on a dark background. The sheet
 * is sized from the paper's millimetres times the zoom, plus Border on every side. setPage stores
 * a pointer it does not own, then resizes and repaints. Both paintEvent and pageImage hand the
 * drawing to ReportPainter::paintPage; the image leaves out the shadow, border and highlights.
 */
#include "print/reportpageview.h"

#include "print/preparedpage.h"
#include "print/reportpainter.h"
#include "print/reportunits.h"

#include <QPainter>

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
    // Resizing here makes the widget follow every zoom change, not only its first size.
    resize(sizeHint());
    update();
}

QRectF ReportPageView::paperRect() const
{
    // Example: 210 mm at zoom 1 is 210 / 25.4 × 96 ≈ 793.7 units wide.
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
    // Filled first, offset by 3 pixels, so the white sheet covers all of it but a shadow to the
    // bottom right.
    painter.fillRect(paper.translated(3, 3), Qt::black);
    painter.fillRect(paper, Qt::white);
    ReportPainter::paintPage(painter, *m_page, m_paperMm, paper, m_highlighted);
}

QImage ReportPageView::pageImage(double devicePixelRatio) const
{
    if (!m_page)
        return {};
    const QRectF paper = paperRect();
    // Pixel size is scaled by the ratio while setDevicePixelRatio keeps painter coordinates in
    // logical pixels.
    QImage image((paper.size() * devicePixelRatio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ReportPainter::paintPage(painter, *m_page, m_paperMm, QRectF(QPointF(0, 0), paper.size()));
    return image;
}
