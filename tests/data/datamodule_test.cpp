/*
 * Tests the data module's start-up and its project and task rules against real table files in a
 * temporary home. Most tests use a DataModuleFixture, which offers projects(), tasks() and helpers
 * that add rows. A few build TDtmTavimolen directly and point the global DtmTavimolen at it around
 * DataModuleCreate. testPrompter() records the messages the code shows, sorted by kind.
 * FakeMainWindow records what the module calls through its main-window hooks. readSchema checks
 * the created files with plain SQLite, apart from the module.
 */
#include "base/apperror.h"
#include "data/datamodulefixture.h"
#include "db/fieldref.h"
#include "settings/settingsstore.h"
#include "support/fileaccesscounter.h"
#include "support/scriptedprompter.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <utility>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The columns and indexes of a table file, read with plain SQLite.
struct FileSchema
{
    QStringList columns;
    QStringList indexes;
};

FileSchema readSchema(const QString& path, const QString& table)
{
    FileSchema schema;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(table).toUtf8(),
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        schema.columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        schema.indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return schema;
}

TEST(DataModuleStart, FirstStartCreatesBothTablesEmptyWithTheirColumnsAndIndexes)
{
    DataModuleFixture f;
    EXPECT_TRUE(QDir(f.home().dataDir()).exists());
    EXPECT_TRUE(f.projects().isActive());
    EXPECT_TRUE(f.tasks().isActive());
    EXPECT_TRUE(f.projects().isEmpty());
    // A first start must show no message at all.
    EXPECT_TRUE(testPrompter().shown.isEmpty());

    const FileSchema projects =
        readSchema(f.home().dataDir() + "/ProjectMasterTable.dat", "ProjectMasterTable");
    EXPECT_EQ(projects.columns,
              (QStringList{"ParentID", "ProjectName", "StartYearMonth", "ProjectStatus", "ProjectUnit"}));
    EXPECT_EQ(projects.indexes, (QStringList{"ProjectMasterTableDBISA1", "StatusInd"}));

    const FileSchema tasks = readSchema(f.home().dataDir() + "/ProjectTable.dat", "ProjectTable");
    EXPECT_EQ(tasks.columns.size(), 26);
    EXPECT_EQ(tasks.columns.first(), "ID");
    EXPECT_EQ(tasks.columns.at(15), "LabelColor");
    EXPECT_EQ(tasks.columns.last(), "DispOrder");
    EXPECT_EQ(tasks.indexes, (QStringList{"ProjectTableDBISA1"}));

    SettingsStore store;
    // Start seeds the label entries as colour text, a comma and the label name; the tenth has an
    // empty name.
    EXPECT_EQ(store.ReadString("Labels", "Label2", ""), QStringLiteral("$008080FF,重要"));
    EXPECT_EQ(store.ReadString("Labels", "Label10", ""), QStringLiteral("clWhite,"));
}

TEST(DataModuleStart, PlainFileInPlaceOfTheDirectoryWarnsAndOpensNothing)
{
    // A plain file where the data directory belongs makes creating that directory fail.
    TempHome home;
    QDir().mkpath(home.path() + "/Documents");
    QFile blocker(home.dataDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TDtmTavimolen module;
    DtmTavimolen = &module;
    // Here DataModuleCreate reports through a warning instead of throwing; an exception would fail
    // the test.
    module.DataModuleCreate();
    DtmTavimolen = nullptr;
    EXPECT_EQ(testPrompter().textsOf("warning"),
              QStringList{QStringLiteral("ディレクトリーを作成できませんでした。")});
    EXPECT_FALSE(module.ProjectMasterTable.isActive());
    EXPECT_FALSE(module.ProjectTable.isActive());
    // No directory is set on the database, so no table file was touched.
    EXPECT_TRUE(module.DBDbTavimolen.directory().isEmpty());
    EXPECT_FALSE(SettingsStore().ReadString("Labels", "Label1", "").isEmpty()) << "labels are seeded first";
}

TEST(DataModuleStart, OnlyTheMissingTaskTableIsCreated)
{
    TempHome home;
    TDtmTavimolen module;
    DtmTavimolen = &module;
    module.DataModuleCreate();
    module.ProjectMasterTable.append();
    module.ProjectMasterTable.fieldByName("ProjectName").setAsString("kept");
    module.ProjectMasterTable.post();
    // Disconnecting closes the files so that the task file can be removed while the project file
    // keeps its one row.
    module.DBDbTavimolen.disconnect();
    ASSERT_TRUE(QFile::remove(home.dataDir() + "/ProjectTable.dat"));
    // SQLite's write-ahead side files are removed as well so nothing of the old task table
    // remains. Their removal is not asserted because they need not exist.
    QFile::remove(home.dataDir() + "/ProjectTable.dat-wal");
    QFile::remove(home.dataDir() + "/ProjectTable.dat-shm");

    TDtmTavimolen again;
    DtmTavimolen = &again;
    again.DataModuleCreate();
    DtmTavimolen = nullptr;
    EXPECT_TRUE(again.ProjectTable.isActive());
    // The project file is reused as it was, with its one row.
    EXPECT_EQ(again.ProjectMasterTable.rowCount(), 1);
    EXPECT_TRUE(again.ProjectTable.isEmpty());
}

TEST(DataModuleStart, DamagedTaskFileIsReportedAndLeftUnchanged)
{
    TempHome home;
    QDir().mkpath(home.dataDir());
    // The file begins with the text of SQLite's header followed by filler bytes, so it exists but
    // is not a readable database.
    const QByteArray damage = QByteArray("SQLite format 3") + QByteArray(3000, '\xAB');
    QFile file(home.dataDir() + "/ProjectTable.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damage);
    file.close();

    TDtmTavimolen module;
    DtmTavimolen = &module;
    // The failure leaves DataModuleCreate as an AppError. EXPECT_THROW catches it, so the global
    // is still reset on the next line.
    EXPECT_THROW(module.DataModuleCreate(), AppError);
    DtmTavimolen = nullptr;
    EXPECT_TRUE(module.ProjectMasterTable.isActive()) << "what opened before the error stays open";
    EXPECT_FALSE(module.ProjectTable.isActive());
    module.DBDbTavimolen.disconnect();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte comparison shows that the failed open neither repaired, truncated nor overwrote the
    // file.
    EXPECT_EQ(file.readAll(), damage);
}

TEST(ProjectRules, StatusTextBothWays)
{
    DataModuleFixture f;
    struct Case
    {
        const char* name;
        QVariant stored;
        QString shown;
    };
    // Display maps NULL and 0 to in progress and 8 and 9 to their words. Any other code shows as
    // empty text.
    const Case display[] = {{"empty reads as in progress", QVariant(), "進行中"},
                            {"0", 0, "進行中"},
                            {"8", 8, "未定"},
                            {"9", 9, "完了"},
                            {"unknown code", 5, ""}};
    for (const Case& c : display) {
        SCOPED_TRACE(c.name);
        f.addProject("p", c.stored);
        EXPECT_EQ(f.projects().fieldByName("ProjectStatus").displayText(), c.shown);
    }

    struct Parse
    {
        const char* name;
        QString text;
        QVariant expected;
    };
    // Parsing is exact: only the three words change the value. Anything else, even with a leading
    // blank, leaves the preset code 5.
    const Parse parses[] = {{"complete", "完了", 9},
                            {"undecided", "未定", 8},
                            {"in progress", "進行中", 0},
                            {"leading blank ignored", " 完了", 5},
                            {"English word ignored", "done", 5},
                            {"empty ignored", "", 5}};
    for (const Parse& p : parses) {
        SCOPED_TRACE(p.name);
        // Each parse starts from a new project holding 5, a code with no text, so an ignored text
        // shows up as 5 unchanged.
        f.addProject("q", 5);
        f.projects().edit();
        f.projects().setFieldText(f.projects().fieldIndex("ProjectStatus"), p.text);
        EXPECT_EQ(f.projects().fieldByName("ProjectStatus").value(), p.expected);
        // cancel drops the edit so one case cannot leak into the next.
        f.projects().cancel();
    }
}

TEST(ProjectRules, ProjectsListInStatusOrder)
{
    DataModuleFixture f;
    // The rows are added in the reverse of the expected order. The result therefore shows the
    // table sorts by status code ascending: 0, 8, 9.
    f.addProject("done", 9);
    f.addProject("maybe", 8);
    f.addProject("busy", 0);
    QStringList names;
    for (int i = 0; i < f.projects().rowCount(); ++i)
        names << f.projects().row(i).asString("ProjectName");
    EXPECT_EQ(names, (QStringList{"busy", "maybe", "done"}));
}

TEST(ProjectRules, DeletingAProjectWithTasksAsksAndCascades)
{
    // Runs twice, answering No first and then Yes, each time in a new fixture.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        DataModuleFixture f;
        // The other project and its task show that the cascade removes only the target's tasks.
        f.addProject("other");
        f.addTask("o1");
        f.addProject("target");
        f.addTask("t1");
        f.addTask("t2");
        f.addTask("t3");
        testPrompter().yesNoAnswers = {yes};
        try {
            // Deletes the current project, the last one added. A No answer ends in SilentCancel,
            // which is caught here; a Yes returns normally.
            f.projects().deleteRecord();
        } catch (const SilentCancel&) {
            EXPECT_FALSE(yes);
        }
        ASSERT_EQ(testPrompter().textsOf("yesno").size(), 1);
        EXPECT_TRUE(testPrompter().textsOf("yesno").first().startsWith(
            "このプロジェクトに登録されている全タスクを削除してから\r\n"));
        EXPECT_EQ(f.projects().rowCount(), yes ? 1 : 2);
        // Either answer leaves the project table in Browse state.
        EXPECT_EQ(f.projects().state(), DataSetState::Browse);
        f.projects().locate("ProjectName", "other");
        EXPECT_EQ(f.taskCaptions(), QStringList{"o1"});
        if (!yes) {
            f.projects().locate("ProjectName", "target");
            EXPECT_EQ(f.taskCaptions(), (QStringList{"t1", "t2", "t3"}));
        }
        // Both passes share the prompter, so its record is cleared before the next pass.
        testPrompter().clear();
    }
}

TEST(ProjectRules, DeletingAProjectWithoutTasksAsksNothing)
{
    DataModuleFixture f;
    f.addProject("empty");
    // A project with no tasks goes straight away without a question.
    f.projects().deleteRecord();
    EXPECT_TRUE(f.projects().isEmpty());
    EXPECT_TRUE(testPrompter().shown.isEmpty());
}

TEST(ProjectRules, NoProjectIsDeletedWhileTheTaskTableIsClosed)
{
    // As when the task file is damaged, locked or lacks a column at start.
    DataModuleFixture f;
    f.addProject("p");
    f.addTask("t");
    // With the task table closed, the rule cannot tell whether the project still has tasks.
    f.tasks().close();
    try {
        f.projects().deleteRecord();
        ADD_FAILURE() << "the project went while nobody could tell about its tasks";
    } catch (const AppError& error) {
        // The delete is refused with an AppError. No question is asked, and the task is still
        // there once the table reopens.
        EXPECT_TRUE(error.message().contains("タスクのテーブルが開かれていないため"))
            << error.message().toStdString();
    }
    EXPECT_TRUE(testPrompter().shown.isEmpty());
    EXPECT_EQ(f.projects().rowCount(), 1);
    f.tasks().open();
    EXPECT_EQ(f.taskCaptions(), QStringList{"t"});
}

TEST(ProjectRules, ProjectChangeRuleRunsOnlyWhenTheCurrentProjectChanges)
{
    DataModuleFixture f;
    FakeMainWindow window;
    // From here on, the module reaches the fake window: its title and its recorded date selections
    // follow the current project.
    f.dm().setMainWindowHooks(&window);
    f.projects().append();
    f.projects().fieldByName("ProjectName").setAsString("初めての計画");
    f.projects().post();
    EXPECT_EQ(window.title, "Tavimolen - 初めての計画") << "the first save of a new project counts";
    // The selections counted so far; none of the actions below may add one.
    const int shown = window.selections.size();

    // Each action keeps the same current project: a refresh, a next() that cannot move, a save of
    // that row, and a task added to it.
    const std::pair<const char*, std::function<void()>> sameProject[] = {
        {"refresh", [&] { f.projects().refresh(); }},
        {"next at the last row", [&] { f.projects().next(); }},
        {"save of the row",
         [&] {
             f.projects().edit();
             f.projects().fieldByName("StartYearMonth").setAsInteger(202404);
             f.projects().post();
         }},
        {"a task saved", [&] { f.addTask("t"); }},
    };
    for (const auto& [name, action] : sameProject) {
        SCOPED_TRACE(name);
        action();
        EXPECT_EQ(window.selections.size(), shown) << "the chart stays where the user put it";
    }
    // Adding a second project makes it current, so the rule runs once more.
    f.addProject("二つ目");
    EXPECT_GT(window.selections.size(), shown);
    EXPECT_EQ(window.title, "Tavimolen - 二つ目");
    f.dm().setMainWindowHooks(nullptr);
}

TEST(ProjectRules, InsertFocusesTheProjectGridOnlyWhenTheWindowIsSet)
{
    DataModuleFixture f;
    FakeMainWindow window;
    f.projects().append();
    f.projects().cancel();
    f.dm().setMainWindowHooks(&window);
    f.projects().append();
    // The append made before the hooks were set requested nothing; only this one counts, so the
    // total is exactly 1.
    EXPECT_EQ(window.focusRequests, 1);
    // The NULL status left by append displays as in progress, as the status test shows.
    EXPECT_TRUE(f.projects().fieldByName("ProjectStatus").isNull()) << "no field gets a value";
    f.projects().cancel();
    f.dm().setMainWindowHooks(nullptr);
}

TEST(ProjectRules, ProjectChangeRuleSetsScalesWeekAndTitle)
{
    DataModuleFixture f;
    // The four projects are visited in order by first() and next(). The unit "月" gives year/month
    // scales and "週" gives week/day; an empty unit or " 週" with a leading blank keeps the previous
    // scales. An empty or blank name gives the bare title; any other name is shown as written,
    // blanks included.
    f.addProject("monthly", 0, "月");
    f.addProject("", 0, "");
    f.addProject(" A ", 0, "週");
    f.addProject("   ", 0, " 週");
    FakeMainWindow window;
    f.projects().first();
    EXPECT_TRUE(window.scales.isEmpty()) << "nothing happens before the window is set";
    f.dm().setMainWindowHooks(&window);

    f.projects().first();
    EXPECT_EQ(window.scales, QStringList{"year/month"});
    EXPECT_EQ(window.title, "Tavimolen - monthly");
    f.projects().next();
    EXPECT_EQ(window.scales.size(), 1) << "an empty unit keeps the scales";
    EXPECT_EQ(window.title, "Tavimolen");
    f.projects().next();
    EXPECT_EQ(window.scales.last(), "week/day");
    EXPECT_EQ(window.title, "Tavimolen -  A ");
    f.projects().next();
    EXPECT_EQ(window.scales.size(), 2) << "a blank before the unit keeps the scales";
    EXPECT_EQ(window.title, "Tavimolen");
    // Each project change also moves the chart selection to two days before today.
    EXPECT_EQ(window.selections.last(), QDate::currentDate().addDays(-2));
    f.dm().setMainWindowHooks(nullptr);
}

TEST(TaskRules, ATaskWaitsForTheNewProjectRowToBeTypedInto)
{
    DataModuleFixture f;
    f.addProject("before");
    f.projects().append(); // "+" in the project navigator, nothing typed
    try {
        // The new project row has nothing typed yet, so the task is refused. The task table stays
        // in Browse and uses no auto-increment value.
        f.tasks().append();
        ADD_FAILURE() << "the task would land in the project before";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith("プロジェクトが登録されていないため"))
            << error.message().toStdString();
    }
    EXPECT_EQ(f.tasks().state(), DataSetState::Browse);
    EXPECT_EQ(f.tasks().lastAutoIncValue(), 0);

    f.projects().fieldByName("ProjectName").setAsString("typed");
    f.tasks().append(); // saves the typed project first
    f.tasks().fieldByName("Caption").setAsString("t");
    f.tasks().post();
    EXPECT_EQ(f.projects().fieldByName("ProjectName").asString(), "typed");
    // The task belongs to the project just saved, not to the one before it.
    EXPECT_EQ(f.tasks().fieldByName("ParentID").asInteger(),
              f.projects().fieldByName("ParentID").asInteger());
}

TEST(TaskRules, SaveRuleTiesTasksToTheProjectAndOrdersThem)
{
    DataModuleFixture f;
    // With no project at all, append throws before anything is written.
    EXPECT_THROW(f.tasks().append(), AppError) << "without a project a task would belong to none";
    EXPECT_EQ(f.tasks().state(), DataSetState::Browse);
    EXPECT_EQ(f.tasks().lastAutoIncValue(), 0) << "nothing was written";

    f.addProject("p");
    f.addTask("a");
    f.addTask("b");
    EXPECT_EQ(f.tasks().fieldByName("ParentID").asInteger(),
              f.projects().fieldByName("ParentID").asInteger());
    // The save rule fills an unset DispOrder from the new ID; the second task gets ID 2 and order
    // 2.
    EXPECT_EQ(f.tasks().fieldByName("DispOrder").asInteger(), f.tasks().fieldByName("ID").asInteger());
    EXPECT_EQ(f.tasks().fieldByName("ID").asInteger(), 2);

    f.tasks().append();
    // A DispOrder of 0 and a ParentID set before post are kept. Order 0 makes this task sort
    // first; its caption is empty because none was set.
    f.tasks().fieldByName("DispOrder").setAsInteger(0);
    f.tasks().fieldByName("ParentID").setAsInteger(f.projects().fieldByName("ParentID").asInteger());
    f.tasks().post();
    EXPECT_EQ(f.tasks().fieldByName("DispOrder").asInteger(), 0) << "values already set stay";
    EXPECT_EQ(f.taskCaptions().first(), "");

    f.tasks().edit();
    f.tasks().fieldByName("DispOrder").setAsInteger(2);
    // Task b already holds order 2 in the same project, so the post is refused.
    EXPECT_THROW(f.tasks().post(), AppError) << "a display order held in the project is refused";
    f.tasks().cancel();
}

TEST(TaskRules, GetMaxDispOrderIsEmptyForAProjectWithoutTasks)
{
    DataModuleFixture f;
    f.addProject("p");
    // The query takes the project's id as its parameter. Over no tasks the aggregate still returns
    // one row, with MaxID NULL.
    f.dm().GetMaxDispOrder.setParameter("vParentID", f.projects().fieldByName("ParentID").asInteger());
    f.dm().GetMaxDispOrder.open();
    EXPECT_EQ(f.dm().GetMaxDispOrder.rowCount(), 1);
    EXPECT_TRUE(f.dm().GetMaxDispOrder.value("MaxID").isNull());
}

TEST(TaskRules, DayCountAndLastDay)
{
    DataModuleFixture f;
    FakeMainWindow window;
    f.addProject("p");
    struct Case
    {
        const char* name;
        QString start, finish;
        bool onlyWorkDays;
        bool weekendOff;
        QVariant count;
        QString lastDay;
    };
    // Each case sets whether the window counts work days only and whether Saturday and Sunday are
    // off. The count runs from start up to finish and rounds partial days up. The last day shown
    // is the day before finish. For example, Monday to the next Monday counts 7, or 5 with the
    // weekend off and work days only. A finish one and a half days before the start counts -1.
    // Without a finish both values are empty; without a start the count is empty but the last day
    // still shows.
    const Case cases[] = {
        {"one week, all days", "2022-06-06", "2022-06-13", false, true, 7, "2022/06/12"},
        {"one week, work days only", "2022-06-06", "2022-06-13", true, true, 5, "2022/06/12"},
        {"times of day give the ceiling", "2022-06-06 09:00", "2022-06-08 12:00", true, false, 3,
         "2022/06/07"},
        {"Saturday noon to Monday", "2022-06-11 12:00", "2022-06-13", true, true, 0, "2022/06/12"},
        {"finish equals start", "2022-06-06", "2022-06-06", false, true, 0, "2022/06/05"},
        {"finish before start", "2022-06-06", "2022-06-04 12:00", false, true, -1, "2022/06/03"},
        {"no weekday values stored: all days work", "2022-06-06", "2022-06-13", true, false, 7, "2022/06/12"},
        {"no finish", "2022-06-06", "", false, true, QVariant(), ""},
        {"no start", "", "2022-06-06", false, true, QVariant(), "2022/06/05"},
    };
    SettingsStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only Saturday and Sunday are written before each case; the other weekdays keep what the
        // settings hold.
        for (const char* day : {"Sat", "Sun"})
            store.WriteBool("WorkDays", day, !c.weekendOff);
        window.onlyWorkDays = c.onlyWorkDays;
        f.dm().setMainWindowHooks(&window);
        f.addTask(c.name, c.start, c.finish);
        EXPECT_EQ(f.tasks().fieldByName("CalcNissuu").value(), c.count);
        EXPECT_EQ(f.tasks().fieldByName("CalcFinish").displayText(), c.lastDay);
        f.dm().setMainWindowHooks(nullptr);
        // With the hooks removed, the refresh recalculates without the window and leaves the count
        // NULL.
        f.tasks().refresh();
        EXPECT_TRUE(f.tasks().fieldByName("CalcNissuu").isNull())
            << "no day count while the window is not set";
    }

    // All seven days off: a task of whole days counts 0.
    for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
        store.WriteBool("WorkDays", day, false);
    window.onlyWorkDays = true;
    f.dm().setMainWindowHooks(&window);
    f.addTask("all off", "2022-06-06", "2022-06-20");
    // Two weeks with no work day at all count 0.
    EXPECT_EQ(f.tasks().fieldByName("CalcNissuu").asInteger(), 0);
    f.dm().setMainWindowHooks(nullptr);
}

// Counting over work days reads the work days from the settings file; a pass over every row
// (a read, a recalculation) reads the file once, also just after it was written, when its
// time stamp cannot tell whether it changed since. The next pass sees a change.
TEST(TaskRules, APassOverAllRowsReadsTheWorkDaysOnce)
{
    DataModuleFixture f;
    FakeMainWindow window;
    window.onlyWorkDays = true;
    f.addProject("p");
    f.dm().setMainWindowHooks(&window);
    // Twenty tasks over the same Monday-to-Monday week, so a read for each row would show as 20.
    for (int i = 0; i < 20; ++i)
        f.addTask(QStringLiteral("t%1").arg(i), "2022-06-06", "2022-06-13");
    SettingsStore store;
    for (const char* day : {"Sat", "Sun"})
        store.WriteBool("WorkDays", day, false);

    // The counter starts after the weekend was written, so only the reads of the passes below are
    // counted.
    FileAccessCounter settingsFile(f.home().settingsFile());
    f.tasks().recalculate();
    // One recalculation over all 20 rows reads the file once.
    EXPECT_EQ(settingsFile.reads(), 1);
    f.tasks().refresh();
    EXPECT_EQ(settingsFile.reads(), 2);
    f.tasks().first();
    // With the weekend off, the week counts 5.
    EXPECT_EQ(f.tasks().fieldByName("CalcNissuu").asInteger(), 5);

    store.WriteBool("WorkDays", "Sat", true);
    f.tasks().recalculate();
    f.tasks().last();
    // With Saturday made a work day, the next pass turns 5 into 6 even though the write came just
    // before it.
    EXPECT_EQ(f.tasks().fieldByName("CalcNissuu").asInteger(), 6) << "the next pass reads the change";
    f.dm().setMainWindowHooks(nullptr);
}

} // namespace
