#pragma once

#include "scheduler/ganttdrag.h"
#include "scheduler/gantthit.h"
#include "scheduler/ganttrowlayout.h"
#include "scheduler/ganttviewstate.h"
#include "scheduler/timescale.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTimer>

#include <optional>
#include <utility>

class QLineEdit;
class SchedulerControl;

// The Gantt view: paints the chart and turns mouse and keys into selections, drags, in-place
// caption edits and menus. Every change of an event goes through the control, which writes
// it to the storage; the view shows an event's new values only when the storage reports
// them, so what is drawn is always what is stored.
class GanttView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit GanttView(SchedulerControl& control, QWidget* parent = nullptr);

    TimeScale& scale() { return m_scale; }
    const TimeScale& scale() const { return m_scale; }
    GanttRowLayout& rowLayout() { return m_layout; }
    const GanttRowLayout& rowLayout() const { return m_layout; }
    GanttViewState& viewState() { return m_state; }

    // Takes the events of the storage, keeping the selection of those still there.
    void setEvents(const QList<SchedulerEvent>& events);
    void updateEvent(const SchedulerEvent& event);
    // Layout changes (scale, options, row height) take effect.
    void refresh();

    // Selected events in row order.
    QList<qint64> selectedIds() const;
    void setSelectedIds(const QList<qint64>& ids);
    // The selected time range [start, finish), if any.
    std::optional<std::pair<DateTime, DateTime>> selectedTimeRange() const;
    void setTimeSelection(qint64 firstColumn, qint64 lastColumn);
    void clearTimeSelection();

    // The event of the current row: the bar the user clicked or walked to last, or the one
    // set here. Setting it selects that bar alone (none when it ignores the mouse or has no
    // row) and does not emit currentEventChanged.
    qint64 currentEvent() const { return m_currentId; }
    void setCurrentEvent(qint64 id);

    GanttHit hitAt(const QPointF& viewportPoint) const;
    // Where the event's bar is drawn, in viewport coordinates (empty when it has no row).
    QRectF barRect(qint64 id) const;
    // Where the row is drawn, in viewport coordinates, whether it is in view or not.
    QRect rowRect(int row) const;

    // Starts editing the caption of a bar in place; Enter or leaving the editor stores it.
    void editCaption(qint64 id);
    // Ends an open caption editor: keep stores its text as Enter does, otherwise it is dropped.
    void endCaptionEdit(bool keep);
    QLineEdit* captionEditor() const { return m_editor; }

signals:
    // The user made another bar current (pressing it, the arrow keys, its context menu).
    void currentEventChanged(qint64 id);
    // The set of rows changed (events came or went, were reordered, folded or unfolded).
    void rowsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Typing on the selected bar, or composing through an input method, starts its caption
    // editor with what was typed, as F2 does.
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    // Leaving the view drops a pending delayed edit; leaving it while a composition opened
    // the editor stores the caption, as leaving the editor does.
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press
    {
        GanttHit hit;
        QPointF position;
        bool wasSoleSelection = false;
    };

    void pressOnBar(const GanttHit& hit, Qt::KeyboardModifiers modifiers);
    void startDrag(const QPointF& position);
    void finishDrag(const QPointF& position);
    void cancelDrag();
    void makeCurrent(qint64 id);
    void followPointer(double x);
    void autoScroll();
    void selectNeighbour(int step);
    void toggleFold(qint64 id);
    // Opens the caption editor without the focus: a composition under way stays with the
    // view (a focus change would cut it short) and reaches the editor through it.
    void openCaptionEditor(qint64 id);
    bool typesIntoCaption(const QKeyEvent* event) const;
    void commitCaption();
    void closeCaptionEditor();
    void placeCaptionEditor();
    void cancelPendingEdit();
    // Moves the time line by dx pixels; scrolled() follows every move, whichever way it came.
    void scrollTimeLine(qint64 dx);
    void scrolled();
    bool captionEditorInSight() const;
    void updateScrollBars();
    void recentreHorizontalBar();

    SchedulerControl& m_control;
    TimeScale m_scale;
    GanttRowLayout m_layout;
    GanttViewState m_state;
    std::optional<Press> m_press;
    std::optional<GanttDrag> m_drag;
    bool m_selectingTime = false;
    qint64 m_timeAnchor = 0;
    int m_anchorRow = -1;
    qint64 m_currentId = 0; // the bar F2 edits: the one clicked last
    int m_horizontalValue = 0;
    QTimer m_editTimer;         // a second click on a selected bar edits once no double-click follows
    qint64 m_pendingEditId = 0; // the bar that second click was on
    bool m_focusedByClick = false;
    bool m_committing = false;
    // A save refused once the editor's bar went out of sight is not tried again by every
    // further step of the same scrolling.
    bool m_outOfSightSaveRefused = false;
    bool m_outOfSightSavePending = false;
    int m_shownRevision = -1;
    QTimer m_autoScrollTimer; // scrolls the time line while a drag rests near a side
    double m_pointerX = 0;    // where the mouse of a drag was last seen
    QLineEdit* m_editor = nullptr;
    qint64 m_editingId = 0;
};
