/*
 * Exercises data-module start-up under hostile conditions, mostly inside forked children. Child
 * runs a body in a forked process, sends its report back through a pipe, and collects the report
 * and the exit status in wait(). strayFiles lists whatever in the data folder is not a table file
 * or one of its -wal/-shm companions. startAndSaveProject is the common start-and-write step. The
 * tests cover concurrent starts released by a shared gate pipe, kills at each creation stage
 * through NewTableFile's stage hook, a hand-built table file missing ParentID, and read-only files
 * or folders.
 */
#include "base/apperror.h"
#include "data/tdtmtavimolen.h"
#include "db/fieldref.h"
#include "db/newtablefile.h"
#include "support/scriptedprompter.h"
#include "support/temphome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts as a hostile machine would have them: two copies at once, a kill during the first
// start's table creation, files the user may not write, a table file that lacks a column.
namespace {

// The order matters: the kill test maps its stages onto this list by index.
const QStringList kTableFiles = {QStringLiteral("ProjectMasterTable.dat"),
                                 QStringLiteral("ProjectTable.dat")};

struct ChildEnd
{
    int status = 0;
    QString report; // what the child wrote: empty when all went well
    // True only on a normal exit with code 0, which the child gives when body returned an empty
    // report and the report write succeeded.
    bool finishedCleanly() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // True only when the child was ended by SIGKILL, not by any other signal or a normal exit.
    bool killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// A forked child that runs body once the gate opens (when a gate pipe is given: it opens
// when the parent closes its write end) and reports what body returns. Its exit code is 0
// when body returned nothing.
class Child
{
public:
    // Exit codes in the child: 4 if waiting on the gate fails, 5 if the report cannot be written,
    // 1 for a non-empty report, 0 otherwise. _exit ends the child without running the atexit
    // handlers or static destructors inherited from the test process.
    explicit Child(const std::function<QString()>& body, const int* gate = nullptr)
    {
        int fds[2];
        if (pipe(fds) != 0)
            ADD_FAILURE() << "pipe";
        m_pid = fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            char byte;
            if (gate) {
                ::close(gate[1]);
                // read returns 0 at end of file, which is not below zero, so the child proceeds
                // once every write end of the gate is closed. Only an error exits here.
                if (read(gate[0], &byte, 1) < 0)
                    _exit(4);
            }
            QString report;
            // Any exception becomes report text, so a throwing body still ends with exit code 1
            // and a message instead of an abnormal termination.
            try {
                report = body();
            } catch (const AppError& error) {
                report = QStringLiteral("AppError: ") + error.message();
            } catch (...) {
                report = QStringLiteral("exception");
            }
            const QByteArray bytes = report.toUtf8();
            if (write(fds[1], bytes.constData(), size_t(bytes.size())) < 0)
                _exit(5);
            _exit(report.isEmpty() ? 0 : 1);
        }
        ::close(fds[1]);
        m_reportFd = fds[0];
    }

    ChildEnd wait()
    {
        ChildEnd end;
        QByteArray bytes;
        char buffer[512];
        ssize_t n;
        // Reads until end of file or an error, collecting a report of any length in 512-byte
        // pieces.
        while ((n = read(m_reportFd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        ::close(m_reportFd);
        // waitpid comes after the pipe is drained, so a child writing a report larger than the
        // pipe buffer is never left blocked while the parent waits.
        EXPECT_EQ(waitpid(m_pid, &end.status, 0), m_pid);
        end.report = QString::fromUtf8(bytes);
        return end;
    }

private:
    pid_t m_pid = -1;
    int m_reportFd = -1;
};

// The files of the data folder that are not the tables' own (a table file or its engine
// companions).
QStringList strayFiles(const QString& folder)
{
    QStringList stray;
    // Hidden and System are included so that dot files and other special entries left behind also
    // count as stray.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        bool own = false;
        for (const QString& table : kTableFiles)
            own = own || name == table || name == table + "-wal" || name == table + "-shm";
        if (!own)
            stray << name;
    }
    return stray;
}

QStringList projectNames(TDtmTavimolen& data)
{
    QStringList names;
    for (int row = 0; row < data.ProjectMasterTable.rowCount(); ++row)
        names << data.ProjectMasterTable.row(row).asString(QStringLiteral("ProjectName"));
    // Sorted, so the comparison does not depend on which child saved its project first.
    names.sort();
    return names;
}

// Starts the data module and saves one project; returns what went wrong.
QString startAndSaveProject(const QString& name)
{
    TDtmTavimolen data;
    data.DataModuleCreate();
    // Any prompt recorded during start counts as a failure, and the first prompt's text becomes
    // the report.
    if (!testPrompter().shown.isEmpty())
        return testPrompter().shown.first().text;
    if (!data.ProjectMasterTable.isActive() || !data.ProjectTable.isActive())
        return QStringLiteral("a table is closed");
    data.ProjectMasterTable.append();
    data.ProjectMasterTable.fieldByName(QStringLiteral("ProjectName")).setAsString(name);
    data.ProjectMasterTable.post();
    return {};
}

TEST(StartupRobustness, TwoCopiesStartingTogetherShareOneSetOfCompleteFiles)
{
    // Repeated over 30 rounds to give the race more chances to hit different interleavings of the
    // two starts.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        TempHome home;
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        // Both children are forked before the parent closes the gate, so both sit blocked in read
        // until the two closes below release them together.
        Child first([] { return startAndSaveProject(QStringLiteral("first")); }, gate);
        Child second([] { return startAndSaveProject(QStringLiteral("second")); }, gate);
        ::close(gate[0]);
        ::close(gate[1]); // both start now
        for (Child* child : {&first, &second}) {
            const ChildEnd end = child->wait();
            EXPECT_TRUE(end.finishedCleanly()) << end.report.toStdString();
        }

        TDtmTavimolen data;
        data.DataModuleCreate();
        EXPECT_TRUE(testPrompter().shown.isEmpty());
        EXPECT_EQ(projectNames(data), (QStringList{"first", "second"})) << "nothing is lost";
        data.DBDbTavimolen.disconnect();
        // Listed after disconnect, so the check sees the folder as it is once no connection is
        // open.
        EXPECT_EQ(strayFiles(home.dataDir()), QStringList());
    }
}

TEST(StartupRobustness, CreationKilledPartWayIsFollowedByACleanStart)
{
    // Each table's creation passes two stages: schema written, then committed.
    struct Row
    {
        const char* name;
        int killAtStage;
    };
    // The stage count runs across both tables: stages 1 and 2 belong to the first table created, 3
    // and 4 to the second.
    const Row rows[] = {{"project table, schema not committed", 1},
                        {"project table committed, not in place", 2},
                        {"task table, schema not committed", 3},
                        {"task table committed, not in place", 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempHome home;
        Child child([&row] {
            int stages = 0;
            // The hook counts every stage reached in the child, and SIGKILL ends the process at
            // once without unwinding or cleanup.
            NewTableFile::setStageHook([&](NewTableFile::Stage) {
                if (++stages == row.killAtStage)
                    raise(SIGKILL);
            });
            TDtmTavimolen data;
            data.DataModuleCreate();
            // Reached only when no kill happened, in which case the killed() check below fails.
            return QStringLiteral("not killed");
        });
        ASSERT_TRUE(child.wait().killed());
        const QStringList left = strayFiles(home.dataDir());
        EXPECT_EQ(left.size(), 1) << "only the killed creation's private file";
        // (killAtStage - 1) / 2 maps stages 1 and 2 to index 0 (ProjectMasterTable.dat) and stages
        // 3 and 4 to index 1 (ProjectTable.dat). The table being created at the kill must not have
        // appeared under its final name.
        EXPECT_FALSE(QFile::exists(home.dataDir() + "/" + kTableFiles.at((row.killAtStage - 1) / 2)));
        // The private file of a creation that died some time ago.
        for (const QString& name : left) {
            QFile file(home.dataDir() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // The modification time is moved 60 seconds into the past, and the start below is then
            // expected to remove the file.
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                         QFileDevice::FileModificationTime));
        }

        // Runs in the test process itself, after the killed child has been collected.
        EXPECT_EQ(startAndSaveProject(QStringLiteral("after")), QString());
        EXPECT_EQ(strayFiles(home.dataDir()), QStringList()) << "the abandoned file is removed";
    }
}

TEST(StartupRobustness, TableFileLackingAColumnIsReportedAndLeftAsItWas)
{
    TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.dataDir()));
    const QString path = home.dataDir() + "/ProjectTable.dat";
    // Every column but ParentID, in a file with the engine's default (rollback) journal.
    QStringList columns;
    // Calculated fields and ParentID are skipped. An AutoInc field becomes "<name> INTEGER PRIMARY
    // KEY AUTOINCREMENT", and every other column is declared without a type.
    for (const FieldDef& field : TDtmTavimolen::projectTableDefinition().fields)
        if (!field.calculated && field.name != "ParentID")
            columns << field.name +
                           (field.type == FieldType::AutoInc ? " INTEGER PRIMARY KEY AUTOINCREMENT" : "");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           ("CREATE TABLE ProjectTable (" + columns.join(", ") +
                            "); INSERT INTO ProjectTable (Caption, DispOrder) VALUES ('kept', 1);")
                               .toUtf8()
                               .constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept so that, after the failed start, any write to the file shows up as a
    // difference.
    const QByteArray before = file.readAll();
    file.close();

    TDtmTavimolen data;
    try {
        data.DataModuleCreate();
        // Reached only when DataModuleCreate did not throw.
        ADD_FAILURE() << "the missing column went unnoticed";
    } catch (const AppError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("テーブル ProjectTable を開けません: 列 ParentID がありません (%1)").arg(path));
    }
    EXPECT_FALSE(data.ProjectTable.isActive());
    data.DBDbTavimolen.disconnect();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "not converted to another journal, not written";
    // No -wal file may appear beside it, which would signal a switch of the journal mode.
    EXPECT_FALSE(QFile::exists(path + "-wal"));

    // A double-quoted name that is no column is an error, never the text of that name.
    data.DBDbTavimolen.attachTable(TDtmTavimolen::projectMasterTableDefinition());
    EXPECT_THROW(data.DBDbTavimolen.execute(
                     "SELECT \"NoSuchColumn\" FROM \"db_ProjectMasterTable\".\"ProjectMasterTable\""),
                 AppError);
}

TEST(StartupRobustness, ReadOnlyDataIsReportedAtStartAndLeftUntouched)
{
    struct Row
    {
        const char* name;
        QString (*lock)(const TempHome& home); // makes something read-only; returns the expected message
    };
    const Row rows[] = {
        {"task file read-only",
         [](const TempHome& home) {
             const QString path = home.dataDir() + "/ProjectTable.dat";
             // 0444 leaves the file readable by everyone and writable by no one.
             chmod(path.toUtf8().constData(), 0444);
             return QStringLiteral("データファイル %1 は読み取り専用のため、開けません。"
                                   "書き込みを許可してから、もう一度起動してください。")
                 .arg(path);
         }},
        {"data folder read-only",
         [](const TempHome& home) {
             // 0555 leaves the folder listable and enterable, but no file, journal or companion
             // can be created in it.
             chmod(home.dataDir().toUtf8().constData(), 0555);
             return QStringLiteral("データフォルダー %1 は読み取り専用のため、データを開けません。"
                                   "書き込みを許可してから、もう一度起動してください。")
                 .arg(home.dataDir());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempHome home;
        // This first start creates both table files with one project, so the captured bytes are
        // non-empty.
        EXPECT_EQ(startAndSaveProject(QStringLiteral("kept")), QString());
        QHash<QString, QByteArray> before;
        for (const QString& name : kTableFiles) {
            QFile file(home.dataDir() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            before.insert(name, file.readAll());
        }
        // The lock is applied only after the bytes are captured, so the comparison below is with
        // the files as the unlocked start left them.
        const QString expected = row.lock(home);
        // Root may write anything: the program then runs as an ordinary user.
        if (geteuid() == 0) {
            // Ownership goes to nobody so that, once the child drops root, the permission bits set
            // above decide access.
            ASSERT_EQ(system(("chown -R nobody " + home.path()).toUtf8().constData()), 0);
        }

        Child child([] {
            // The group is changed before the user, since a process that has already given up root
            // can no longer change its group.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return QStringLiteral("could not become an ordinary user");
            TDtmTavimolen data;
            try {
                data.DataModuleCreate();
            } catch (const AppError& error) {
                // Even with the correct message, an open table fails the case.
                if (data.ProjectMasterTable.isActive() || data.ProjectTable.isActive())
                    return QStringLiteral("a table is open");
                return error.message();
            }
            return QStringLiteral("opened silently");
        });
        EXPECT_EQ(child.wait().report, expected);

        // The folder gets its write permission back before the home is destroyed at the end of the
        // iteration.
        chmod(home.dataDir().toUtf8().constData(), 0755);
        for (const QString& name : kTableFiles) {
            QFile file(home.dataDir() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before.value(name)) << name.toStdString();
            // Neither companion file may exist, so the refused start must not have created any.
            EXPECT_FALSE(QFile::exists(file.fileName() + "-wal"));
            EXPECT_FALSE(QFile::exists(file.fileName() + "-shm"));
        }
    }
}

} // namespace
