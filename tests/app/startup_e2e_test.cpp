#include "settings/settingsstore.h"
#include "support/fileaccesscounter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <csignal>

#include <gtest/gtest.h>

namespace {

QStringList columnsOf(const QString& path, const QString& table)
{
    QStringList columns;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8(), -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return columns;
}

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A new user's environment with the given home, on the offscreen platform.
QProcessEnvironment environmentFor(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.remove("USERPROFILE");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// The real program, started as a new user would, in an empty home; closed by SIGTERM. The
// start and the close each write the settings file once: the ten labels together, the
// window's state together.
TEST(StartupEndToEnd, FirstStartCreatesDataAndLabelsAndCloseRequestSavesSettings)
{
    QTemporaryDir home;
    const QString ini = home.path() + "/.config/Holvik/Tavimolen/Tavimolen.ini";
    // An empty settings folder is still a new user; it lets the writes be watched.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    FileAccessCounter settingsAccess(ini);
    QProcess program;
    program.setProcessEnvironment(environmentFor(home.path()));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TAVIMOLEN_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString dataDir = home.path() + "/Documents/Tavimolen";
    ASSERT_TRUE(waitFor([&] { return QFile::exists(dataDir + "/ProjectTable.dat"); }, 30000));
    // Give the window time to open before asking it to close.
    QThread::msleep(2500);
    EXPECT_EQ(settingsAccess.writes(), 1) << "the start wrote the settings file once";

    EXPECT_EQ(columnsOf(dataDir + "/ProjectMasterTable.dat", "ProjectMasterTable"),
              (QStringList{"ParentID", "ProjectName", "StartYearMonth", "ProjectStatus", "ProjectUnit"}));
    const QStringList taskColumns = columnsOf(dataDir + "/ProjectTable.dat", "ProjectTable");
    EXPECT_EQ(taskColumns.size(), 26);
    EXPECT_EQ(taskColumns.value(25), "DispOrder");

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(settingsAccess.writes(), 2) << "the close wrote the settings file once";

    const SettingsStore settings(ini);
    EXPECT_EQ(settings.ReadString("Labels", "Label1", ""), QStringLiteral("clWhite,なし"));
    EXPECT_EQ(settings.ReadString("Labels", "Label5", ""), QStringLiteral("clSilver,要準備"));
    EXPECT_EQ(settings.ReadString("Labels", "Label10", ""), QStringLiteral("clWhite,"));
    EXPECT_EQ(settings.ReadString("Options", "Progress", ""), "0") << "the close wrote the options";
    // The offscreen screen is smaller than the window, so the placement is the work-area
    // reset raised to the minimum size; what matters here is that the close wrote it.
    EXPECT_GE(settings.ReadInteger("Position", "Height", 0), 700);
    EXPECT_GE(settings.ReadInteger("Position", "Width", 0), 1024);
    EXPECT_EQ(settings.ReadString("PanelSize", "PanelBottomLeftWidth", ""), "353");
    EXPECT_EQ(settings.ReadString("Form", "UnitWidth", ""), "35");

    // A later start reads the file once for each of its operations, not once for each value:
    // the label entries, everything the window restores, and (when it comes to the front
    // before it ends) the work days it follows. It writes nothing.
    const int readsBefore = settingsAccess.reads();
    QProcessEnvironment again = environmentFor(home.path());
    again.insert("TAVIMOLEN_EXIT_AFTER_FIRST_PAINT", "1");
    program.setProcessEnvironment(again);
    program.start(QStringLiteral(TAVIMOLEN_BINARY), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_LE(settingsAccess.reads() - readsBefore, 3);
    EXPECT_EQ(settingsAccess.writes(), 2);
}

// A link to the program under another name is a copy of its own: its settings and data
// are named after the link, not after the file the link points at.
TEST(StartupEndToEnd, ALinkUnderAnotherNameKeepsItsOwnSettingsAndData)
{
    QTemporaryDir home;
    const QString link = home.path() + "/bin/Planner";
    ASSERT_TRUE(QDir().mkpath(home.path() + "/bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral(TAVIMOLEN_BINARY), link));
    QProcess program;
    QProcessEnvironment env = environmentFor(home.path());
    env.insert("TAVIMOLEN_EXIT_AFTER_FIRST_PAINT", "1");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(link, {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_TRUE(QFile::exists(home.path() + "/Documents/Planner/ProjectTable.dat"));
    EXPECT_TRUE(QFile::exists(home.path() + "/.config/Holvik/Tavimolen/Planner.ini"));
    EXPECT_FALSE(QFile::exists(home.path() + "/Documents/Tavimolen"));
    EXPECT_FALSE(QFile::exists(home.path() + "/.config/Holvik/Tavimolen/Tavimolen.ini"));
}

} // namespace
