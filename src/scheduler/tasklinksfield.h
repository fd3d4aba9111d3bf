#pragma once

#include "scheduler/tasklink.h"

#include <QByteArray>
#include <QList>

// The stored form of a task's links (the TaskLinksField column).
//
// Layout, all integers little-endian:
//   byte   0       format version (1)
//   bytes  1..4    link count n (unsigned)
//   then n records of 13 bytes: kind (1 byte, 0..3), linked ID (int64), occurrence (int32).
// No links is stored as the empty value. Anything that does not match this layout exactly
// (unknown version, wrong length, kind out of range) decodes as no links: the column comes from
// a file the user may have touched, and a broken value must never stop the chart from drawing.
class TaskLinksField
{
public:
    static constexpr quint8 Version = 1;

    static QByteArray encode(const QList<TaskLink>& links);
    static QList<TaskLink> decode(const QByteArray& value);
};
