/*
 * Converts a task's links to and from the byte layout described with TaskLinksField. encode writes
 * a version byte, a count and one fixed-size record per link. decode trusts nothing until the
 * version, the total length and every kind have been checked, and gives no links on any mismatch.
 */
#include "scheduler/tasklinksfield.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr qsizetype HeaderSize = 1 + 4;
constexpr qsizetype RecordSize = 1 + 8 + 4;
} // namespace

QByteArray TaskLinksField::encode(const QList<TaskLink>& links)
{
    // This empty value is shorter than the header, so decode turns it back into no links.
    if (links.isEmpty())
        return {};
    QByteArray value;
    value.reserve(HeaderSize + RecordSize * links.size());
    QDataStream out(&value, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << Version << quint32(links.size());
    for (const TaskLink& link : links)
        out << quint8(link.kind) << link.linkedId << link.occurrence;
    return value;
}

QList<TaskLink> TaskLinksField::decode(const QByteArray& value)
{
    if (value.size() < HeaderSize)
        return {};
    QDataStream in(value);
    in.setByteOrder(QDataStream::LittleEndian);
    quint8 version = 0;
    quint32 count = 0;
    in >> version >> count;
    // The length check comes before any allocation, so a forged count cannot ask for memory.
    if (version != Version || (value.size() - HeaderSize) % RecordSize != 0 ||
        quint64(value.size() - HeaderSize) / RecordSize != count)
        return {};
    QList<TaskLink> links;
    // The length check above bounds count by the bytes actually present, so this reservation
    // matches the data.
    links.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint8 kind = 0;
        TaskLink link;
        in >> kind >> link.linkedId >> link.occurrence;
        // One bad kind discards every link, not just this record.
        if (kind > quint8(TaskLink::Kind::StartToFinish))
            return {};
        link.kind = TaskLink::Kind(kind);
        links.append(link);
    }
    // A short or failed read anywhere also gives no links.
    return in.status() == QDataStream::Ok ? links : QList<TaskLink>{};
}
