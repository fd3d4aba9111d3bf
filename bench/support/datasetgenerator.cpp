/*
 * Builds the benchmarks' shared data set by appending projects and their tasks through the data
 * module inside one transaction, sized by an environment switch. It also points the process's home
 * at a temporary folder, and generateLargeDataSet expects that home to be set and empty first.
 */
#include "support/datasetgenerator.h"

#include "data/tdtmtavimolen.h"
#include "db/database.h"
#include "db/fieldref.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Appends and posts count rows to ProjectTable, with seed shifting dates and names so that each
// project's tasks differ. For example, i=5 and seed=2 start at base plus (15+2)%700=17 days and
// finish 1+(7%20)=8 days after that.
void addTasks(TDtmTavimolen& dm, int count, int seed)
{
    Table& tasks = dm.ProjectTable;
    const DateTime base = DateTime::fromDate(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        tasks.append();
        const DateTime start = base.addDays((i * 3 + seed) % 700);
        tasks.fieldByName(QStringLiteral("Start")).setAsDateTime(start);
        tasks.fieldByName(QStringLiteral("Finish")).setAsDateTime(start.addDays(1 + (i + seed) % 20));
        tasks.fieldByName(QStringLiteral("Caption"))
            .setAsString(QStringLiteral("タスク %1-%2").arg(seed).arg(i));
        tasks.fieldByName(QStringLiteral("Location")).setAsString(QStringLiteral("会議室 %1").arg(i % 7));
        tasks.fieldByName(QStringLiteral("Message")).setAsString(QStringLiteral("備考 %1").arg(i));
        // Cycles 0, 25, 50, 75, 100 and then wraps back to 0 at i=5.
        tasks.fieldByName(QStringLiteral("TaskCompleteField")).setAsInteger((i * 25) % 125);
        tasks.fieldByName(QStringLiteral("Options")).setAsInteger(2);
        // Rows whose index is a multiple of 3 get the second value; the rest get the first.
        tasks.fieldByName(QStringLiteral("LabelColor")).setAsInteger(i % 3 ? 0x20000000 : 0x0000FFFF);
        tasks.post();
    }
}

} // namespace

bool isSmokeRun()
{
    // Any non-empty value counts, whatever it says.
    return !qEnvironmentVariableIsEmpty("TAVIMOLEN_BENCH_SMOKE");
}

const DataSetSize& dataSetSize()
{
    // Chosen once per process, so a later change to the variable has no effect.
    static const DataSetSize size =
        isSmokeRun() ? DataSetSize{10, 100, 50} : DataSetSize{1000, 100000, 10000};
    return size;
}

QString useTemporaryHome()
{
    // Static, so the folder lasts until the process exits and every call returns the same path.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("USERPROFILE", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    return home.path();
}

QString generateLargeDataSet()
{
    TDtmTavimolen dm;
    dm.DataModuleCreate();
    TransactionScope transaction(dm.DBDbTavimolen);
    dm.ProjectTable.disableControls();
    const DataSetSize& size = dataSetSize();
    // Integer division drops the remainder. The full set gives (100000-10000)/999=90, so
    // 10000+999*90=99910 tasks in all; the smoke set gives (100-50)/9=5, so 95 in all.
    const int perProject = (size.tasks - size.largeProjectTasks) / (size.projects - 1);
    for (int p = 0; p < size.projects; ++p) {
        dm.ProjectMasterTable.append();
        dm.ProjectMasterTable.fieldByName(QStringLiteral("ProjectName"))
            .setAsString(p == 0 ? QStringLiteral("large") : QStringLiteral("プロジェクト %1").arg(p));
        // Status 0, against 8 for the others, is what puts the large project first in status
        // order.
        dm.ProjectMasterTable.fieldByName(QStringLiteral("ProjectStatus")).setAsInteger(p == 0 ? 0 : 8);
        dm.ProjectMasterTable.fieldByName(QStringLiteral("ProjectUnit")).setAsString(QStringLiteral("週"));
        dm.ProjectMasterTable.post();
        addTasks(dm, p == 0 ? size.largeProjectTasks : perProject, p);
    }
    dm.ProjectTable.enableControls();
    return dm.gUserDBDir;
}

int largeProjectId()
{
    // Holds only while the large project stays the first one generateLargeDataSet posts.
    return 1;
}
