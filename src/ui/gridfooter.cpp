#include "ui/gridfooter.h"

#include "ui/dbgrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

GridFooter::GridFooter(DBGrid* grid, int column, const GridStyle& style, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_column(column), m_style(style)
{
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

QRect GridFooter::cellRect() const
{
    const QHeaderView* header = m_grid->horizontalHeader();
    const int x = mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(0, 0))).x();
    return QRect(x + header->sectionViewportPosition(m_column), 1, header->sectionSize(m_column),
                 height() - 2);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect cell = cellRect();
    painter.fillRect(cell, m_style.background.value_or(palette().base().color()));
    painter.setPen(palette().mid().color());
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    if (m_style.font)
        painter.setFont(*m_style.font);
    painter.setPen(m_style.textColor.value_or(palette().text().color()));
    painter.drawText(cell.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, m_text);
}
