#include "ui/panelsplitter.h"

#include <QMouseEvent>

#include <algorithm>

PanelSplitter::PanelSplitter(QWidget* control, Qt::Edge side, int thickness, QWidget* parent)
    : QWidget(parent), m_control(control), m_side(side)
{
    Q_ASSERT(side == Qt::BottomEdge || side == Qt::LeftEdge);
    if (side == Qt::BottomEdge) {
        setFixedHeight(thickness);
        setCursor(Qt::SizeVerCursor);
    } else {
        setFixedWidth(thickness);
        setCursor(Qt::SplitHCursor);
    }
}

int PanelSplitter::controlSize(const QWidget* control, Qt::Edge side)
{
    return side == Qt::BottomEdge ? control->maximumHeight() : control->maximumWidth();
}

void PanelSplitter::setControlSize(QWidget* control, Qt::Edge side, int size)
{
    if (side == Qt::BottomEdge)
        control->setFixedHeight(size);
    else
        control->setFixedWidth(size);
}

int PanelSplitter::along(const QPoint& globalPos) const
{
    return m_side == Qt::BottomEdge ? globalPos.y() : globalPos.x();
}

int PanelSplitter::largestSize() const
{
    // The space on the far side of the bar, down to MinSize, may be given to the control.
    const QWidget* container = parentWidget();
    if (!container)
        return controlSize(m_control, m_side);
    const QRect area = container->contentsRect();
    const int room = m_side == Qt::BottomEdge ? y() - area.top() : area.right() + 1 - (x() + width());
    return controlSize(m_control, m_side) + std::max(0, room - MinSize);
}

void PanelSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressPos = along(mapToGlobal(event->position().toPoint()));
    m_pressSize = controlSize(m_control, m_side);
}

void PanelSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const int delta = along(mapToGlobal(event->position().toPoint())) - m_pressPos;
    // The control is below the bar or left of it: moving the bar down shrinks it, right grows it.
    const int wanted = m_side == Qt::BottomEdge ? m_pressSize - delta : m_pressSize + delta;
    const int size = std::clamp(wanted, MinSize, std::max(MinSize, largestSize()));
    if (size == controlSize(m_control, m_side))
        return;
    setControlSize(m_control, m_side, size);
    emit moved(size);
}

void PanelSplitter::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
