#pragma once

#include "scheduler/schedulerstorage.h"

// A storage that keeps its events in a list in memory: the chart's tests and benchmarks run
// on it, and it shows what a storage must do (ids, signals, errors).
class MemorySchedulerStorage : public SchedulerStorage
{
    Q_OBJECT

public:
    using SchedulerStorage::SchedulerStorage;

    // Replaces all events, keeping their ids; later new ids start above the largest.
    void setEvents(const QList<SchedulerEvent>& events);
    // Moves the event at index from to index to (the storage order of the rows).
    void moveEvent(int from, int to);

    QList<SchedulerEvent> events() const override { return m_events; }
    std::optional<SchedulerEvent> findEvent(qint64 id) const override;
    void postEvent(const SchedulerEvent& event) override;
    qint64 createEvent(const SchedulerEvent& event) override;
    void deleteEvent(qint64 id) override;

private:
    qsizetype indexOf(qint64 id) const;

    QList<SchedulerEvent> m_events;
    qint64 m_lastId = 0;
};
