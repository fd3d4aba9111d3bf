#pragma once

#include "scheduler/schedulerevent.h"
#include "scheduler/schedulerstorage.h"
#include "scheduler/timescale.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DateNavigator;
class GanttView;
class LabelList;
class QSplitter;
class SchedulerEventDialog;

// The scheduler control: the Gantt view with the date navigator (three month calendars) at
// its right behind a 5-pixel splitter. It holds what the application sets (scale units, unit
// width, display options, work days, label list, selected period, hooks) and carries out
// every change of an event through its storage. It knows nothing about what events stand for.
class SchedulerControl : public QWidget
{
    Q_OBJECT

public:
    // Asked once per event before it is deleted; false keeps the event.
    using BeforeDeletingHook = std::function<bool(const SchedulerEvent&)>;
    // Asked before a bar is dragged, with the mouse position in the view; false refuses the drag.
    using BeforeDragHook = std::function<bool(const SchedulerEvent&, const QPoint&)>;
    // Shows the event dialog and tells whether it was accepted. The default runs it modally;
    // tests fill its fields and accept it instead.
    using DialogRunner = std::function<bool(SchedulerEventDialog&)>;

    static constexpr int NavigatorWidth = 143;
    static constexpr int SplitterWidth = 5;

    explicit SchedulerControl(QWidget* parent = nullptr);
    ~SchedulerControl() override;

    void setStorage(SchedulerStorage* storage);
    SchedulerStorage* storage() const { return m_storage; }
    // The labels offered and drawn; the program-wide list unless another is set.
    void setLabelList(LabelList* labels);
    LabelList& labelList() const;

    // Weeks over days or years over months.
    void setScaleUnits(ScaleUnit major, ScaleUnit minor);
    ScaleUnit majorUnit() const;
    ScaleUnit minorUnit() const;
    // Pixels per minor column; the view raises anything under 15.
    void setUnitWidth(int width);
    int unitWidth() const;
    // Row height and the height of the time scale above the rows, to line up with a list
    // beside the control (its rows and its header).
    void setRowHeight(int height);
    int rowHeight() const;
    void setHeaderHeight(int height);
    int headerHeight() const;

    // Display options: completion drawn inside the bars, the total progress line, expand buttons
    // at bars with links, and only the work days on the day scale.
    void setProgressStyle(bool on);
    bool progressStyle() const;
    void setTotalProgressLine(bool on);
    bool totalProgressLine() const;
    void setExpandButtons(bool on);
    bool expandButtons() const;
    void setWorkDaysOnly(bool on);
    bool workDaysOnly() const;
    // Scheduler bits: Sunday 0x01, Monday 0x02 .. Saturday 0x40.
    void setWorkDays(int bits);
    int workDays() const;

    // Selects the days from start to finish; unless asDays, widened to whole weeks, Monday to
    // Sunday. The view's time line then starts at the first selected day (the next shown day
    // when that one is hidden).
    void selectDays(const DateTime& start, const DateTime& finish, bool asDays);
    DateTime selectedStart() const { return m_selectedStart; }
    DateTime selectedFinish() const { return m_selectedFinish; } // the start of the last day
    // Brings the time line to today and selects today's column.
    void goToToday();

    void setBeforeDeleting(BeforeDeletingHook hook) { m_beforeDeleting = std::move(hook); }
    void setBeforeDragEvent(BeforeDragHook hook) { m_beforeDrag = std::move(hook); }
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    GanttView* ganttView() const { return m_view; }
    DateNavigator* dateNavigator() const { return m_navigator; }
    QSplitter* splitter() const { return m_splitter; }

    // Event operations, used by the view and its menus. Each writes through the storage and
    // throws what the storage throws.
    std::optional<SchedulerEvent> findEvent(qint64 id) const;
    QList<qint64> selectedEventIds() const;
    // The event of the view's current row; setting it selects that bar alone and, unlike the
    // user's choice, emits nothing.
    qint64 currentEvent() const;
    void setCurrentEvent(qint64 id);
    void postEvent(const SchedulerEvent& event);
    bool allowDrag(const SchedulerEvent& event, const QPoint& position);
    // Deletes each event the before-deleting hook allows, asking once per event.
    void deleteEvents(const QList<qint64>& ids);
    // Opens the event dialog on an event; on OK its values are written.
    void openEvent(qint64 id);
    // Opens the event dialog for a new event over the selected time range; on OK it is created.
    void newEvent();
    bool canCreateEvents() const;
    void setEventLabel(qint64 id, qint32 color);

signals:
    // The user made another bar of the view current.
    void currentEventChanged(qint64 id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void markSelectedPeriod();
    void reloadEvents();
    void reloadEvent(qint64 id);
    bool runDialog(SchedulerEventDialog& dialog);

    GanttView* m_view = nullptr;
    DateNavigator* m_navigator = nullptr;
    QSplitter* m_splitter = nullptr;
    QPointer<SchedulerStorage> m_storage;
    LabelList* m_labels = nullptr;
    DateTime m_selectedStart;
    DateTime m_selectedFinish;
    BeforeDeletingHook m_beforeDeleting;
    BeforeDragHook m_beforeDrag;
    DialogRunner m_runDialog;
    bool m_navigatorPlaced = false;
};
