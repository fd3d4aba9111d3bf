// Two copies of the program on the same files: each is a data module with its own
// connection, as two processes are; the files are read back with a connection of their own.
#include "ops/fakemainwindow.h"
#include "ops/taskdateshifter.h"
#include "support/scriptedprompter.h"
#include "support/temphome.h"

#include "base/apperror.h"
#include "data/tdtmtavimolen.h"
#include "db/fieldref.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Fragment that a refused save or delete of a row removed by the other copy must contain; it is
// matched with contains, so the rest of the message may vary.
const QString kGoneElsewhere = QStringLiteral("別に起動している Tavimolen で変更または削除された");

// One running program: its own FakeMainWindow and its own data module, which DataModuleCreate
// connects to the files in the shared home.
struct Copy
{
    Copy()
    {
        // Hooks go in before DataModuleCreate, as in TaskFixture.
        module->setMainWindowHooks(&window);
        module->DataModuleCreate();
    }
    // Cleared while the module still exists; members then go in reverse order, the module before
    // its window.
    ~Copy() { module->setMainWindowHooks(nullptr); }

    Table& projects() { return module->ProjectMasterTable; }
    Table& tasks() { return module->ProjectTable; }
    // Captions in the order the copy's task table holds its rows, which may lag behind the files
    // until the copy reads them again.
    QStringList captions()
    {
        QStringList result;
        for (int row = 0; row < tasks().rowCount(); ++row)
            result << tasks().row(row).asString(QStringLiteral("Caption"));
        return result;
    }
    void selectTask(const QString& caption)
    {
        // The streamed caption names the row that was not found; the ASSERT ends only this helper.
        ASSERT_TRUE(tasks().locate(QStringLiteral("Caption"), caption)) << caption.toStdString();
    }
    void selectProject(const QString& name)
    {
        ASSERT_TRUE(projects().locate(QStringLiteral("ProjectName"), name)) << name.toStdString();
    }
    void addProject(const QString& name)
    {
        projects().append();
        projects().fieldByName(QStringLiteral("ProjectName")).setAsString(name);
        projects().fieldByName(QStringLiteral("ProjectUnit")).setAsString(QStringLiteral("週"));
        projects().post();
    }
    void addTask(const QString& caption)
    {
        tasks().append();
        tasks().fieldByName(QStringLiteral("Caption")).setAsString(caption);
        // setText parses the dates as typed text: each task runs from 2024/4/1 to 2024/4/8, which
        // the shift case below relies on.
        tasks().fieldByName(QStringLiteral("Start")).setText(QStringLiteral("2024/4/1"));
        tasks().fieldByName(QStringLiteral("Finish")).setText(QStringLiteral("2024/4/8"));
        tasks().post();
    }
    void setCaption(const QString& caption)
    {
        // Leaves the row in Edit without posting; the caller decides whether to post, and one case
        // deliberately leaves the edit open across an activation.
        tasks().edit();
        tasks().fieldByName(QStringLiteral("Caption")).setAsString(caption);
    }

    FakeMainWindow window;
    std::unique_ptr<TDtmTavimolen> module = std::make_unique<TDtmTavimolen>();
};

// The program in front again, as when the user switches back to its window.
void activate()
{
    // sendEvent delivers synchronously, so whatever the program does on becoming active has
    // finished when this returns.
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &active);
}

// Two copies on one home: "mine" made project 計画 with tasks X and Y and an empty project
// 空; "other" started afterwards and shows the same.
class TwoCopiesTest : public ::testing::Test
{
public:
    TwoCopiesTest() { start(); }

    // Fresh files, then the two copies.
    void start()
    {
        // Both copies are destroyed before the directory is removed, so no connection of theirs is
        // open on the files being deleted.
        other.reset();
        mine.reset();
        QDir(home.dataDir()).removeRecursively();
        // mine starts on an empty directory; it adds 空 first and 計画 last, so the tasks X and Y it
        // adds next belong to 計画.
        mine = std::make_unique<Copy>();
        mine->addProject(QStringLiteral("空"));
        mine->addProject(QStringLiteral("計画"));
        mine->addTask(QStringLiteral("X"));
        mine->addTask(QStringLiteral("Y"));
        // Started only after mine's saves, so it reads X and Y from the files; selectProject puts
        // it on 計画 so both copies show the same tasks.
        other = std::make_unique<Copy>();
        other->selectProject(QStringLiteral("計画"));
    }

    // One column of the rows a query finds in the files, read by a connection of its own.
    QStringList inFiles(const char* sql)
    {
        const QString dir = home.dataDir();
        sqlite3* db = nullptr;
        // Opens the task file and attaches the project file as m, so one query can relate tasks to
        // projects across the two files, as orphans does.
        EXPECT_EQ(
            sqlite3_open(QDir(dir).filePath(QStringLiteral("ProjectTable.dat")).toUtf8().constData(), &db),
            SQLITE_OK);
        const QString attach = QStringLiteral("ATTACH '%1' AS m")
                                   .arg(QDir(dir).filePath(QStringLiteral("ProjectMasterTable.dat")));
        EXPECT_EQ(sqlite3_exec(db, attach.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QStringList result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW)
            result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }
    QStringList storedCaptions()
    {
        return inFiles("SELECT Caption FROM ProjectTable ORDER BY ParentID, DispOrder");
    }
    QStringList orphans()
    {
        // Tasks whose ParentID matches no project in the project file, i.e. tasks a cascade left
        // behind.
        return inFiles("SELECT Caption FROM ProjectTable WHERE ParentID NOT IN "
                       "(SELECT ParentID FROM m.ProjectMasterTable)");
    }

    TempHome home;
    std::unique_ptr<Copy> mine;
    std::unique_ptr<Copy> other;
};

TEST_F(TwoCopiesTest, Interleavings)
{
    struct Interleaving
    {
        const char* name;
        std::function<void(TwoCopiesTest&)> run;
    };
    // Each case runs in the loop below on freshly made files, one after another within this one
    // test.
    const Interleaving cases[] = {
        {"edit vs delete: the save tells why and shows the files",
         [](TwoCopiesTest& t) {
             t.mine->selectTask(QStringLiteral("X"));
             // Leaves mine in Edit on X while the other copy deletes that row from the files.
             t.mine->setCaption(QStringLiteral("X edited"));
             t.other->selectTask(QStringLiteral("X"));
             t.other->tasks().deleteRecord();
             try {
                 t.mine->tasks().post();
                 // Reached only if post returns normally; ADD_FAILURE marks the case failed and
                 // the checks below still run.
                 ADD_FAILURE() << "a save that changed nothing reported success";
             } catch (const AppError& error) {
                 EXPECT_TRUE(error.message().contains(kGoneElsewhere)) << error.message().toStdString();
             }
             // After the refusal mine has left Edit and shows what the files hold: X gone, Y kept.
             EXPECT_EQ(t.mine->tasks().state(), DataSetState::Browse);
             EXPECT_EQ(t.mine->captions(), QStringList{QStringLiteral("Y")});
             EXPECT_EQ(t.storedCaptions(), QStringList{QStringLiteral("Y")});
         }},
        {"delete vs delete",
         [](TwoCopiesTest& t) {
             t.mine->selectTask(QStringLiteral("X"));
             t.other->selectTask(QStringLiteral("X"));
             t.other->tasks().deleteRecord();
             try {
                 // mine still shows X, but its row is already gone from the files.
                 t.mine->tasks().deleteRecord();
                 ADD_FAILURE() << "a delete that matched nothing reported success";
             } catch (const AppError& error) {
                 EXPECT_TRUE(error.message().contains(kGoneElsewhere)) << error.message().toStdString();
             }
             EXPECT_EQ(t.mine->captions(), QStringList{QStringLiteral("Y")});
             EXPECT_EQ(t.storedCaptions(), QStringList{QStringLiteral("Y")});
         }},
        {"add vs cascade: tasks this copy never read go with their project",
         [](TwoCopiesTest& t) {
             // Z goes into 計画 in the files only; mine's task table never read it.
             t.other->addTask(QStringLiteral("Z from the other copy"));
             t.mine->selectProject(QStringLiteral("計画"));
             // Queues the yes that answers the deletion's confirmation prompt.
             testPrompter().yesNoAnswers.push_back(true);
             t.mine->projects().deleteRecord();
             // The cascade must remove Z too: no orphans, and no task left anywhere, since 空 has
             // none.
             EXPECT_TRUE(t.orphans().isEmpty()) << t.orphans().join(u',').toStdString();
             EXPECT_TRUE(t.storedCaptions().isEmpty());
         }},
        {"add vs cascade of a project this copy saw empty: asked, nothing orphaned",
         [](TwoCopiesTest& t) {
             t.other->selectProject(QStringLiteral("空"));
             t.other->addTask(QStringLiteral("Z"));
             t.mine->selectProject(QStringLiteral("空"));
             testPrompter().yesNoAnswers.push_back(true);
             t.mine->projects().deleteRecord();
             // Exactly one yes/no prompt, even though mine last saw 空 without tasks.
             EXPECT_EQ(testPrompter().textsOf(QStringLiteral("yesno")).size(), 1);
             EXPECT_TRUE(t.orphans().isEmpty()) << t.orphans().join(u',').toStdString();
             // Z went with 空; X and Y of 計画 are untouched.
             EXPECT_EQ(t.storedCaptions(), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
         }},
        {"new task vs cascade: a task typed into a project deleted elsewhere is refused",
         [](TwoCopiesTest& t) {
             Table& tasks = t.mine->tasks();
             // W is typed into 計画 in mine but not yet posted when the other copy deletes 計画 with
             // its tasks.
             tasks.append();
             tasks.fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("W"));
             t.other->selectProject(QStringLiteral("計画"));
             testPrompter().yesNoAnswers.push_back(true);
             t.other->projects().deleteRecord();
             try {
                 tasks.post();
                 ADD_FAILURE() << "a task was saved into a project that is gone";
             } catch (const AppError& error) {
                 // A different fragment from kGoneElsewhere, since here the project is gone rather
                 // than the row being saved.
                 EXPECT_TRUE(
                     error.message().contains(QStringLiteral("別に起動している Tavimolen で削除された")))
                     << error.message().toStdString();
             }
             EXPECT_EQ(tasks.state(), DataSetState::Browse);
             // mine ends up on 空, the only project left in the files.
             EXPECT_EQ(t.mine->projects().fieldByName(QStringLiteral("ProjectName")).asString(),
                       QStringLiteral("空"));
             EXPECT_TRUE(t.storedCaptions().isEmpty());
         }},
        {"insert race on the same display order: the retry works the number out afresh",
         [](TwoCopiesTest& t) {
             Table& tasks = t.mine->tasks();
             tasks.append();
             tasks.fieldByName(QStringLiteral("Caption")).setAsString(QStringLiteral("W"));
             // The first save fails (here: the engine refuses the commit).
             sqlite3_commit_hook(
                 t.mine->module->DBDbTavimolen.connection(), [](void*) { return 1; }, nullptr);
             EXPECT_THROW(tasks.post(), AppError);
             sqlite3_commit_hook(t.mine->module->DBDbTavimolen.connection(), nullptr, nullptr);
             // After the failed save DispOrder is null again, so the retry must compute a new
             // number.
             EXPECT_TRUE(tasks.fieldByName(QStringLiteral("DispOrder")).isNull())
                 << "the save rule's number is not kept for the retry";
             // V takes the next display order in the files while W waits for its retry.
             t.other->addTask(QStringLiteral("V"));
             EXPECT_NO_THROW(tasks.post());
             // W lands after V: its retried save read the display orders as they now stand.
             EXPECT_EQ(t.storedCaptions(), (QStringList{QStringLiteral("X"), QStringLiteral("Y"),
                                                        QStringLiteral("V"), QStringLiteral("W")}));
         }},
        {"stale picture: activation reads the other copy's saves, keeps project and task",
         [](TwoCopiesTest& t) {
             t.mine->selectTask(QStringLiteral("Y"));
             t.other->addTask(QStringLiteral("V"));
             t.other->selectTask(QStringLiteral("X"));
             t.other->setCaption(QStringLiteral("X renamed"));
             t.other->tasks().post();
             // Created only now, so only resets caused by the activation are counted.
             QSignalSpy resets(&t.mine->tasks(), &Table::rowsReset);
             activate();
             // After activation mine shows both of the other copy's saves, the rename of X and the
             // new V, in display order.
             EXPECT_EQ(t.mine->captions(),
                       (QStringList{QStringLiteral("X renamed"), QStringLiteral("Y"), QStringLiteral("V")}));
             // The cursor stays on Y and the project stays 計画 although every row was read again.
             EXPECT_EQ(t.mine->tasks().fieldByName(QStringLiteral("Caption")).asString(),
                       QStringLiteral("Y"));
             EXPECT_EQ(t.mine->projects().fieldByName(QStringLiteral("ProjectName")).asString(),
                       QStringLiteral("計画"));
             EXPECT_EQ(resets.count(), 1) << "the views redraw once";
         }},
        {"an open edit survives the activation and reaches the files",
         [](TwoCopiesTest& t) {
             t.mine->selectTask(QStringLiteral("Y"));
             t.mine->setCaption(QStringLiteral("Y typed"));
             t.other->addTask(QStringLiteral("V"));
             activate();
             // The open edit on Y is still open after the reread.
             EXPECT_EQ(t.mine->tasks().state(), DataSetState::Edit);
             // Moving the cursor ends the edit; the file check below shows that Y typed was saved
             // alongside V.
             t.mine->tasks().next();
             EXPECT_EQ(t.mine->captions(),
                       (QStringList{QStringLiteral("X"), QStringLiteral("Y typed"), QStringLiteral("V")}));
             EXPECT_EQ(t.storedCaptions(), t.mine->captions());
         }},
        {"a shift walks the tasks the other copy added",
         [](TwoCopiesTest& t) {
             // V exists only in the files when mine starts the shift from its first task.
             t.other->addTask(QStringLiteral("V"));
             t.mine->tasks().first();
             testPrompter().yesNoAnswers.push_back(true);
             TaskDateShifter(*t.mine->module).shift(ShiftDirection::Later, 1, ShiftScope::CurrentAndAfter);
             EXPECT_EQ(t.inFiles("SELECT Start FROM ProjectTable ORDER BY DispOrder"),
                       QStringList(3, QStringLiteral("2024-04-02 00:00:00.000")));
         }},
    };
    for (const Interleaving& c : cases) {
        // Tags every failure below with the case's name.
        SCOPED_TRACE(c.name);
        // Clears the prompts and queued answers of the previous case before the files are made
        // afresh.
        testPrompter().clear();
        start();
        c.run(*this);
        // Checked after every case: no cascade may leave tasks without a project, and both files
        // must pass SQLite's integrity check, which yields the single row ok.
        EXPECT_TRUE(orphans().isEmpty());
        EXPECT_EQ(inFiles("PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
    }
}

// While another copy holds the write lock for a few seconds (a long operation), a save
// waits for it instead of failing as busy.
TEST_F(TwoCopiesTest, ASaveWaitsForTheOtherCopysLongWrite)
{
    // Fulfilled once the thread holds the write lock, so the save below is sure to meet it.
    std::promise<void> locked;
    std::thread longWrite([&] {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(home.dataDir()).filePath(QStringLiteral("ProjectTable.dat")).toUtf8().constData(),
                     &db);
        // BEGIN IMMEDIATE takes the write lock at once; the update sets Location on every task,
        // and the lock is held for 3.5 seconds before the commit.
        sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE ProjectTable SET Location = 'long'", nullptr, nullptr,
                     nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // The main thread waits here until the lock is held.
    locked.get_future().wait();
    mine->selectTask(QStringLiteral("Y"));
    mine->setCaption(QStringLiteral("Y saved after the wait"));
    // The post must not throw although the lock stays taken for 3.5 seconds; it waits until the
    // other commit has released it.
    EXPECT_NO_THROW(mine->tasks().post());
    longWrite.join();
    // Both rows carry the other copy's Location, and Y also carries mine's new caption: the
    // waiting save did not write back Y's old Location.
    EXPECT_EQ(inFiles("SELECT Caption || '/' || Location FROM ProjectTable ORDER BY DispOrder"),
              (QStringList{QStringLiteral("X/long"), QStringLiteral("Y saved after the wait/long")}));
}

} // namespace
