#include "ui/panelsplitter.h"

#include <QLayout>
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
    if (parent)
        parent->installEventFilter(this);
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
    // The control may take the container's whole extent but what the rest needs at least:
    // the bar and MinSize beyond it, or what the controls on the far side need to be drawn
    // whole (a control that lets the layout shrink it further, as the chart does, would
    // crush its own parts).
    const QWidget* container = parentWidget();
    if (!container)
        return controlSize(m_control, m_side);
    const bool vertical = m_side == Qt::BottomEdge;
    const auto along = [vertical](const QSize& size) { return vertical ? size.height() : size.width(); };
    const QRect area = container->contentsRect();
    const int bar = vertical ? height() : width();
    int others = bar + MinSize;
    if (const QLayout* layout = container->layout()) {
        const QMargins margins = layout->contentsMargins();
        int need = vertical ? margins.top() + margins.bottom() : margins.left() + margins.right();
        int shown = 0;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            const QWidget* widget = item->widget();
            if (widget == m_control || (widget && widget->isHidden()))
                continue;
            QSize least = item->minimumSize();
            if (widget)
                least = least.expandedTo(widget->minimumSizeHint());
            need += along(least);
            ++shown;
        }
        need += std::max(layout->spacing(), 0) * shown;
        others = std::max(others, need);
    }
    return along(area.size()) - others;
}

void PanelSplitter::keepInContainer()
{
    // A container made smaller (a smaller window, a neighbouring panel made larger) gives
    // the control back what the far side needs.
    const int most = std::max(MinSize, largestSize());
    if (controlSize(m_control, m_side) > most) {
        setControlSize(m_control, m_side, most);
        emit moved(most);
    }
}

bool PanelSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        keepInContainer();
    return QWidget::eventFilter(watched, event);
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
