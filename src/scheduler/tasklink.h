#pragma once

#include <QtGlobal>

// One link from a task to another task: the dependency kind, the linked task's key and the
// occurrence number of the linked event (always -1 while recurrence is off).
struct TaskLink
{
    enum class Kind : quint8
    {
        FinishToStart = 0,
        StartToStart = 1,
        FinishToFinish = 2,
        StartToFinish = 3,
    };

    Kind kind = Kind::FinishToStart;
    qint64 linkedId = 0;
    qint32 occurrence = -1;

    friend bool operator==(const TaskLink&, const TaskLink&) = default;
};
