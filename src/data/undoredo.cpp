/*
 * Takes one step of the data module's undo history back or forward and then shows where it
 * happened. Both undo and redo first save any open edit, then ask the history to write the step;
 * the history returns the step's change set, or nothing, in which case nothing else happens.
 * showRows then scans that set for a task and project to make current, reads the project table
 * again with both tables' views suspended, and locates them. On the undo side the rows are read
 * from their before images, on the redo side from their after images.
 */
#include "data/undoredo.h"

#include "base/apperror.h"
#include "base/datetime.h"
#include "data/tdtmtavimolen.h"

#include <QScopeGuard>

#include <optional>

namespace {

const QString kProjects = QStringLiteral("ProjectMasterTable");
const QString kTasks = QStringLiteral("ProjectTable");

// A start date is read only from a value stored as ISO text; any other kind, or text that fails to
// parse, gives no date, so the chart simply stays where it is.
std::optional<DateTime> storedDate(const StoredValue& value)
{
    if (value.kind != StoredValue::Kind::Text)
        return std::nullopt;
    try {
        return DateTime::fromIsoText(QString::fromUtf8(value.bytes));
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace

UndoRedo::UndoRedo(TDtmTavimolen& dataModule) : m_data(dataModule) {}

void UndoRedo::undo()
{
    finishEdits();
    if (const ChangeSet* changes = m_data.undoHistory.undo())
        showRows(*changes, ChangeSet::Side::Before);
}

void UndoRedo::redo()
{
    finishEdits();
    if (const ChangeSet* changes = m_data.undoHistory.redo())
        showRows(*changes, ChangeSet::Side::After);
}

void UndoRedo::finishEdits()
{
    // The details first: saving the project could otherwise drop a task typed into it.
    for (Table* table : {&m_data.ProjectTable, &m_data.ProjectMasterTable})
        if (table->isActive())
            table->checkBrowseMode();
}

void UndoRedo::showRows(const ChangeSet& changes, ChangeSet::Side side)
{
    // Row images hold values in the file's stored column order, so positions come from the stored
    // columns; a missing column gives -1 and the bounds checks below skip it.
    const QStringList taskColumns = m_data.DBDbTavimolen.storedColumns(kTasks);
    const int parentColumn = taskColumns.indexOf(QStringLiteral("ParentID"));
    const int startColumn = taskColumns.indexOf(QStringLiteral("Start"));
    std::optional<qint64> project, task;
    std::optional<DateTime> start;
    for (const RowChange& change : changes.changes()) {
        const bool before = side == ChangeSet::Side::Before;
        const std::optional<RowImage>& shown = before ? change.before : change.after;
        const std::optional<RowImage>& other = before ? change.after : change.before;
        // A row that is gone on this side still names the project it was in.
        const RowImage* image = shown ? &*shown : (other ? &*other : nullptr);
        if (!image)
            continue;
        // The first task still present on this side becomes current. Its project is taken from any
        // task image until a shown one sets it. For example, a removed task seen first sets the
        // project from its other image, and a shown task later replaces it.
        if (change.table == kTasks && !task) {
            if (shown) {
                task = change.key;
                if (startColumn >= 0 && startColumn < image->size())
                    start = storedDate((*image)[startColumn]);
            }
            if (parentColumn >= 0 && parentColumn < image->size() && (shown || !project))
                project = (*image)[parentColumn].integer;
        } else if (change.table == kProjects && !project && shown) {
            project = change.key;
        }
    }

    Table& projects = m_data.ProjectMasterTable;
    Table& tasks = m_data.ProjectTable;
    if (!projects.isActive() || !tasks.isActive())
        return;
    // The views redraw once, when both tables stand where they will stay.
    projects.disableControls();
    tasks.disableControls();
    const auto resume = qScopeGuard([&] {
        tasks.enableControls();
        projects.enableControls();
    });
    // The refresh comes before the locates, so rows the step wrote back are found.
    projects.refresh();
    if (project)
        projects.locate(QStringLiteral("ParentID"), QVariant(int(*project)));
    // The chart moves only when the task was found again and its start date could be read.
    if (task && tasks.locate(QStringLiteral("ID"), QVariant(int(*task))) && start && m_data.mainWindow())
        m_data.mainWindow()->selectDays(start->date(), start->date(), false);
}
