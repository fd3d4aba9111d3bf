/*
 * Draws one summary cell under one grid column, placed from the grid's horizontal header so that
 * it lines up with the column. The constructor repaints the footer when a section is resized, the
 * header's geometry changes or the grid scrolls sideways. Painting recomputes the column's
 * rectangle in footer coordinates and clips to the part inside the grid's viewport.
 */
#include "ui/gridfooter.h"

#include "ui/dbgrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

GridFooter::GridFooter(DBGrid* grid, int column, const GridStyle& style, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_column(column), m_style(style)
{
    // Six pixels over a text line leave room for the cell, which starts one pixel down and is two
    // pixels shorter than the footer.
    setFixedHeight(fontMetrics().height() + 6);
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

QRect GridFooter::columnRect() const
{
    const QHeaderView* header = m_grid->horizontalHeader();
    // sectionViewportPosition is relative to the viewport and already includes the scroll offset,
    // so adding the viewport's left edge gives footer x. It is negative once the column is
    // scrolled past the left edge.
    return QRect(viewportLeft() + header->sectionViewportPosition(m_column), 1, header->sectionSize(m_column),
                 height() - 2);
}

int GridFooter::viewportLeft() const
{
    // Mapping through global coordinates works whatever widgets lie between the footer and the
    // grid.
    return mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(0, 0))).x();
}

QRect GridFooter::cellRect() const
{
    // Scrolled sideways, the column's cell is cut at the grid's cells as the column itself is,
    // rather than reaching under the row indicator or beyond the grid.
    const QRect cells(viewportLeft(), 0, m_grid->viewport()->width(), height());
    return columnRect().intersected(cells);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect visible = cellRect();
    if (visible.isEmpty())
        return;
    painter.setClipRect(visible);
    const QRect cell = columnRect();
    painter.fillRect(cell, m_style.background.value_or(palette().base().color()));
    painter.setPen(palette().mid().color());
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    if (m_style.font)
        painter.setFont(*m_style.font);
    painter.setPen(m_style.textColor.value_or(palette().text().color()));
    painter.drawText(cell.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, m_text);
}
