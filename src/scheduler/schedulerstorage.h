#pragma once

#include "scheduler/schedulerevent.h"

#include <QList>
#include <QObject>

#include <optional>

// Where the control's events live. The control reads the events in storage order (that order
// is the order of the chart's rows) and sends every change through here; it never keeps an
// event of its own beyond a cache it rebuilds on eventsChanged.
class SchedulerStorage : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // All events in storage order.
    virtual QList<SchedulerEvent> events() const = 0;
    virtual std::optional<SchedulerEvent> findEvent(qint64 id) const = 0;

    // Writes the values of event (found by its id) and saves them. Throws AppError when the
    // save is refused; the stored event is then as the storage left it.
    virtual void postEvent(const SchedulerEvent& event) = 0;
    // Stores a new event with the values of event (its id is ignored) and returns the new id.
    virtual qint64 createEvent(const SchedulerEvent& event) = 0;
    // Deletes the event with this id. Throws AppError when the deletion is refused.
    virtual void deleteEvent(qint64 id) = 0;

    // Bracket the changes of several events made by one action of the user (deleting the
    // selected bars), so that the storage can keep them together as one change. Nested.
    virtual void beginChanges() {}
    virtual void endChanges() {}

    // Whether a new event could be stored now; the chart offers to create one only then.
    virtual bool canCreateEvents() const { return true; }

    // Whether a new event starts with its reminder on.
    virtual bool reminderByDefault() const { return false; }

    // The values a new event starts with, for the time range [start, finish).
    SchedulerEvent newEvent(const DateTime& start, const DateTime& finish) const;

signals:
    // The set of events or their order changed: read events() again.
    void eventsChanged();
    // The values of one event changed; set and order are as before.
    void eventChanged(qint64 id);
};
