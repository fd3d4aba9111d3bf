#include "scheduler/ganttview.h"

#include "base/guard.h"
#include "base/inputcomposition.h"
#include "scheduler/eventhint.h"
#include "scheduler/ganttcontextmenu.h"
#include "scheduler/ganttgeometry.h"
#include "scheduler/ganttpainter.h"
#include "scheduler/schedulercontrol.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// The horizontal scroll bar moves the time line by pixels around a centre it returns to after
// each move, so the time line scrolls without limit in both directions.
constexpr int HorizontalReach = 20000;
// A drag resting this close to a side of the view scrolls the time line, faster the closer
// it is (and the further past the side), so a bar can be taken beyond the visible weeks.
constexpr int AutoScrollZone = 24;
constexpr int AutoScrollInterval = 40;  // ms
constexpr int AutoScrollMaxColumns = 3; // per interval

int autoScrollStep(double x, int width, int unitWidth)
{
    double depth = 0;
    if (x < AutoScrollZone)
        depth = -(AutoScrollZone - x);
    else if (x > width - AutoScrollZone)
        depth = x - (width - AutoScrollZone);
    else
        return 0;
    const int pixels =
        std::clamp(int(std::abs(depth) * unitWidth / AutoScrollZone), 1, AutoScrollMaxColumns * unitWidth);
    return depth < 0 ? -pixels : pixels;
}

GanttDrag::Mode dragMode(GanttHit::Part part)
{
    switch (part) {
    case GanttHit::Part::StartEdge:
        return GanttDrag::Mode::ResizeStart;
    case GanttHit::Part::FinishEdge:
        return GanttDrag::Mode::ResizeFinish;
    default:
        return GanttDrag::Mode::Move;
    }
}
} // namespace

GanttView::GanttView(SchedulerControl& control, QWidget* parent)
    : QAbstractScrollArea(parent), m_control(control)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setRange(-HorizontalReach, HorizontalReach);
    horizontalScrollBar()->setValue(0);
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, &GanttView::recentreHorizontalBar);
    m_editTimer.setSingleShot(true);
    m_editTimer.setInterval(QApplication::doubleClickInterval());
    connect(&m_editTimer, &QTimer::timeout, this, [this] {
        // Only for the bar that was clicked, if it is still the current, selected one and the
        // keys still come here; anything else in between (another row made current, the
        // focus gone to another control) drops the edit.
        const qint64 id = std::exchange(m_pendingEditId, 0);
        if (id != 0 && id == m_currentId && hasFocus() && m_state.selectedIds.contains(id))
            editCaption(id);
    });
    m_autoScrollTimer.setInterval(AutoScrollInterval);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, [this] { runGuarded([this] { autoScroll(); }); });
    m_state.now = DateTime::fromDate(QDate::currentDate(), QTime::currentTime());
}

void GanttView::setEvents(const QList<SchedulerEvent>& events)
{
    m_layout.setEvents(events);
    m_state.selectedIds.removeIf([this](qint64 id) { return m_layout.rowOfId(id) < 0; });
    if (m_drag && !m_layout.findEvent(m_drag->original().id))
        cancelDrag();
    if (m_editor && m_editor->isVisible() && m_layout.rowOfId(m_editingId) < 0)
        closeCaptionEditor();
    refresh();
}

void GanttView::updateEvent(const SchedulerEvent& event)
{
    m_layout.updateEvent(event);
    m_state.selectedIds.removeIf([this](qint64 id) { return m_layout.rowOfId(id) < 0; });
    refresh();
}

void GanttView::refresh()
{
    m_layout.setFolding(m_state.expandButtons);
    updateScrollBars();
    viewport()->update();
    if (m_editor && m_editor->isVisible())
        placeCaptionEditor();
    if (m_layout.revision() != m_shownRevision) {
        m_shownRevision = m_layout.revision();
        emit rowsChanged();
    }
}

QList<qint64> GanttView::selectedIds() const
{
    QList<qint64> ids(m_state.selectedIds.cbegin(), m_state.selectedIds.cend());
    std::sort(ids.begin(), ids.end(),
              [this](qint64 a, qint64 b) { return m_layout.rowOfId(a) < m_layout.rowOfId(b); });
    return ids;
}

void GanttView::setSelectedIds(const QList<qint64>& ids)
{
    m_state.selectedIds.clear();
    for (qint64 id : ids) {
        const SchedulerEvent* event = m_layout.findEvent(id);
        if (event && event->isEnabled() && m_layout.rowOfId(id) >= 0)
            m_state.selectedIds.insert(id);
    }
    viewport()->update();
}

std::optional<std::pair<DateTime, DateTime>> GanttView::selectedTimeRange() const
{
    if (m_state.selectionFirstColumn > m_state.selectionLastColumn)
        return std::nullopt;
    // The range ends one unit after its last column's start: right after a Friday comes the
    // (hidden) Saturday, not the next shown Monday.
    const DateTime last = m_scale.columnStart(m_state.selectionLastColumn);
    return std::pair{m_scale.columnStart(m_state.selectionFirstColumn),
                     m_scale.minorUnit() == ScaleUnit::Month ? last.addMonths(1) : last.addDays(1)};
}

void GanttView::setTimeSelection(qint64 firstColumn, qint64 lastColumn)
{
    m_state.selectionFirstColumn = std::max(std::min(firstColumn, lastColumn), m_scale.firstColumn());
    m_state.selectionLastColumn = std::min(std::max(firstColumn, lastColumn), m_scale.lastColumn() - 1);
    viewport()->update();
}

void GanttView::clearTimeSelection()
{
    m_state.selectionFirstColumn = 0;
    m_state.selectionLastColumn = -1;
    viewport()->update();
}

void GanttView::setCurrentEvent(qint64 id)
{
    if (id == m_currentId)
        return;
    cancelPendingEdit();
    m_currentId = id;
    m_anchorRow = m_layout.rowOfId(id);
    m_state.selectedIds.clear();
    if (m_anchorRow >= 0 && m_layout.eventAtRow(m_anchorRow).isEnabled())
        m_state.selectedIds.insert(id);
    viewport()->update();
}

void GanttView::makeCurrent(qint64 id)
{
    if (id == m_currentId)
        return;
    cancelPendingEdit();
    m_currentId = id;
    emit currentEventChanged(id);
}

GanttHit GanttView::hitAt(const QPointF& viewportPoint) const
{
    return GanttGeometry(m_scale, m_layout, m_state).hitAt(viewportPoint);
}

QRectF GanttView::barRect(qint64 id) const
{
    const int row = m_layout.rowOfId(id);
    if (row < 0)
        return {};
    return GanttGeometry(m_scale, m_layout, m_state).barRect(m_layout.eventAtRow(row), row);
}

QRect GanttView::rowRect(int row) const
{
    return {0, GanttGeometry(m_scale, m_layout, m_state).rowTop(row), viewport()->width(),
            m_layout.rowHeight()};
}

void GanttView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    m_state.now = DateTime::fromDate(QDate::currentDate(), QTime::currentTime());
    GanttPainter(m_scale, m_layout, m_state).paint(painter, event->rect());
}

void GanttView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void GanttView::scrollContentsBy(int, int)
{
    m_state.scrollY = verticalScrollBar()->value();
    const int value = horizontalScrollBar()->value();
    m_scale.scrollBy(value - m_horizontalValue);
    m_horizontalValue = value;
    if (!horizontalScrollBar()->isSliderDown())
        recentreHorizontalBar();
    scrolled();
}

void GanttView::scrollTimeLine(qint64 dx)
{
    m_scale.scrollBy(dx);
    scrolled();
}

void GanttView::scrolled()
{
    viewport()->update();
    if (!m_editor || !m_editor->isVisible())
        return;
    // An open caption editor goes along with its bar; once the bar is out of sight, its text
    // is saved. Scrolling runs inside the scroll bar's and the wheel's handlers, so a refused
    // save is reported here and leaves the editor open.
    placeCaptionEditor();
    if (captionEditorInSight()) {
        m_outOfSightSaveRefused = false;
        return;
    }
    if (m_outOfSightSaveRefused || std::exchange(m_outOfSightSavePending, true))
        return;
    // Saved once the scrolling has been handed on (the list beside the chart follows the scroll
    // bar after this), so that a box about a refused save finds both sides in step.
    QTimer::singleShot(0, this, [this] {
        m_outOfSightSavePending = false;
        if (m_editor && m_editor->isVisible() && !captionEditorInSight())
            m_outOfSightSaveRefused = !runGuarded([this] { commitCaption(); });
    });
}

bool GanttView::captionEditorInSight() const
{
    const QRect rows(0, m_state.headerHeight, viewport()->width(),
                     viewport()->height() - m_state.headerHeight);
    return rows.intersects(m_editor->geometry());
}

void GanttView::recentreHorizontalBar()
{
    const QSignalBlocker blocker(horizontalScrollBar());
    horizontalScrollBar()->setValue(0);
    m_horizontalValue = 0;
}

void GanttView::updateScrollBars()
{
    const int rowsHeight = m_layout.rowCount() * m_layout.rowHeight();
    const int page = std::max(viewport()->height() - m_state.headerHeight, 0);
    verticalScrollBar()->setRange(0, std::max(rowsHeight - page, 0));
    verticalScrollBar()->setPageStep(std::max(page, 1));
    verticalScrollBar()->setSingleStep(m_layout.rowHeight());
    m_state.scrollY = verticalScrollBar()->value();
    horizontalScrollBar()->setSingleStep(m_scale.unitWidth());
    horizontalScrollBar()->setPageStep(std::max(viewport()->width(), 1));
}

void GanttView::mousePressEvent(QMouseEvent* event)
{
    runGuarded([&] {
        // A click that brings the focus back from elsewhere only selects. Qt hands the focus
        // over before the press arrives, so the focus change itself tells.
        const bool hadFocus = !std::exchange(m_focusedByClick, false);
        setFocus();
        cancelPendingEdit();
        commitCaption();
        const GanttHit hit = hitAt(event->position());
        if (event->button() != Qt::LeftButton)
            return;
        if (hit.part == GanttHit::Part::ExpandButton) {
            toggleFold(hit.eventId);
        } else if (hit.isOnEvent()) {
            const bool sole = m_state.selectedIds.size() == 1 && m_state.selectedIds.contains(hit.eventId);
            const bool plain = event->modifiers() == Qt::NoModifier;
            m_press = Press{hit, event->position(), sole && plain && hadFocus};
            pressOnBar(hit, event->modifiers());
        } else if (hit.part == GanttHit::Part::TimeLine) {
            if (!(event->modifiers() & Qt::ControlModifier))
                m_state.selectedIds.clear();
            const qint64 column = m_scale.columnAt(event->position().x());
            if (!(event->modifiers() & Qt::ShiftModifier))
                m_timeAnchor = column;
            setTimeSelection(m_timeAnchor, column);
            m_selectingTime = true;
        }
        viewport()->update();
    });
}

void GanttView::pressOnBar(const GanttHit& hit, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        if (!m_state.selectedIds.remove(hit.eventId))
            m_state.selectedIds.insert(hit.eventId);
        m_anchorRow = hit.row;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchorRow >= 0) {
        m_state.selectedIds.clear();
        for (int row = std::min(m_anchorRow, hit.row); row <= std::max(m_anchorRow, hit.row); ++row) {
            if (row < m_layout.rowCount() && m_layout.eventAtRow(row).isEnabled())
                m_state.selectedIds.insert(m_layout.eventAtRow(row).id);
        }
    } else {
        // A plain press selects this bar alone, also inside a multiple selection: what is then
        // dragged is exactly what is selected.
        m_state.selectedIds = {hit.eventId};
        m_anchorRow = hit.row;
    }
    // Last, as its listeners may move the rows (the current task of a list beside the chart).
    makeCurrent(hit.eventId);
}

void GanttView::mouseMoveEvent(QMouseEvent* event)
{
    runGuarded([&] {
        const QPointF position = event->position();
        if (m_press && !m_drag && (event->buttons() & Qt::LeftButton) &&
            (position - m_press->position).manhattanLength() >= QApplication::startDragDistance())
            startDrag(position);
        if (m_drag || (m_selectingTime && (event->buttons() & Qt::LeftButton))) {
            followPointer(position.x());
            return;
        }
        const GanttHit hit = hitAt(position);
        const bool edge = hit.part == GanttHit::Part::StartEdge || hit.part == GanttHit::Part::FinishEdge;
        viewport()->setCursor(edge ? Qt::SizeHorCursor : Qt::ArrowCursor);
    });
}

void GanttView::followPointer(double x)
{
    m_pointerX = x;
    if (m_drag)
        m_state.preview = m_drag->moveTo(x);
    else
        setTimeSelection(m_timeAnchor, m_scale.columnAt(x));
    viewport()->update();
    if (autoScrollStep(x, viewport()->width(), m_scale.unitWidth()) == 0)
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start();
}

void GanttView::autoScroll()
{
    const int step = autoScrollStep(m_pointerX, viewport()->width(), m_scale.unitWidth());
    if (step == 0 || (!m_drag && !m_selectingTime)) {
        m_autoScrollTimer.stop();
        return;
    }
    scrollTimeLine(step);
    followPointer(m_pointerX);
}

void GanttView::startDrag(const QPointF& position)
{
    const Press press = *m_press;
    const SchedulerEvent* event = m_layout.findEvent(press.hit.eventId);
    if (!event)
        return;
    const SchedulerEvent original = *event;
    if (!m_control.allowDrag(original, position.toPoint())) {
        m_press.reset();
        return;
    }
    m_drag.emplace(m_scale, original, dragMode(press.hit.part), press.position.x());
}

void GanttView::mouseReleaseEvent(QMouseEvent* event)
{
    runGuarded([&] {
        m_selectingTime = false;
        m_autoScrollTimer.stop();
        const std::optional<Press> press = std::exchange(m_press, std::nullopt);
        if (m_drag) {
            finishDrag(event->position());
            return;
        }
        if (!press || !press->hit.isOnEvent())
            return;
        if (press->wasSoleSelection && press->hit.part == GanttHit::Part::Bar) {
            m_pendingEditId = press->hit.eventId;
            m_editTimer.start();
        }
    });
}

void GanttView::finishDrag(const QPointF& position)
{
    const SchedulerEvent moved = m_drag->moveTo(position.x());
    const SchedulerEvent original = m_drag->original();
    m_drag.reset();
    m_state.preview.reset();
    viewport()->update();
    if (moved.start != original.start || moved.finish != original.finish)
        m_control.postEvent(moved);
}

void GanttView::cancelDrag()
{
    m_autoScrollTimer.stop();
    m_drag.reset();
    m_press.reset();
    m_state.preview.reset();
    viewport()->update();
}

void GanttView::mouseDoubleClickEvent(QMouseEvent* event)
{
    runGuarded([&] {
        cancelPendingEdit();
        // The release that ends a double-click is no second click on a selected bar.
        m_press.reset();
        // The end zones are part of the bar here: only dragging tells them apart.
        const GanttHit hit = hitAt(event->position());
        if (event->button() == Qt::LeftButton && hit.isOnEvent() && hit.part != GanttHit::Part::ExpandButton)
            m_control.openEvent(hit.eventId);
    });
}

void GanttView::keyPressEvent(QKeyEvent* event)
{
    runGuarded([&] {
        switch (event->key()) {
        case Qt::Key_Delete:
            m_control.deleteEvents(selectedIds());
            break;
        case Qt::Key_F2:
            if (m_state.selectedIds.contains(m_currentId))
                editCaption(m_currentId);
            break;
        case Qt::Key_Escape:
            cancelDrag();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            selectNeighbour(event->key() == Qt::Key_Up ? -1 : 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_state.selectedIds.contains(m_currentId))
                m_control.openEvent(m_currentId);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            scrollTimeLine(event->key() == Qt::Key_Left ? -m_scale.unitWidth() : m_scale.unitWidth());
            break;
        default:
            if (typesIntoCaption(event)) {
                editCaption(m_currentId);
                if (m_editor && m_editor->isVisible())
                    QApplication::sendEvent(m_editor, event);
                break;
            }
            QAbstractScrollArea::keyPressEvent(event);
        }
    });
}

bool GanttView::typesIntoCaption(const QKeyEvent* event) const
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
           m_state.selectedIds.contains(m_currentId) && !(m_editor && m_editor->isVisible());
}

void GanttView::inputMethodEvent(QInputMethodEvent* event)
{
    runGuarded([&] {
        const bool typed = !event->preeditString().isEmpty() || !event->commitString().isEmpty();
        if (!(m_editor && m_editor->isVisible())) {
            if (!typed || !m_state.selectedIds.contains(m_currentId)) {
                event->ignore();
                return;
            }
            openCaptionEditor(m_currentId);
            if (!m_editor || !m_editor->isVisible()) {
                event->ignore();
                return;
            }
        }
        QApplication::sendEvent(m_editor, event);
        // The composition is confirmed: the editor takes over the keyboard.
        if (event->preeditString().isEmpty())
            m_editor->setFocus();
    });
}

QVariant GanttView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // While a composition opened the editor and the view still has the focus, the input method
    // is told about the editor, so that its candidates show at the bar.
    if (!m_editor || !m_editor->isVisible() || m_editor->hasFocus())
        return QAbstractScrollArea::inputMethodQuery(query);
    return InputComposition::translated(m_editor->inputMethodQuery(query), m_editor->mapTo(this, QPoint()));
}

void GanttView::selectNeighbour(int step)
{
    // The next bar up or down that reacts to the mouse; a bar that does not is skipped.
    int row = m_layout.rowOfId(m_currentId);
    if (row < 0)
        row = step > 0 ? -1 : m_layout.rowCount();
    for (row += step; row >= 0 && row < m_layout.rowCount(); row += step) {
        const SchedulerEvent& next = m_layout.eventAtRow(row);
        if (!next.isEnabled())
            continue;
        m_anchorRow = row;
        m_state.selectedIds = {next.id};
        const int top = m_layout.rowTop(row);
        const int page = verticalScrollBar()->pageStep();
        if (top < verticalScrollBar()->value())
            verticalScrollBar()->setValue(top);
        else if (top + m_layout.rowHeight() > verticalScrollBar()->value() + page)
            verticalScrollBar()->setValue(top + m_layout.rowHeight() - page);
        viewport()->update();
        makeCurrent(next.id);
        return;
    }
}

void GanttView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier)) {
        // One column per notch of 120; finer wheels and touch pads scroll by part of a column.
        const int amount = delta.x() != 0 ? delta.x() : delta.y();
        runGuarded([&] { scrollTimeLine(-qint64(amount) * m_scale.unitWidth() / 120); });
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void GanttView::contextMenuEvent(QContextMenuEvent* event)
{
    runGuarded([&] {
        commitCaption();
        const GanttHit hit = hitAt(event->pos());
        QMenu* menu = nullptr;
        if (hit.isOnEvent()) {
            if (!m_state.selectedIds.contains(hit.eventId))
                m_state.selectedIds = {hit.eventId};
            makeCurrent(hit.eventId);
            menu = GanttContextMenu::eventMenu(m_control, hit.eventId, this);
        } else if (hit.part == GanttHit::Part::TimeLine) {
            const qint64 column = m_scale.columnAt(event->pos().x());
            if (column < m_state.selectionFirstColumn || column > m_state.selectionLastColumn)
                setTimeSelection(column, column);
            menu = GanttContextMenu::timeLineMenu(m_control, this);
        }
        viewport()->update();
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    });
}

bool GanttView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const GanttHit hit = hitAt(help->pos());
        const SchedulerEvent* shown = hit.isOnEvent() ? m_layout.findEvent(hit.eventId) : nullptr;
        if (shown)
            QToolTip::showText(help->globalPos(), eventHintText(*shown), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GanttView::toggleFold(qint64 id)
{
    const SchedulerEvent* event = m_layout.findEvent(id);
    if (!event)
        return;
    SchedulerEvent folded = *event;
    folded.setOption(SchedulerEvent::LinksCollapsed, !folded.hasOption(SchedulerEvent::LinksCollapsed));
    m_control.postEvent(folded);
}

void GanttView::editCaption(qint64 id)
{
    openCaptionEditor(id);
    if (m_editor && m_editor->isVisible())
        m_editor->setFocus();
}

void GanttView::openCaptionEditor(qint64 id)
{
    const QRectF bar = barRect(id);
    if (bar.isEmpty())
        return;
    if (!m_editor) {
        m_editor = new QLineEdit(viewport());
        m_editor->setObjectName(QStringLiteral("captionEditor"));
        m_editor->installEventFilter(this);
        InputComposition::watch(m_editor);
        connect(m_editor, &QLineEdit::editingFinished, this,
                [this] { runGuarded([this] { commitCaption(); }); });
    }
    m_editingId = id;
    placeCaptionEditor();
    m_editor->setText(m_layout.findEvent(id)->caption);
    m_editor->selectAll();
    m_editor->show();
}

void GanttView::placeCaptionEditor()
{
    const QRectF bar = barRect(m_editingId);
    if (bar.isEmpty())
        return;
    const int height = std::max(int(bar.height()), m_editor->sizeHint().height());
    m_editor->setGeometry(int(bar.left()), int(bar.center().y() - height / 2.0),
                          std::max(int(bar.width()), 80), height);
}

void GanttView::cancelPendingEdit()
{
    m_editTimer.stop();
    m_pendingEditId = 0;
}

void GanttView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        return;
    // The press that brought the focus arrives right after this; it alone is told so.
    m_focusedByClick = true;
    QTimer::singleShot(0, this, [this] { m_focusedByClick = false; });
}

void GanttView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    cancelPendingEdit();
    // Leaving the view while a composition opened the editor stores the caption, as leaving
    // the editor does.
    if (m_editor && m_editor->isVisible() && !m_editor->hasFocus() &&
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        runGuarded([this] { commitCaption(); });
}

void GanttView::endCaptionEdit(bool keep)
{
    if (keep)
        commitCaption();
    else if (m_editor && m_editor->isVisible())
        closeCaptionEditor();
}

void GanttView::commitCaption()
{
    // A refused save shows a box, which takes the focus from the editor: that must not save
    // a second time.
    if (!m_editor || !m_editor->isVisible() || m_committing)
        return;
    InputComposition::confirm(m_editor);
    m_committing = true;
    const auto done = qScopeGuard([this] { m_committing = false; });
    const SchedulerEvent* event = m_layout.findEvent(m_editingId);
    if (event && event->caption != m_editor->text()) {
        SchedulerEvent edited = *event;
        edited.caption = m_editor->text();
        // Saved before the editor closes: when the save is refused, the text stays to be
        // corrected or dropped with Esc.
        m_control.postEvent(edited);
    }
    if (m_editor->isVisible())
        closeCaptionEditor();
}

void GanttView::closeCaptionEditor()
{
    m_editingId = 0;
    m_outOfSightSaveRefused = false;
    m_editor->hide();
    setFocus();
}

bool GanttView::eventFilter(QObject* watched, QEvent* event)
{
    // The editor's keys end with it: a Return that went on to the view would open the dialog.
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            closeCaptionEditor();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { commitCaption(); });
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
