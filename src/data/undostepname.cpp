/*
 * Builds the name the Edit menu shows for an undo step. A label given by the grouping operation
 * wins. Otherwise the rows are counted per table as added, removed or changed, and for changed
 * tasks the columns whose values differ between the before and after images are collected. The
 * name follows a fixed priority: project removed, project added, then task removed, added or
 * changed, then project changed.
 */
#include "data/undostepname.h"

#include "db/changeset.h"
#include "db/database.h"

#include <QSet>
#include <QStringList>

namespace {

const QString kProjects = QStringLiteral("ProjectMasterTable");
const QString kTasks = QStringLiteral("ProjectTable");

QString withCount(const QString& name, int rows)
{
    // One row gives the bare name; three rows give "name (3 件)".
    return rows > 1 ? QStringLiteral("%1 (%2 件)").arg(name).arg(rows) : name;
}

// What the changed task rows have in common, by the columns their writes touched.
QString taskChangeName(const QSet<QString>& columns)
{
    // The chart writes the whole day numbers of the dates with every save: they follow the
    // dates and name nothing of their own.
    QSet<QString> named = columns;
    named.remove(QStringLiteral("ActualStart"));
    named.remove(QStringLiteral("ActualFinish"));
    if (named.isEmpty())
        return QStringLiteral("タスクの変更");
    // Any non-empty subset of Start and Finish is a date change, so moving only the finish reads
    // the same as moving a whole task.
    if (QSet<QString>{QStringLiteral("Start"), QStringLiteral("Finish")}.contains(named))
        return QStringLiteral("日付の変更");
    if (named == QSet<QString>{QStringLiteral("Caption")})
        return QStringLiteral("タスク名の変更");
    if (named == QSet<QString>{QStringLiteral("TaskLinksField")})
        return QStringLiteral("リンクの変更");
    if (named == QSet<QString>{QStringLiteral("LabelColor")})
        return QStringLiteral("ラベルの変更");
    if (named == QSet<QString>{QStringLiteral("DispOrder")})
        return QStringLiteral("表示順の変更");
    return QStringLiteral("タスクの変更");
}

} // namespace

QString undoStepName(const Database& database, const ChangeSet& changes, const QString& label, bool counted)
{
    if (!label.isEmpty())
        return counted ? withCount(label, changes.rowCount()) : label;

    int projectsAdded = 0, projectsRemoved = 0, projectsChanged = 0;
    int tasksAdded = 0, tasksRemoved = 0, tasksChanged = 0;
    QSet<QString> taskColumns;
    const QStringList columns = database.storedColumns(kTasks);
    for (const RowChange& change : changes.changes()) {
        const bool project = change.table == kProjects;
        // A row with no before image was added, and one with no after image was removed.
        if (!change.before)
            ++(project ? projectsAdded : tasksAdded);
        else if (!change.after)
            ++(project ? projectsRemoved : tasksRemoved);
        else if (project)
            ++projectsChanged;
        else {
            ++tasksChanged;
            // Columns are compared by position, only as far as the shorter image and the stored
            // column list reach.
            for (int i = 0; i < change.before->size() && i < change.after->size() && i < columns.size(); ++i)
                if (!((*change.before)[i] == (*change.after)[i]))
                    taskColumns.insert(columns[i]);
        }
    }
    // Project results come first, so a step that removed a project together with its tasks is
    // named by the project, without a count.
    if (projectsRemoved > 0)
        return QStringLiteral("プロジェクトの削除");
    if (projectsAdded > 0)
        return QStringLiteral("プロジェクトの追加");
    if (tasksRemoved > 0)
        return withCount(QStringLiteral("タスクの削除"), tasksRemoved);
    if (tasksAdded > 0)
        return withCount(QStringLiteral("タスクの追加"), tasksAdded);
    if (tasksChanged > 0)
        return withCount(taskChangeName(taskColumns), tasksChanged);
    if (projectsChanged > 0)
        return QStringLiteral("プロジェクトの変更");
    return QStringLiteral("変更");
}
