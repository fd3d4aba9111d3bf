#pragma once

#include "scheduler/schedulerstorage.h"

class DataSource;
class Record;
class Table;
class UndoHistory;

// The scheduler storage bound to the task table: one event per task row of the current
// project, in the table's order, and every change made in the chart written into the row and
// saved at once. The chart follows every change of the rows made elsewhere (grids, shifts,
// moves, refresh, a change of project) through the table's signals, so it redraws once when
// a suspension of the table's views ends.
class TaskStorage : public SchedulerStorage
{
    Q_OBJECT
public:
    explicit TaskStorage(const DataSource& source, QObject* parent = nullptr);

    QList<SchedulerEvent> events() const override;
    std::optional<SchedulerEvent> findEvent(qint64 id) const override;
    void postEvent(const SchedulerEvent& event) override;
    qint64 createEvent(const SchedulerEvent& event) override;
    void deleteEvent(qint64 id) override;
    // A task needs a saved project to belong to.
    bool canCreateEvents() const override;
    // Several events changed by one action are one step of the undo history.
    void beginChanges() override;
    void endChanges() override;
    void setUndoHistory(UndoHistory* history) { m_history = history; }

    // The event a task row stands for; empty columns read as the scheduler's defaults.
    static SchedulerEvent eventFromRecord(const Record& record);

private:
    void locate(qint64 id);
    void writeFields(const SchedulerEvent& event, const SchedulerEvent* before);

    Table& m_table;
    UndoHistory* m_history = nullptr;
};
