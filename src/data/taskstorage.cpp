/*
 * Adapts the task table to the scheduler's storage interface. Rows are read into SchedulerEvent
 * values by eventFromRecord, and chart changes are written back by locating the row by ID, editing
 * only the fields that differ, and posting. Table resets and row changes are passed on as
 * eventsChanged and eventChanged. Undo grouping goes through m_history when one is set. Every edit
 * or delete starts with locate, which moves the table's current row to the task.
 */
#include "data/taskstorage.h"

#include "base/apperror.h"
#include "db/datasource.h"
#include "db/fieldref.h"
#include "db/table.h"
#include "db/tabledef.h"
#include "db/undohistory.h"
#include "scheduler/tasklinksfield.h"

TaskStorage::TaskStorage(const DataSource& source, QObject* parent)
    : SchedulerStorage(parent), m_table(source.dataSet())
{
    connect(&m_table, &Table::rowsReset, this, &SchedulerStorage::eventsChanged);
    connect(&m_table, &Table::rowChanged, this, [this](int row) {
        // The row index is range-checked before its ID is read; a row out of range emits nothing.
        if (row >= 0 && row < m_table.rowCount())
            emit eventChanged(m_table.row(row).asInteger(QStringLiteral("ID")));
    });
}

namespace {

// Column positions of the task table, looked up once: the chart reads every row through here.
struct TaskColumns
{
    explicit TaskColumns(const TableDef& def)
        : id(def.indexOf(QStringLiteral("ID"))), type(def.indexOf(QStringLiteral("Type"))),
          start(def.indexOf(QStringLiteral("Start"))), finish(def.indexOf(QStringLiteral("Finish"))),
          options(def.indexOf(QStringLiteral("Options"))), caption(def.indexOf(QStringLiteral("Caption"))),
          location(def.indexOf(QStringLiteral("Location"))), message(def.indexOf(QStringLiteral("Message"))),
          labelColor(def.indexOf(QStringLiteral("LabelColor"))), state(def.indexOf(QStringLiteral("State"))),
          complete(def.indexOf(QStringLiteral("TaskCompleteField"))),
          taskStatus(def.indexOf(QStringLiteral("TaskStatusField"))),
          taskIndex(def.indexOf(QStringLiteral("TaskIndexField"))),
          recurrenceIndex(def.indexOf(QStringLiteral("RecurrenceIndex"))),
          reminderDate(def.indexOf(QStringLiteral("ReminderDate"))),
          reminderMinutes(def.indexOf(QStringLiteral("ReminderMinutesBeforeStart"))),
          links(def.indexOf(QStringLiteral("TaskLinksField"))),
          recurrenceInfo(def.indexOf(QStringLiteral("RecurrenceInfo"))),
          reminderResources(def.indexOf(QStringLiteral("ReminderResourcesData")))
    {}
    int id, type, start, finish, options, caption, location, message, labelColor, state, complete, taskStatus,
        taskIndex, recurrenceIndex, reminderDate, reminderMinutes, links, recurrenceInfo, reminderResources;
};

// Lets a null column read as a chosen default, such as -1 for a missing task index, instead of
// whatever asInteger gives for null.
qint32 integerOr(const Record& record, int field, qint32 empty)
{
    return record.isNull(field) ? empty : record.asInteger(field);
}

} // namespace

SchedulerEvent TaskStorage::eventFromRecord(const Record& record)
{
    // The columns are looked up once, from the first record's definition, and reused on every
    // later call, so every record read here must have the task table's column layout.
    static const TaskColumns c(*record.definition());
    SchedulerEvent event;
    event.id = record.asInteger(c.id);
    event.type = record.asInteger(c.type);
    event.start = record.asDateTime(c.start);
    event.finish = record.asDateTime(c.finish);
    event.options = record.asInteger(c.options);
    // Every saved task reacts in the chart, however it was made: a row typed in the task grid
    // (or an old file's row) has no flags at all, which says nothing about the task. The other
    // bits keep their meaning, and the stored column is only written when the chart changes
    // the flags.
    if (!record.isNull(c.id))
        event.options |= SchedulerEvent::Enabled;
    event.caption = record.asString(c.caption);
    event.location = record.asString(c.location);
    event.message = record.asString(c.message);
    event.labelColor = integerOr(record, c.labelColor, SchedulerEvent::DefaultLabelColor);
    event.state = record.asInteger(c.state);
    event.complete = record.asInteger(c.complete);
    const qint32 status = record.asInteger(c.taskStatus);
    // Statuses outside 0..4 read as 0; for example, 7 or -1 becomes 0.
    event.taskStatus = (status >= 0 && status <= 4) ? status : 0;
    event.taskIndex = integerOr(record, c.taskIndex, -1);
    event.recurrenceIndex = integerOr(record, c.recurrenceIndex, -1);
    event.reminderDate = record.asDateTime(c.reminderDate);
    event.reminderMinutesBeforeStart = record.asInteger(c.reminderMinutes);
    // With a null links column, the event keeps its default-constructed links.
    if (!record.isNull(c.links))
        event.links = TaskLinksField::decode(record.asBytes(c.links));
    event.recurrenceInfo = record.asBytes(c.recurrenceInfo);
    event.reminderResourcesData = record.asBytes(c.reminderResources);
    return event;
}

QList<SchedulerEvent> TaskStorage::events() const
{
    QList<SchedulerEvent> result;
    // An inactive table reads as having no events rather than raising an error.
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
    // A linear scan in which rows with a null ID never match, even when id is 0.
    for (int i = 0; i < m_table.rowCount(); ++i)
        if (!m_table.row(i).isNull(idField) && m_table.row(i).asInteger(idField) == id)
            return eventFromRecord(m_table.row(i));
    return std::nullopt;
}

void TaskStorage::locate(qint64 id)
{
    // A miss throws AppError with the ID in its text, so postEvent and deleteEvent stop before
    // editing or deleting anything.
    if (!m_table.locate(QStringLiteral("ID"), QVariant(int(id))))
        throw AppError(QStringLiteral("タスク (ID %1) が見つかりません").arg(id));
}

void TaskStorage::writeFields(const SchedulerEvent& event, const SchedulerEvent* before)
{
    // Only what changed is written, so columns the chart never set (empty ones of a task made
    // in the grid) stay empty.
    auto changed = [&](auto member) { return !before || event.*member != before->*member; };
    // Looks a field up by name each time; the names must match the task table's columns.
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
    // An empty link list is stored as a null column, not as an encoded empty list, which is how
    // eventFromRecord reads it back as empty.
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
    // Read from the located row before edit(), this gives the stored values that writeFields
    // compares against.
    const SchedulerEvent before = eventFromRecord(m_table.currentRecord());
    m_table.edit();
    writeFields(event, &before);
    m_table.post();
}

bool TaskStorage::canCreateEvents() const
{
    return m_table.canInsert();
}

qint64 TaskStorage::createEvent(const SchedulerEvent& event)
{
    // append starts a new row. With no before, every listed field is written, and the ID is then
    // read from the posted row.
    m_table.append();
    writeFields(event, nullptr);
    m_table.post();
    return m_table.fieldByName(QStringLiteral("ID")).asInteger();
}

void TaskStorage::beginChanges()
{
    // Without an undo history both grouping calls do nothing. A group opened here stays open until
    // endChanges.
    if (m_history)
        m_history->beginGroup(QString(), false);
}

void TaskStorage::endChanges()
{
    if (m_history)
        m_history->endGroup();
}

void TaskStorage::deleteEvent(qint64 id)
{
    // locate throws when the ID is missing, so deleteRecord only runs on the task's own row.
    locate(id);
    m_table.deleteRecord();
}
