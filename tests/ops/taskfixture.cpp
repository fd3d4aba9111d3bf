/*
 * Builds a data module on the temporary home with the fixture's FakeMainWindow as its hooks, and
 * gives tests helpers over it. The helpers add projects and tasks through the module's own tables,
 * move the task cursor, and read values back either from the task table or straight from the
 * SQLite file through the module's connection. The hooks are set before DataModuleCreate runs and
 * cleared in the destructor while the module is still alive.
 */
#include "ops/taskfixture.h"

#include "db/fieldref.h"

#include <sqlite3.h>

TaskFixture::TaskFixture() : data(std::make_unique<TDtmTavimolen>())
{
    // Set before DataModuleCreate, so the module already has its window while it is being created.
    data->setMainWindowHooks(&window);
    data->DataModuleCreate();
}

TaskFixture::~TaskFixture()
{
    // Runs before any member is destroyed; data then goes first, ahead of window and home, in
    // reverse declaration order.
    data->setMainWindowHooks(nullptr);
}

QVariant TaskFixture::at(int year, int month, int day, int hour, int minute)
{
    return QVariant::fromValue(DateTime::fromDate(year, month, day, hour, minute));
}

int TaskFixture::addProject(const QString& unit)
{
    Table& projects = data->ProjectMasterTable;
    projects.append();
    projects.fieldByName(QStringLiteral("ProjectName")).setAsString(QStringLiteral("計画"));
    projects.fieldByName(QStringLiteral("ProjectUnit")).setAsString(unit);
    projects.post();
    // Read after post, so this is the key the saved row received.
    return projects.fieldByName(QStringLiteral("ParentID")).asInteger();
}

int TaskFixture::addTask(const QVariantMap& fields)
{
    tasks().append();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        tasks().fieldByName(it.key()).setValue(it.value());
    tasks().post();
    // The ID of the row that post leaves current.
    return currentTaskId();
}

void TaskFixture::selectTask(int id)
{
    // A failed ASSERT here ends only this helper; the calling test body keeps running with the
    // cursor wherever locate left it.
    ASSERT_TRUE(tasks().locate(QStringLiteral("ID"), id));
}

int TaskFixture::currentTaskId()
{
    return tasks().fieldByName(QStringLiteral("ID")).asInteger();
}

QList<int> TaskFixture::taskIds()
{
    QList<int> ids;
    for (int row = 0; row < tasks().rowCount(); ++row)
        ids << tasks().row(row).asInteger(QStringLiteral("ID"));
    return ids;
}

QList<int> TaskFixture::dispOrders()
{
    QList<int> orders;
    for (int row = 0; row < tasks().rowCount(); ++row)
        orders << tasks().row(row).asInteger(QStringLiteral("DispOrder"));
    return orders;
}

QVariant TaskFixture::stored(int id, const QString& field)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT \"%1\" FROM ProjectTable WHERE ID = ?1").arg(field).toUtf8();
    // EXPECT rather than ASSERT: on a bad field name the test is marked failed and statement stays
    // null, so no row is found and a null QVariant comes back.
    EXPECT_EQ(sqlite3_prepare_v2(data->DBDbTavimolen.connection(), sql.constData(), -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(statement, 1, id);
    QVariant value;
    // An unknown ID or a NULL column gives an invalid QVariant; integers come back as int, and
    // every other storage class comes back as its text.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            value = sqlite3_column_int(statement, 0);
            break;
        default:
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
    }
    sqlite3_finalize(statement);
    return value;
}
