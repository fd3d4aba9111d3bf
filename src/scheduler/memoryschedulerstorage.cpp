/*
 * Keeps the events in a list in memory and finds them by a linear search on id. Replacing,
 * reordering, creating and deleting emit eventsChanged; postEvent replaces one event in place and
 * emits eventChanged with its id. postEvent and deleteEvent throw AppError for an id that is not
 * stored, while findEvent returns nothing.
 */
#include "scheduler/memoryschedulerstorage.h"

#include "base/apperror.h"

#include <QString>

#include <algorithm>

namespace {
[[noreturn]] void throwMissing(qint64 id)
{
    throw AppError(QStringLiteral("イベント %1 が見つかりません").arg(id));
}
} // namespace

void MemorySchedulerStorage::setEvents(const QList<SchedulerEvent>& events)
{
    m_events = events;
    // m_lastId never goes down: loading events with smaller ids keeps the old maximum, so a
    // created event never gets an id handed out before.
    for (const SchedulerEvent& event : events)
        m_lastId = std::max(m_lastId, event.id);
    emit eventsChanged();
}

void MemorySchedulerStorage::moveEvent(int from, int to)
{
    m_events.move(from, to);
    emit eventsChanged();
}

std::optional<SchedulerEvent> MemorySchedulerStorage::findEvent(qint64 id) const
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return m_events.at(index);
}

void MemorySchedulerStorage::postEvent(const SchedulerEvent& event)
{
    const qsizetype index = indexOf(event.id);
    if (index < 0)
        throwMissing(event.id);
    m_events[index] = event;
    emit eventChanged(event.id);
}

qint64 MemorySchedulerStorage::createEvent(const SchedulerEvent& event)
{
    SchedulerEvent stored = event;
    // The given id is ignored; e.g. with events 3 and 7 loaded, the next created event gets 8.
    stored.id = ++m_lastId;
    m_events.append(stored);
    emit eventsChanged();
    return stored.id;
}

void MemorySchedulerStorage::deleteEvent(qint64 id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        throwMissing(id);
    m_events.removeAt(index);
    emit eventsChanged();
}

qsizetype MemorySchedulerStorage::indexOf(qint64 id) const
{
    const auto it = std::find_if(m_events.cbegin(), m_events.cend(),
                                 [id](const SchedulerEvent& event) { return event.id == id; });
    return it == m_events.cend() ? -1 : it - m_events.cbegin();
}
