/*
 * Builds the control as a splitter with the Gantt view on the left and the date navigator on the
 * right, and passes each setting into the view's scale, row layout or view state, followed by
 * refresh(). Event changes are written to the storage only; its eventsChanged and eventChanged
 * signals reload the view, which is how edits become visible. The selected days are kept as dates
 * and turned into marked columns again after every scale or work-day change.
 */
#include "scheduler/schedulercontrol.h"

#include "scheduler/datenavigator.h"
#include "scheduler/ganttview.h"
#include "scheduler/labellist.h"
#include "scheduler/schedulereventdialog.h"
#include "scheduler/schedulerstorage.h"

#include <QDate>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSplitter>

#include <algorithm>

SchedulerControl::SchedulerControl(QWidget* parent) : QWidget(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    // The parts are made inside the control once it has its font: made elsewhere, each
    // would lay out its calendars and text in the application's font first, and again
    // when it moved in.
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_view = new GanttView(*this, m_splitter);
    m_navigator = new DateNavigator(m_splitter);

    m_splitter->setHandleWidth(SplitterWidth);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_navigator);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(m_view, &GanttView::currentEventChanged, this, &SchedulerControl::currentEventChanged);
    // The navigator's choice is taken as days (asDays true), so it is never widened to whole
    // weeks.
    connect(m_navigator, &DateNavigator::daysChosen, this, [this](const QDate& first, const QDate& last) {
        selectDays(DateTime::fromDate(first), DateTime::fromDate(last), true);
    });
    const QDate today = QDate::currentDate();
    selectDays(DateTime::fromDate(today), DateTime::fromDate(today), true);
}

SchedulerControl::~SchedulerControl() = default;

void SchedulerControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The calendar column keeps its designed width until the user moves the splitter.
    if (!m_navigatorPlaced && width() > NavigatorWidth + SplitterWidth) {
        // E.g. at a width of 600 the view gets 600 - 143 - 5 = 452 pixels. This runs once;
        // afterwards the stretch factors give all extra width to the view and the user's splitter
        // position is kept.
        m_splitter->setSizes({width() - NavigatorWidth - SplitterWidth, NavigatorWidth});
        m_navigatorPlaced = true;
    }
}

void SchedulerControl::setStorage(SchedulerStorage* storage)
{
    // Setting the same storage again reloads nothing.
    if (m_storage == storage)
        return;
    // Every connection from the old storage to this control is dropped, so its later signals no
    // longer reach the view.
    if (m_storage)
        disconnect(m_storage, nullptr, this, nullptr);
    m_storage = storage;
    if (m_storage) {
        connect(m_storage, &SchedulerStorage::eventsChanged, this, &SchedulerControl::reloadEvents);
        connect(m_storage, &SchedulerStorage::eventChanged, this, &SchedulerControl::reloadEvent);
    }
    // Also runs for a null storage, which empties the view.
    reloadEvents();
}

void SchedulerControl::setLabelList(LabelList* labels)
{
    m_labels = labels;
}

LabelList& SchedulerControl::labelList() const
{
    return m_labels ? *m_labels : LabelList::global();
}

void SchedulerControl::setScaleUnits(ScaleUnit major, ScaleUnit minor)
{
    m_view->scale().setUnits(major, minor);
    // The marked columns are worked out under the new units before the refresh repaints them.
    markSelectedPeriod();
    m_view->refresh();
}

ScaleUnit SchedulerControl::majorUnit() const
{
    return m_view->scale().majorUnit();
}

ScaleUnit SchedulerControl::minorUnit() const
{
    return m_view->scale().minorUnit();
}

void SchedulerControl::setUnitWidth(int width)
{
    m_view->scale().setUnitWidth(width);
    m_view->refresh();
}

int SchedulerControl::unitWidth() const
{
    return m_view->scale().unitWidth();
}

void SchedulerControl::setRowHeight(int height)
{
    m_view->rowLayout().setRowHeight(height);
    m_view->refresh();
}

int SchedulerControl::rowHeight() const
{
    return m_view->rowLayout().rowHeight();
}

void SchedulerControl::setHeaderHeight(int height)
{
    m_view->viewState().headerHeight = std::max(height, 2);
    m_view->refresh();
}

int SchedulerControl::headerHeight() const
{
    return m_view->viewState().headerHeight;
}

void SchedulerControl::setProgressStyle(bool on)
{
    m_view->viewState().progressStyle = on;
    m_view->refresh();
}

bool SchedulerControl::progressStyle() const
{
    return m_view->viewState().progressStyle;
}

void SchedulerControl::setTotalProgressLine(bool on)
{
    m_view->viewState().totalProgressLine = on;
    m_view->refresh();
}

bool SchedulerControl::totalProgressLine() const
{
    return m_view->viewState().totalProgressLine;
}

void SchedulerControl::setExpandButtons(bool on)
{
    m_view->viewState().expandButtons = on;
    m_view->refresh();
}

bool SchedulerControl::expandButtons() const
{
    return m_view->viewState().expandButtons;
}

void SchedulerControl::setWorkDaysOnly(bool on)
{
    m_view->scale().setWorkDaysOnly(on);
    markSelectedPeriod();
    m_view->refresh();
}

bool SchedulerControl::workDaysOnly() const
{
    return m_view->scale().workDaysOnly();
}

void SchedulerControl::setWorkDays(int bits)
{
    m_view->scale().setWorkDays(bits);
    markSelectedPeriod();
    m_view->refresh();
}

int SchedulerControl::workDays() const
{
    return m_view->scale().workDays();
}

void SchedulerControl::selectDays(const DateTime& start, const DateTime& finish, bool asDays)
{
    // Only the dates count, and the order of start and finish does not matter.
    QDate first = std::min(start, finish).date();
    QDate last = std::max(start, finish).date();
    if (!asDays) {
        // Qt numbers Monday 1 to Sunday 7: a Wednesday (3) moves back by 1 - 3 = -2 days to
        // Monday, a Friday (5) forward by 7 - 5 = 2 days to Sunday.
        first = first.addDays(1 - first.dayOfWeek());
        last = last.addDays(7 - last.dayOfWeek());
    }
    m_selectedStart = DateTime::fromDate(first);
    m_selectedFinish = DateTime::fromDate(last);
    m_view->scale().setOrigin(m_selectedStart);
    markSelectedPeriod();
    m_navigator->showSelection(first, last);
    m_view->refresh();
}

void SchedulerControl::markSelectedPeriod()
{
    // Columns are renumbered when the scale or the hidden days change, so the marked columns
    // are worked out again from the selected days.
    const TimeScale& scale = m_view->scale();
    const qint64 first = scale.columnOf(m_selectedStart);
    // On day scales the finish is the start of the last day, so the last column is one before the
    // column of the following day; e.g. with the first day in column 4 and the following day in
    // column 7, columns 4 to 6 are marked. On a month scale the finish's own month column is the
    // last.
    const qint64 last = scale.minorUnit() == ScaleUnit::Month
                            ? scale.columnOf(m_selectedFinish)
                            : scale.columnOf(m_selectedFinish.addDays(1)) - 1;
    // A reversed range is not passed on; the time selection is cleared instead.
    if (last >= first)
        m_view->setTimeSelection(first, last);
    else
        m_view->clearTimeSelection();
}

void SchedulerControl::goToToday()
{
    // The stored selected days are left as they are, so a later scale or work-day change marks
    // them again instead of today.
    const DateTime today = DateTime::fromDate(QDate::currentDate());
    TimeScale& scale = m_view->scale();
    scale.setOrigin(today);
    m_view->setTimeSelection(scale.columnOf(today), scale.columnOf(today));
    m_view->refresh();
}

std::optional<SchedulerEvent> SchedulerControl::findEvent(qint64 id) const
{
    return m_storage ? m_storage->findEvent(id) : std::nullopt;
}

QList<qint64> SchedulerControl::selectedEventIds() const
{
    return m_view->selectedIds();
}

qint64 SchedulerControl::currentEvent() const
{
    return m_view->currentEvent();
}

void SchedulerControl::setCurrentEvent(qint64 id)
{
    m_view->setCurrentEvent(id);
}

void SchedulerControl::postEvent(const SchedulerEvent& event)
{
    // With no storage the change is dropped; the view changes only when a storage reports it.
    if (m_storage)
        m_storage->postEvent(event);
}

bool SchedulerControl::allowDrag(const SchedulerEvent& event, const QPoint& position)
{
    // Without a hook every drag is allowed.
    return !m_beforeDrag || m_beforeDrag(event, position);
}

void SchedulerControl::deleteEvents(const QList<qint64>& ids)
{
    if (!m_storage)
        return;
    // The scope guard calls endChanges even when deleteEvent throws, so every beginChanges is
    // matched. Ids the storage no longer finds and events the hook refuses are skipped.
    m_storage->beginChanges();
    const auto end = qScopeGuard([this] { m_storage->endChanges(); });
    for (qint64 id : ids) {
        const std::optional<SchedulerEvent> event = findEvent(id);
        if (!event || (m_beforeDeleting && !m_beforeDeleting(*event)))
            continue;
        m_storage->deleteEvent(id);
    }
}

void SchedulerControl::openEvent(qint64 id)
{
    const std::optional<SchedulerEvent> event = findEvent(id);
    if (!event || !event->isEnabled())
        return;
    // A storage exists here, since findEvent finds nothing without one; all stored events go to
    // the dialog to offer link targets.
    SchedulerEventDialog dialog(*event, labelList(), m_storage->events(), this);
    if (runDialog(dialog))
        postEvent(dialog.editedEvent());
}

bool SchedulerControl::canCreateEvents() const
{
    return m_storage && m_storage->canCreateEvents();
}

void SchedulerControl::newEvent()
{
    if (!m_storage)
        return;
    const auto range = m_view->selectedTimeRange();
    // Without a time selection the new event covers today, up to the start of the next day; the
    // storage supplies its other starting values.
    const DateTime start = range ? range->first : DateTime::fromDate(QDate::currentDate());
    const DateTime finish = range ? range->second : start.addDays(1);
    SchedulerEventDialog dialog(m_storage->newEvent(start, finish), labelList(), m_storage->events(), this);
    if (!runDialog(dialog))
        return;
    // Only an accepted dialog creates the event, which then becomes the only selected bar.
    const qint64 id = m_storage->createEvent(dialog.editedEvent());
    m_view->setSelectedIds({id});
}

void SchedulerControl::setEventLabel(qint64 id, qint32 color)
{
    std::optional<SchedulerEvent> event = findEvent(id);
    // An unchanged colour writes nothing, so no eventChanged follows.
    if (!event || event->labelColor == color)
        return;
    event->labelColor = color;
    postEvent(*event);
}

void SchedulerControl::reloadEvents()
{
    m_view->setEvents(m_storage ? m_storage->events() : QList<SchedulerEvent>{});
}

void SchedulerControl::reloadEvent(qint64 id)
{
    // An eventChanged for an id the storage no longer finds falls back to a full reload, so the
    // view drops the row instead of keeping old values.
    const std::optional<SchedulerEvent> event = findEvent(id);
    if (event)
        m_view->updateEvent(*event);
    else
        reloadEvents();
}

bool SchedulerControl::runDialog(SchedulerEventDialog& dialog)
{
    if (m_runDialog)
        return m_runDialog(dialog);
    return dialog.exec() == QDialog::Accepted;
}
