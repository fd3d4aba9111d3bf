#pragma once

#include "data/mainwindowhooks.h"
#include "db/database.h"
#include "db/datasource.h"
#include "db/query.h"
#include "db/table.h"
#include "db/undohistory.h"
#include "settings/workdays.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class FieldRef;
class Record;
class TaskStorage;

// The data module: the database, the project table and the task table that follows the
// current project, their data sources, the scheduler storage and the query for the largest
// display order, with the rules that run when their rows are read, saved and deleted.
class TDtmTavimolen : public QObject
{
    Q_OBJECT
public:
    TDtmTavimolen();
    ~TDtmTavimolen() override;

    // Creation handler: seeds the label entries, works out and creates the data directory,
    // creates missing tables and opens both. Messages for the expected failures are shown
    // here; any other error is thrown and ends the handler where it happened.
    void DataModuleCreate();

    static TableDef projectMasterTableDefinition();
    static TableDef projectTableDefinition();
    // $USERPROFILE (or $HOME when it is not set) + "/Documents/" + the executable's base name.
    static QString userDataDirectory();

    // The main window registers itself here; nullptr unregisters.
    void setMainWindowHooks(MainWindowHooks* hooks) { m_mainWindow = hooks; }
    MainWindowHooks* mainWindow() const { return m_mainWindow; }

    Database DBDbTavimolen;
    Table ProjectMasterTable;
    Table ProjectTable;
    DataSource DsrProjectMasterTable;
    DataSource DsrProjectTable;
    Query GetMaxDispOrder;
    QString gUserDBDir;
    // The scheduler storage over DsrProjectTable.
    std::unique_ptr<TaskStorage> cxSchedulerDBStorage1;
    // Every change the run makes to the files, for the Edit menu's undo and redo.
    UndoHistory undoHistory;

    // Project rules.
    QString ProjectMasterTableProjectStatusGetText(const Record& record) const;
    void ProjectMasterTableProjectStatusSetText(FieldRef field, const QString& text) const;
    // The start month is any whole number; a refusal names the form users mean to type.
    void ProjectMasterTableStartYearMonthSetText(FieldRef field, const QString& text) const;
    void ProjectMasterTableBeforeInsert(Table& dataSet);
    void ProjectMasterTableBeforeDelete(Table& dataSet);
    void ProjectMasterTableAfterScroll(Table& dataSet);

    // Task rules.
    // A task belongs to a saved project: with none current, adding one is refused.
    void ProjectTableBeforeInsert(Table& dataSet);
    // Completion is a percentage: text outside 0..100 is refused and the field keeps its value.
    void ProjectTableTaskCompleteFieldSetText(FieldRef field, const QString& text) const;
    // A date the field cannot read is refused with the form it takes.
    void ProjectTableStartSetText(FieldRef field, const QString& text) const;
    void ProjectTableFinishSetText(FieldRef field, const QString& text) const;
    void ProjectTableBeforePost(Table& dataSet);
    // Whether the project's row is in the files (another copy may have deleted it).
    bool projectInFiles(qint32 parentId);
    void ProjectTableCalcFields(Table& dataSet, Record& record);

    // Reads the tables again when another copy of the program changed the files, keeping the
    // current project and task by key and any open edit. Runs when the program is activated
    // and before the table commands act.
    void followOtherCopies();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The work days a day count uses: read once for a pass over many rows, afresh otherwise.
    WorkDays workDaysForDayCount();

    MainWindowHooks* m_mainWindow = nullptr;
    bool m_inCalcPass = false;
    std::optional<WorkDays> m_passWorkDays;
    std::optional<WorkDays> m_countedWorkDays; // those of the last pass that counted work days
    // The project the project-change rule last ran for: it runs again only when the current
    // project's key changes.
    QVariant m_shownProjectKey;
    bool m_shownProjectKeySet = false;
};

// The one data module of the running program; set before its creation handler runs.
extern TDtmTavimolen* DtmTavimolen;
