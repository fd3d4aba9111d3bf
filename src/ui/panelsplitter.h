#pragma once

#include <QWidget>

// A splitter bar that resizes one neighbouring control, as a window's splitters do: the
// control sits on one side (below the bar, or left of it) and keeps its own fixed height or
// width, which dragging the bar changes. The rest of the container takes what remains; the
// drag leaves it at least MinSize pixels and what its controls need, and a container made
// smaller takes the control back to that.
class PanelSplitter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MinSize = 30;

    // side: Qt::BottomEdge for a control below a horizontal bar (the drag sets its height),
    // Qt::LeftEdge for a control left of a vertical bar (the drag sets its width).
    PanelSplitter(QWidget* control, Qt::Edge side, int thickness, QWidget* parent = nullptr);

    QWidget* control() const { return m_control; }

    // The size of a control a splitter manages: its fixed height or width.
    static int controlSize(const QWidget* control, Qt::Edge side);
    static void setControlSize(QWidget* control, Qt::Edge side, int size);

signals:
    void moved(int size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The coordinate along the drag of a point in screen coordinates.
    int along(const QPoint& globalPos) const;
    int largestSize() const;
    void keepInContainer();

    QWidget* m_control;
    Qt::Edge m_side;
    bool m_dragging = false;
    int m_pressPos = 0;
    int m_pressSize = 0;
};
