/*
 * Sets up a real data module for the data tests and gives them short ways to add rows. The
 * constructor publishes the module through the global DtmTavimolen before running
 * DataModuleCreate, and the destructor reverses that. addProject and addTask each append, fill and
 * post one row, and taskCaptions reads the task table back in row order.
 */
#include "data/datamodulefixture.h"

#include "db/fieldref.h"

DataModuleFixture::DataModuleFixture()
{
    m_module = std::make_unique<TDtmTavimolen>();
    // The global is assigned before DataModuleCreate runs, so it already points at this module
    // while creation is under way.
    DtmTavimolen = m_module.get();
    m_module->DataModuleCreate();
}

DataModuleFixture::~DataModuleFixture()
{
    m_module.reset();
    DtmTavimolen = nullptr;
}

void DataModuleFixture::addProject(const QString& name, const QVariant& status, const QString& unit)
{
    projects().append();
    projects().fieldByName(QStringLiteral("ProjectName")).setAsString(name);
    projects().fieldByName(QStringLiteral("ProjectStatus")).setValue(status);
    projects().fieldByName(QStringLiteral("ProjectUnit")).setAsString(unit);
    projects().post();
}

void DataModuleFixture::addTask(const QString& caption, const QString& start, const QString& finish)
{
    tasks().append();
    tasks().fieldByName(QStringLiteral("Caption")).setAsString(caption);
    // Only the date part is rewritten: "2027-01-01 00:00" becomes "2027/01/01" plus " 00:00", so
    // the colon and the time are left as typed.
    if (!start.isEmpty())
        tasks()
            .fieldByName(QStringLiteral("Start"))
            .setText(start.left(10).replace('-', '/') + start.mid(10));
    if (!finish.isEmpty())
        tasks()
            .fieldByName(QStringLiteral("Finish"))
            .setText(finish.left(10).replace('-', '/') + finish.mid(10));
    tasks().post();
}

QStringList DataModuleFixture::taskCaptions()
{
    QStringList captions;
    for (int i = 0; i < tasks().rowCount(); ++i)
        captions << tasks().row(i).asString(QStringLiteral("Caption"));
    return captions;
}
