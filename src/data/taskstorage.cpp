#include "data/taskstorage.h"

#include "base/apperror.h"
#include "db/datasource.h"
#include "db/fieldref.h"
#include "db/table.h"
#include "scheduler/tasklinksfield.h"

namespace {

qint32 integerOr(const Record& record, const QString& field, qint32 empty)
{
    return record.isNull(field) ? empty : record.asInteger(field);
}

} // namespace

TaskStorage::TaskStorage(const DataSource& source, QObject* parent)
    : SchedulerStorage(parent), m_table(source.dataSet())
{
    connect(&m_table, &Table::rowsReset, this, &SchedulerStorage::eventsChanged);
    connect(&m_table, &Table::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_table.rowCount())
            emit eventChanged(m_table.row(row).asInteger(QStringLiteral("ID")));
    });
}

SchedulerEvent TaskStorage::eventFromRecord(const Record& record)
{
    SchedulerEvent event;
    event.id = record.asInteger(QStringLiteral("ID"));
    event.type = record.asInteger(QStringLiteral("Type"));
    event.start = record.asDateTime(QStringLiteral("Start"));
    event.finish = record.asDateTime(QStringLiteral("Finish"));
    event.options = record.asInteger(QStringLiteral("Options"));
    event.caption = record.asString(QStringLiteral("Caption"));
    event.location = record.asString(QStringLiteral("Location"));
    event.message = record.asString(QStringLiteral("Message"));
    event.labelColor = integerOr(record, QStringLiteral("LabelColor"), SchedulerEvent::DefaultLabelColor);
    event.state = record.asInteger(QStringLiteral("State"));
    event.complete = record.asInteger(QStringLiteral("TaskCompleteField"));
    const qint32 status = record.asInteger(QStringLiteral("TaskStatusField"));
    event.taskStatus = (status >= 0 && status <= 4) ? status : 0;
    event.taskIndex = integerOr(record, QStringLiteral("TaskIndexField"), -1);
    event.recurrenceIndex = integerOr(record, QStringLiteral("RecurrenceIndex"), -1);
    event.reminderDate = record.asDateTime(QStringLiteral("ReminderDate"));
    event.reminderMinutesBeforeStart = record.asInteger(QStringLiteral("ReminderMinutesBeforeStart"));
    event.links = TaskLinksField::decode(
        record.asBytes(record.definition()->indexOf(QStringLiteral("TaskLinksField"))));
    event.recurrenceInfo = record.asBytes(record.definition()->indexOf(QStringLiteral("RecurrenceInfo")));
    event.reminderResourcesData =
        record.asBytes(record.definition()->indexOf(QStringLiteral("ReminderResourcesData")));
    return event;
}

QList<SchedulerEvent> TaskStorage::events() const
{
    QList<SchedulerEvent> result;
    if (!m_table.isActive())
        return result;
    result.reserve(m_table.rowCount());
    for (int i = 0; i < m_table.rowCount(); ++i)
        result.append(eventFromRecord(m_table.row(i)));
    return result;
}

std::optional<SchedulerEvent> TaskStorage::findEvent(qint64 id) const
{
    if (!m_table.isActive())
        return std::nullopt;
    const int idField = m_table.fieldIndex(QStringLiteral("ID"));
    for (int i = 0; i < m_table.rowCount(); ++i)
        if (!m_table.row(i).isNull(idField) && m_table.row(i).asInteger(idField) == id)
            return eventFromRecord(m_table.row(i));
    return std::nullopt;
}

void TaskStorage::locate(qint64 id)
{
    if (!m_table.locate(QStringLiteral("ID"), QVariant(int(id))))
        throw AppError(QStringLiteral("タスク (ID %1) が見つかりません").arg(id));
}

void TaskStorage::writeFields(const SchedulerEvent& event, const SchedulerEvent* before)
{
    // Only what changed is written, so columns the chart never set (empty ones of a task made
    // in the grid) stay empty.
    auto changed = [&](auto member) { return !before || event.*member != before->*member; };
    auto field = [&](const char* name) { return m_table.fieldByName(QString::fromLatin1(name)); };
    if (changed(&SchedulerEvent::type))
        field("Type").setAsInteger(event.type);
    if (changed(&SchedulerEvent::start))
        field("Start").setAsDateTime(event.start);
    if (changed(&SchedulerEvent::finish))
        field("Finish").setAsDateTime(event.finish);
    if (changed(&SchedulerEvent::options))
        field("Options").setAsInteger(event.options);
    if (changed(&SchedulerEvent::caption))
        field("Caption").setAsString(event.caption);
    if (changed(&SchedulerEvent::location))
        field("Location").setAsString(event.location);
    if (changed(&SchedulerEvent::message))
        field("Message").setAsString(event.message);
    if (changed(&SchedulerEvent::labelColor))
        field("LabelColor").setAsInteger(event.labelColor);
    if (changed(&SchedulerEvent::state))
        field("State").setAsInteger(event.state);
    if (changed(&SchedulerEvent::complete))
        field("TaskCompleteField").setAsInteger(event.complete);
    if (changed(&SchedulerEvent::taskStatus))
        field("TaskStatusField").setAsInteger(event.taskStatus);
    if (changed(&SchedulerEvent::recurrenceIndex))
        field("RecurrenceIndex").setAsInteger(event.recurrenceIndex);
    if (changed(&SchedulerEvent::reminderDate))
        field("ReminderDate").setAsDateTime(event.reminderDate);
    if (changed(&SchedulerEvent::reminderMinutesBeforeStart))
        field("ReminderMinutesBeforeStart").setAsInteger(event.reminderMinutesBeforeStart);
    if (changed(&SchedulerEvent::links))
        field("TaskLinksField")
            .setValue(event.links.isEmpty() ? QVariant() : QVariant(TaskLinksField::encode(event.links)));
    // The whole day numbers of the dates, set whenever the chart saves.
    field("ActualStart").setAsInteger(qint32(event.start.wholeDays()));
    field("ActualFinish").setAsInteger(qint32(event.finish.wholeDays()));
}

void TaskStorage::postEvent(const SchedulerEvent& event)
{
    locate(event.id);
    const SchedulerEvent before = eventFromRecord(m_table.currentRecord());
    m_table.edit();
    writeFields(event, &before);
    m_table.post();
}

qint64 TaskStorage::createEvent(const SchedulerEvent& event)
{
    m_table.append();
    writeFields(event, nullptr);
    m_table.post();
    return m_table.fieldByName(QStringLiteral("ID")).asInteger();
}

void TaskStorage::deleteEvent(qint64 id)
{
    locate(id);
    m_table.deleteRecord();
}
