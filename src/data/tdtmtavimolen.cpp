#include "data/tdtmtavimolen.h"

#include "base/apperror.h"
#include "base/executablename.h"
#include "base/guard.h"
#include "base/numerictext.h"
#include "base/prompter.h"
#include "data/daycount.h"
#include "data/taskstorage.h"
#include "data/undostepname.h"
#include "db/fieldref.h"
#include "db/fieldvalues.h"
#include "db/record.h"
#include "settings/blanktext.h"
#include "settings/labelentries.h"
#include "settings/workdays.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include <limits>

TDtmTavimolen* DtmTavimolen = nullptr;

namespace {

const QString kInProgress = QStringLiteral("進行中");
const QString kUndecided = QStringLiteral("未定");
const QString kComplete = QStringLiteral("完了");

FieldDef field(const char* name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    return f;
}

// Sets a field from the user's text; a text the field cannot read is refused with a message
// that says what to type instead of the field's own.
void setTextExplained(FieldRef field, const QString& text, const QString& explanation)
{
    try {
        field.setText(text);
    } catch (const AppError&) {
        throw AppError(explanation);
    }
}

QString dateExplanation(const QString& caption, const QString& example)
{
    return QStringLiteral("%1は %2 のように、年/月/日 の形で入力してください。"
                          "4/20 のように年を省くと今年の日付になります。")
        .arg(caption, example);
}

FieldDef calculatedField(const char* name, FieldType type)
{
    FieldDef f = field(name, type);
    f.calculated = true;
    return f;
}

} // namespace

TDtmTavimolen::TDtmTavimolen()
    : DBDbTavimolen(QStringLiteral("TavimolenDB")),
      ProjectMasterTable(DBDbTavimolen, projectMasterTableDefinition()),
      ProjectTable(DBDbTavimolen, projectTableDefinition()), DsrProjectMasterTable(ProjectMasterTable),
      DsrProjectTable(ProjectTable), GetMaxDispOrder(DBDbTavimolen), undoHistory(DBDbTavimolen)
{
    undoHistory.setNamer([this](const ChangeSet& changes, const QString& label, bool counted) {
        return undoStepName(DBDbTavimolen, changes, label, counted);
    });
    cxSchedulerDBStorage1 = std::make_unique<TaskStorage>(DsrProjectTable);
    cxSchedulerDBStorage1->setUndoHistory(&undoHistory);
    // Deleting a project deletes all its tasks in the files, those another copy added too:
    // no task is ever left without its project.
    ProjectTable.setMaster(&ProjectMasterTable, QStringLiteral("ParentID"), QStringLiteral("ParentID"), true);

    ProjectMasterTable.setTextHooks(
        QStringLiteral("ProjectStatus"),
        [this](const Record& record) { return ProjectMasterTableProjectStatusGetText(record); },
        [this](FieldRef f, const QString& text) { ProjectMasterTableProjectStatusSetText(f, text); });
    ProjectMasterTable.setTextHooks(
        QStringLiteral("StartYearMonth"), {},
        [this](FieldRef f, const QString& text) { ProjectMasterTableStartYearMonthSetText(f, text); });
    ProjectMasterTable.beforeInsert = [this](Table& t) { ProjectMasterTableBeforeInsert(t); };
    ProjectMasterTable.beforeDelete = [this](Table& t) { ProjectMasterTableBeforeDelete(t); };
    ProjectMasterTable.afterScroll = [this](Table& t) { ProjectMasterTableAfterScroll(t); };
    ProjectTable.beforeInsert = [this](Table& t) { ProjectTableBeforeInsert(t); };
    ProjectTable.setTextHooks(
        QStringLiteral("TaskCompleteField"), {},
        [this](FieldRef f, const QString& text) { ProjectTableTaskCompleteFieldSetText(f, text); });
    ProjectTable.setTextHooks(QStringLiteral("Start"), {},
                              [this](FieldRef f, const QString& text) { ProjectTableStartSetText(f, text); });
    ProjectTable.setTextHooks(QStringLiteral("Finish"), {}, [this](FieldRef f, const QString& text) {
        ProjectTableFinishSetText(f, text);
    });
    ProjectTable.beforePost = [this](Table& t) { ProjectTableBeforePost(t); };
    ProjectTable.onCalcFields = [this](Table& t, Record& r) { ProjectTableCalcFields(t, r); };
    ProjectTable.beforeCalcPass = [this](Table&) {
        m_inCalcPass = true;
        m_passWorkDays.reset();
    };
    ProjectTable.afterCalcPass = [this](Table&) {
        m_inCalcPass = false;
        if (m_passWorkDays)
            m_countedWorkDays = m_passWorkDays;
        m_passWorkDays.reset();
    };

    GetMaxDispOrder.sql() =
        QStringList{QStringLiteral("SELECT "), QStringLiteral("  max(ProjectTable.DispOrder) AS MaxID"),
                    QStringLiteral("FROM"),    QStringLiteral("  ProjectTable"),
                    QStringLiteral("WHERE"),   QStringLiteral("  ProjectTable.ParentID = :vParentID")};
    GetMaxDispOrder.setParameter(QStringLiteral("vParentID"), 1);

    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TDtmTavimolen::~TDtmTavimolen()
{
    if (DtmTavimolen == this)
        DtmTavimolen = nullptr;
}

TableDef TDtmTavimolen::projectMasterTableDefinition()
{
    TableDef def;
    def.name = QStringLiteral("ProjectMasterTable");
    FieldDef key = field("ParentID", FieldType::AutoInc);
    key.required = true;
    def.fields = {key, field("ProjectName", FieldType::Text, 255),
                  field("StartYearMonth", FieldType::Integer), field("ProjectStatus", FieldType::Integer),
                  field("ProjectUnit", FieldType::Text, 2)};
    def.indexes = {{QStringLiteral("ProjectMasterTableDBISA1"), {QStringLiteral("ParentID")}, true, true},
                   {QStringLiteral("StatusInd"), {QStringLiteral("ProjectStatus")}, false, false}};
    def.presentationOrder = {QStringLiteral("ProjectStatus"), QStringLiteral("ParentID")};
    return def;
}

TableDef TDtmTavimolen::projectTableDefinition()
{
    TableDef def;
    def.name = QStringLiteral("ProjectTable");
    def.fields = {field("ID", FieldType::AutoInc),
                  field("ParentID", FieldType::Integer),
                  field("Type", FieldType::Integer),
                  field("Start", FieldType::DateTime),
                  field("Finish", FieldType::DateTime),
                  field("Options", FieldType::Integer),
                  field("Caption", FieldType::Text, 255),
                  field("RecurrenceIndex", FieldType::Integer),
                  field("RecurrenceInfo", FieldType::Blob),
                  field("ResourceID", FieldType::Integer),
                  field("Location", FieldType::Text, 255),
                  field("Message", FieldType::Text, 255),
                  field("ReminderDate", FieldType::DateTime),
                  field("ReminderMinutesBeforeStart", FieldType::Integer),
                  field("State", FieldType::Integer),
                  field("LabelColor", FieldType::Integer),
                  field("ActualStart", FieldType::Integer),
                  field("ActualFinish", FieldType::Integer),
                  field("SyncIDField", FieldType::Text, 255),
                  field("ReminderResourcesData", FieldType::Blob),
                  field("TaskCompleteField", FieldType::Integer),
                  field("TaskIndexField", FieldType::Integer),
                  field("TaskLinksField", FieldType::Blob),
                  field("TaskStatusField", FieldType::Integer),
                  field("GroupID", FieldType::Integer),
                  field("DispOrder", FieldType::Integer),
                  calculatedField("CalcNissuu", FieldType::Integer),
                  calculatedField("CalcFinish", FieldType::Date)};
    def.indexes = {{QStringLiteral("ProjectTableDBISA1"),
                    {QStringLiteral("ParentID"), QStringLiteral("DispOrder")},
                    true,
                    true}};
    def.presentationOrder = {QStringLiteral("DispOrder"), QStringLiteral("ID")};
    return def;
}

QString TDtmTavimolen::userDataDirectory()
{
    const QString base = qEnvironmentVariableIsSet("USERPROFILE") ? qEnvironmentVariable("USERPROFILE")
                                                                  : qEnvironmentVariable("HOME");
    return base + QStringLiteral("/Documents/") + executableBaseName();
}

void TDtmTavimolen::DataModuleCreate()
{
    seedLabelEntries();
    DBDbTavimolen.disconnect();

    gUserDBDir = userDataDirectory();
    if (!QFileInfo(gUserDBDir).isDir() && !QDir().mkpath(gUserDBDir)) {
        Prompter::instance().showWarning(QStringLiteral("ディレクトリーを作成できませんでした。"));
        return;
    }
    DBDbTavimolen.setDirectory(gUserDBDir);

    if (!ProjectMasterTable.exists()) {
        try {
            ProjectMasterTable.createTable();
        } catch (const AppError&) {
            Prompter::instance().showMessage(
                QStringLiteral("ProjectMasterTableテーブルを作成できませんでした。"));
            return;
        }
    }
    if (!ProjectTable.exists()) {
        try {
            ProjectTable.createTable();
        } catch (const AppError&) {
            Prompter::instance().showMessage(QStringLiteral("ProjectTableテーブルを作成できませんでした。"));
            return;
        }
    }
    // Both files are checked before either table opens, so that a read-only file leaves
    // both tables closed rather than the projects editable without their tasks.
    DBDbTavimolen.requireWritable(ProjectMasterTable.tableName());
    DBDbTavimolen.requireWritable(ProjectTable.tableName());
    ProjectMasterTable.open();
    ProjectTable.open();
}

QString TDtmTavimolen::ProjectMasterTableProjectStatusGetText(const Record& record) const
{
    switch (record.asInteger(QStringLiteral("ProjectStatus"))) {
    case 0:
        return kInProgress;
    case 8:
        return kUndecided;
    case 9:
        return kComplete;
    default:
        return {};
    }
}

void TDtmTavimolen::ProjectMasterTableProjectStatusSetText(FieldRef field, const QString& text) const
{
    if (text == kInProgress)
        field.setAsInteger(0);
    else if (text == kUndecided)
        field.setAsInteger(8);
    else if (text == kComplete)
        field.setAsInteger(9);
}

void TDtmTavimolen::ProjectMasterTableStartYearMonthSetText(FieldRef field, const QString& text) const
{
    setTextExplained(field, text,
                     QStringLiteral("開始年月は 202701 のように、年と月を 6 桁の数字で入力してください。"));
}

void TDtmTavimolen::ProjectMasterTableBeforeInsert(Table&)
{
    if (m_mainWindow)
        m_mainWindow->focusProjectGrid();
}

void TDtmTavimolen::ProjectMasterTableBeforeDelete(Table&)
{
    // With the task table closed (its file damaged, locked or lacking a column) nobody can
    // tell whether the project has tasks: deleting it could leave them without a project.
    if (!ProjectTable.isActive())
        throw AppError(QStringLiteral("タスクのテーブルが開かれていないため、プロジェクトを削除できません。"
                                      "タスクのファイル (ProjectTable.dat) を使える状態にしてから、"
                                      "プログラムを起動し直してください。"));
    if (ProjectTable.isEmpty())
        return;
    if (!Prompter::instance().askYesNo(
            QStringLiteral("このプロジェクトに登録されている全タスクを削除してから\r\n"
                           "プロジェクトを削除します。\r\n実行してよろしいですか？")))
        throw SilentCancel();
    // The tasks go with the project, by one statement in the project's delete (the cascade of
    // the master-detail link), so the views redraw once.
}

void TDtmTavimolen::ProjectMasterTableAfterScroll(Table& dataSet)
{
    if (!m_mainWindow)
        return;
    // Only a change of the current project counts: a refresh, a move that stays on the row
    // or a save that finds the row again must not bring the chart back to this week.
    const QVariant key = dataSet.fieldByName(QStringLiteral("ParentID")).value();
    if (m_shownProjectKeySet && FieldValues::same(key, m_shownProjectKey))
        return;
    m_shownProjectKey = key;
    m_shownProjectKeySet = true;
    const QString unit = dataSet.fieldByName(QStringLiteral("ProjectUnit")).asString();
    if (unit == QStringLiteral("週"))
        m_mainWindow->setProjectScale(ProjectScale::WeekOverDay);
    else if (unit == QStringLiteral("月"))
        m_mainWindow->setProjectScale(ProjectScale::YearOverMonth);

    const QDate day = QDate::currentDate().addDays(-2);
    m_mainWindow->selectDays(day, day, false);

    const QString name = dataSet.fieldByName(QStringLiteral("ProjectName")).asString();
    m_mainWindow->setTitle(isBlank(name) ? QStringLiteral("Tavimolen")
                                         : QStringLiteral("Tavimolen - ") + name);
}

void TDtmTavimolen::ProjectTableBeforeInsert(Table&)
{
    // A project typed but not yet saved is saved by the insert, so it counts here; a new
    // project row left untouched is dropped by it, and the task would land in the project
    // before it.
    const bool noProject = ProjectMasterTable.state() == DataSetState::Insert
                               ? !ProjectMasterTable.isModified()
                               : ProjectMasterTable.isEmpty() ||
                                     ProjectMasterTable.fieldByName(QStringLiteral("ParentID")).isNull();
    if (noProject)
        throw AppError(QStringLiteral("プロジェクトが登録されていないため、タスクを追加できません。"
                                      "先にプロジェクトを登録してください。"));
}

void TDtmTavimolen::ProjectTableTaskCompleteFieldSetText(FieldRef field, const QString& text) const
{
    const QString trimmed = normalizedNumericText(text).trimmed();
    bool ok = true;
    const int value = trimmed.toInt(&ok);
    if (!trimmed.isEmpty() && (!ok || value < 0 || value > 100))
        throw AppError(QStringLiteral("達成度には 0 から 100 までの整数を入力してください。"));
    field.setText(trimmed);
}

void TDtmTavimolen::ProjectTableStartSetText(FieldRef field, const QString& text) const
{
    setTextExplained(field, text, dateExplanation(QStringLiteral("開始日"), QStringLiteral("2027/04/20")));
}

void TDtmTavimolen::ProjectTableFinishSetText(FieldRef field, const QString& text) const
{
    setTextExplained(field, text,
                     dateExplanation(QStringLiteral("終了日翌日"), QStringLiteral("2027/04/21")));
}

void TDtmTavimolen::ProjectTableBeforePost(Table& dataSet)
{
    FieldRef parent = dataSet.fieldByName(QStringLiteral("ParentID"));
    if (parent.isNull())
        parent.setAsInteger(ProjectMasterTable.fieldByName(QStringLiteral("ParentID")).asInteger());
    // Another copy may have deleted the project while this new task was typed: stored, the
    // task would belong to no project and never be shown again.
    if (dataSet.state() == DataSetState::Insert && !projectInFiles(parent.asInteger())) {
        dataSet.cancel();
        DBDbTavimolen.followOtherConnections();
        throw AppError(QStringLiteral("このプロジェクトは、別に起動している Tavimolen で削除されたため、"
                                      "タスクを保存できませんでした。ファイルの最新の内容を表示します。"));
    }
    FieldRef order = dataSet.fieldByName(QStringLiteral("DispOrder"));
    if (order.isNull()) {
        const qint64 next = dataSet.lastAutoIncValue() + 1;
        if (next > std::numeric_limits<qint32>::max())
            throw AppError(QStringLiteral("表示順の番号が上限に達したため、タスクを保存できません。"));
        order.setAsInteger(qint32(next));
    }
}

bool TDtmTavimolen::projectInFiles(qint32 parentId)
{
    Query query(DBDbTavimolen);
    query.sql() = {
        QStringLiteral("SELECT count(*) AS Found FROM ProjectMasterTable WHERE ParentID = :vParentID")};
    query.setParameter(QStringLiteral("vParentID"), parentId);
    query.open();
    return query.integerValue(QStringLiteral("Found")) > 0;
}

void TDtmTavimolen::followOtherCopies()
{
    // An open edit stays as it is; the next command saves it and reads the files then.
    if (ProjectMasterTable.isEditing() || ProjectTable.isEditing() || !DBDbTavimolen.isConnected())
        return;
    // Each table reads its rows once; the task table is not reloaded again for the project.
    DBDbTavimolen.followOtherConnections();
}

bool TDtmTavimolen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationStateChange && watched == QCoreApplication::instance() &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive)
        runGuarded([this] { followOtherCopies(); });
    return QObject::eventFilter(watched, event);
}

WorkDays TDtmTavimolen::workDaysForDayCount()
{
    // A pass over all the rows reads the work days from the settings once (a file written a
    // moment ago is not read again for every row), so a change shows at the next pass; every
    // change of the work days is followed by one. A single row is counted with the days of
    // the last pass, so that it never counts differently from the rows beside it.
    if (!m_inCalcPass)
        return m_countedWorkDays ? *m_countedWorkDays : WorkDays::forDayCount();
    if (!m_passWorkDays)
        m_passWorkDays = WorkDays::forDayCount();
    return *m_passWorkDays;
}

void TDtmTavimolen::ProjectTableCalcFields(Table&, Record& record)
{
    // Field positions are fixed by the table's definition; looked up once, since this runs
    // for every task row read.
    static const TableDef def = projectTableDefinition();
    static const int start = def.indexOf(QStringLiteral("Start"));
    static const int finish = def.indexOf(QStringLiteral("Finish"));
    static const int dayCount = def.indexOf(QStringLiteral("CalcNissuu"));
    static const int lastDay = def.indexOf(QStringLiteral("CalcFinish"));

    if (!record.isNull(start) && !record.isNull(finish) && m_mainWindow) {
        if (m_mainWindow->onlyWorkDaysShown()) {
            const WorkDays workDays = workDaysForDayCount();
            record.setValue(dayCount,
                            taskDayCount(record.asDateTime(start), record.asDateTime(finish), &workDays));
        } else {
            record.setValue(dayCount,
                            taskDayCount(record.asDateTime(start), record.asDateTime(finish), nullptr));
        }
    }
    if (!record.isNull(finish))
        record.setValue(lastDay, lastDayOf(record.asDateTime(finish)));
}
