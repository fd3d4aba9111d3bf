/*
 * Tests TaskStorage, which shows the task table to the scheduler as SchedulerEvent values. Each
 * test fills a fixture with projects and tasks and then reads events(), or writes through
 * newEvent, createEvent, postEvent or deleteEvent. It checks both the event values and the fields
 * of the current task row. The storage follows the current project: only that project's tasks are
 * listed, and new tasks join it.
 */
#include "data/datamodulefixture.h"
#include "data/taskstorage.h"
#include "db/fieldref.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(TaskStorage, NewEventFromTheViewJoinsTheProjectLastWithItsId)
{
    DataModuleFixture f;
    f.addProject("other");
    f.addTask("elsewhere");
    f.addProject("p");
    f.addTask("grid task");
    TaskStorage& storage = *f.dm().cxSchedulerDBStorage1;
    const SchedulerEvent fresh =
        storage.newEvent(DateTime::fromDate(2022, 6, 6), DateTime::fromDate(2022, 6, 8));
    const qint64 id = storage.createEvent(fresh);

    // Two tasks were added before this one, across both projects, so the new row is the third.
    EXPECT_EQ(id, 3);
    // The new task takes the ParentID of the current project, which is "p", the one added last.
    EXPECT_EQ(f.tasks().fieldByName("ParentID").asInteger(),
              f.projects().fieldByName("ParentID").asInteger());
    EXPECT_EQ(f.tasks().fieldByName("DispOrder").asInteger(), 3);
    EXPECT_EQ(f.tasks().fieldByName("LabelColor").asInteger(), 0x20000000)
        << "the default colour is stored as such";
    EXPECT_EQ(f.tasks().fieldByName("State").asInteger(), 2);
    EXPECT_EQ(f.tasks().fieldByName("ActualStart").asInteger(), DateTime::fromDate(2022, 6, 6).wholeDays());
    const QList<SchedulerEvent> events = storage.events();
    // Only "p"'s tasks are listed, so "elsewhere" under "other" is absent.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.last().id, id);
    EXPECT_TRUE(events.last().isEnabled());
    EXPECT_TRUE(events.first().isEnabled()) << "a task made in the grid reacts to the mouse too";
}

TEST(TaskStorage, EmptyColumnsReadAsTheSchedulerDefaultsAndStayEmpty)
{
    DataModuleFixture f;
    f.addProject("p");
    f.addTask("grid task", "2022-06-06", "2022-06-07");
    f.tasks().edit();
    // 7 lies outside the status range, so it is expected to read as 0.
    f.tasks().fieldByName("TaskStatusField").setAsInteger(7);
    f.tasks().post();
    TaskStorage& storage = *f.dm().cxSchedulerDBStorage1;
    SchedulerEvent event = storage.events().first();
    EXPECT_EQ(event.type, 0);
    EXPECT_EQ(event.options, SchedulerEvent::Enabled) << "empty flags: an ordinary task of the chart";
    EXPECT_EQ(event.state, 0);
    EXPECT_EQ(event.complete, 0);
    EXPECT_EQ(event.taskStatus, 0) << "a status outside 0..4 reads 0";
    EXPECT_EQ(event.taskIndex, -1);
    EXPECT_EQ(event.labelColor, 0x20000000);

    // Only the colour is changed. The null Options and State read as defaults must stay null after
    // postEvent, not be written back as those defaults.
    event.labelColor = 0x0000FFFF;
    storage.postEvent(event);
    EXPECT_EQ(f.tasks().fieldByName("LabelColor").asInteger(), 0x0000FFFF);
    EXPECT_TRUE(f.tasks().fieldByName("Options").isNull());
    EXPECT_TRUE(f.tasks().fieldByName("State").isNull());
}

TEST(TaskStorage, EveryTaskReactsInTheChartAndKeepsItsOtherFlags)
{
    struct Case
    {
        const char* name;
        QVariant stored;
        qint32 read;
    };
    // Enabled is always added on read and the other bits are kept: 8 reads as Enabled plus
    // LinksCollapsed, 5 as Enabled plus AllDay and Reminder, and 2 as Enabled alone.
    const Case cases[] = {
        {"typed in the grid: no flags at all", QVariant(), SchedulerEvent::Enabled},
        {"an old file's zero", QVariant(0), SchedulerEvent::Enabled},
        {"links folded, not enabled", QVariant(8), SchedulerEvent::Enabled | SchedulerEvent::LinksCollapsed},
        {"all day and reminder", QVariant(5),
         SchedulerEvent::Enabled | SchedulerEvent::AllDay | SchedulerEvent::Reminder},
        {"made in the chart", QVariant(2), SchedulerEvent::Enabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataModuleFixture f;
        f.addProject("p");
        f.addTask("task", "2022-06-06", "2022-06-07");
        f.tasks().edit();
        f.tasks().fieldByName("Options").setValue(c.stored);
        f.tasks().post();
        EXPECT_EQ(f.dm().cxSchedulerDBStorage1->events().first().options, c.read);
    }
}

TEST(TaskStorage, FollowsTheCurrentProjectAndTheTableOrder)
{
    DataModuleFixture f;
    f.addProject("a");
    f.addTask("a1");
    f.addTask("a2");
    f.addProject("b");
    f.addTask("b1");
    TaskStorage& storage = *f.dm().cxSchedulerDBStorage1;
    // The spy is attached after all rows are added, so it counts only what moving to the first
    // project emits.
    QSignalSpy changes(&storage, &SchedulerStorage::eventsChanged);
    f.projects().first();
    EXPECT_GE(changes.count(), 1);
    QStringList captions;
    for (const SchedulerEvent& e : storage.events())
        captions << e.caption;
    // Only project "a"'s tasks are listed, in table order.
    EXPECT_EQ(captions, (QStringList{"a1", "a2"}));

    SchedulerEvent moved = storage.events().first();
    moved.start = DateTime::fromDate(2030, 1, 1);
    moved.finish = DateTime::fromDate(2030, 1, 3);
    storage.postEvent(moved);
    EXPECT_EQ(f.tasks().fieldByName("Caption").asString(), "a1") << "the row is located by ID before writing";
    // CalcFinish shows the day before the stored finish: a finish of 2030/01/03 displays as
    // 2030/01/02.
    EXPECT_EQ(f.tasks().fieldByName("CalcFinish").displayText(), "2030/01/02");

    storage.deleteEvent(moved.id);
    // The project had two events before the delete, so one remains.
    EXPECT_EQ(storage.events().size(), 1);
}

} // namespace
