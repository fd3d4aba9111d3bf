#include "scheduler/ganttdrag.h"

#include "base/apperror.h"
#include "scheduler/timescale.h"

#include <algorithm>
#include <cmath>

GanttDrag::GanttDrag(const TimeScale& scale, const SchedulerEvent& event, Mode mode, double pressX)
    : m_scale(scale), m_original(event), m_current(event), m_mode(mode), m_pressX(pressX - scale.xOfColumn(0))
{}

SchedulerEvent GanttDrag::moveTo(double x)
{
    // The nearest step towards the press that keeps the bar valid: dragging past the other end
    // or off the time line leaves the bar at its limit.
    qint64 columns = std::llround((x - m_scale.xOfColumn(0) - m_pressX) / m_scale.unitWidth());
    const qint64 startColumn = m_scale.columnOf(m_original.start);
    const qint64 finishColumn = m_scale.columnOf(m_original.finish);
    const qint64 earliest =
        m_mode == Mode::ResizeFinish ? startColumn - finishColumn : m_scale.firstColumn() - startColumn;
    const qint64 latest =
        m_mode == Mode::ResizeStart ? finishColumn - startColumn : m_scale.lastColumn() - finishColumn;
    columns = std::clamp(columns, std::min(earliest, qint64(0)), std::max(latest, qint64(0)));
    for (; columns != 0; columns += columns > 0 ? -1 : 1) {
        try {
            const SchedulerEvent next = datesFor(columns);
            if (next.finish > next.start) {
                m_current = next;
                return m_current;
            }
        } catch (const AppError&) {
            // Off the time line: try one column less.
        }
    }
    m_current = m_original;
    return m_current;
}

SchedulerEvent GanttDrag::datesFor(qint64 columns) const
{
    SchedulerEvent event = m_original;
    switch (m_mode) {
    case Mode::Move:
        event.start = m_scale.shifted(m_original.start, columns);
        event.finish = m_scale.shifted(m_original.finish, columns);
        // Both ends on hidden days collapse onto one column; the bar keeps one column then.
        if (event.finish <= event.start)
            event.finish = m_scale.shifted(event.start, 1);
        break;
    case Mode::ResizeStart:
        event.start = m_scale.shifted(m_original.start, columns);
        break;
    case Mode::ResizeFinish:
        event.finish = m_scale.shifted(m_original.finish, columns);
        break;
    }
    return event;
}
