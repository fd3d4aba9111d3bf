#include "ops/taskdisplayorder.h"

#include "base/apperror.h"
#include "data/tdtmtavimolen.h"
#include "db/fieldref.h"

#include <QScopeGuard>
#include <QString>

#include <limits>

namespace {

const QString kId = QStringLiteral("ID");
const QString kDispOrder = QStringLiteral("DispOrder");

// Added to the project's largest number to park the moving task above every other task.
const int kParkingOffset = 9999;

} // namespace

TaskDisplayOrder::TaskDisplayOrder(TDtmTavimolen& dataModule) : m_data(dataModule) {}

void TaskDisplayOrder::move(MoveDirection direction)
{
    Table& tasks = m_data.ProjectTable;
    // A pending edit of the grid is saved first, so that the position tested below is the
    // place of a stored task.
    tasks.checkBrowseMode();
    // What another copy saved meanwhile is read first, so that the neighbour is the task the
    // files hold next to this one.
    m_data.followOtherCopies();
    const bool up = direction == MoveDirection::Up;
    if (up ? (tasks.isEmpty() || tasks.recNo() == 1) : tasks.recNo() == tasks.recordCount())
        return;

    tasks.disableControls();
    const auto resume = qScopeGuard([&tasks] { tasks.enableControls(); });
    const UndoHistory::Group step(m_data.undoHistory,
                                  up ? QStringLiteral("上へ移動") : QStringLiteral("下へ移動"));
    TransactionScope transaction(m_data.DBDbTavimolen);
    try {
        exchangeAndRenumber(up);
    } catch (...) {
        // A refused save leaves its row in editing with a number the user never chose;
        // abandon it, as the saves already made stay and the next move renumbers anyway.
        if (tasks.isEditing())
            tasks.cancel();
        throw;
    }
}

void TaskDisplayOrder::exchangeAndRenumber(bool up)
{
    Table& tasks = m_data.ProjectTable;
    const qint64 parking = qint64(maxDispOrder()) + kParkingOffset;
    if (parking > std::numeric_limits<qint32>::max())
        throw AppError(QStringLiteral("表示順の番号が上限に達したため、タスクを移動できません。"));

    if (up)
        tasks.prior();
    else
        tasks.next();
    const int neighbourId = tasks.fieldByName(kId).asInteger();
    if (up)
        tasks.next();
    else
        tasks.prior();
    const int movingId = tasks.fieldByName(kId).asInteger();
    const int movingOrder = tasks.fieldByName(kDispOrder).asInteger();

    // Park: the moving task leaves its number free and sorts last for the moment.
    tasks.edit();
    tasks.fieldByName(kDispOrder).setAsInteger(qint32(parking));
    tasks.post();

    // Each save may move a task in the order, so the two are found again by their keys.
    locateTask(neighbourId);
    tasks.edit();
    const int neighbourOrder = tasks.fieldByName(kDispOrder).asInteger();
    tasks.fieldByName(kDispOrder).setAsInteger(movingOrder);
    tasks.post();

    locateTask(movingId);
    tasks.edit();
    tasks.fieldByName(kDispOrder).setAsInteger(neighbourOrder);
    tasks.post();

    const Table::Bookmark moved = tasks.bookmark();

    // The tasks are visited in ascending order of distinct numbers of at least 1, so the
    // i-th task holds a number not below i and writing i collides with nothing.
    int number = 1;
    tasks.first();
    while (!tasks.eof()) {
        tasks.edit();
        tasks.fieldByName(kDispOrder).setAsInteger(number);
        tasks.post();
        tasks.next();
        ++number;
    }

    tasks.gotoBookmark(moved);
}

int TaskDisplayOrder::maxDispOrder()
{
    Query& query = m_data.GetMaxDispOrder;
    query.close();
    query.sql().clear();
    query.sql() << QStringLiteral("SELECT max(ProjectTable.DispOrder) AS MaxID ")
                << QStringLiteral("FROM ProjectTable ")
                << QStringLiteral("WHERE ProjectTable.ParentID = :vParentID");
    query.setParameter(QStringLiteral("vParentID"),
                       m_data.ProjectMasterTable.fieldByName(QStringLiteral("ParentID")).asInteger());
    query.open();
    return query.integerValue(QStringLiteral("MaxID"));
}

void TaskDisplayOrder::locateTask(int id)
{
    if (!m_data.ProjectTable.locate(kId, id))
        throw AppError(QStringLiteral("タスク (ID %1) が見つかりません").arg(id));
}
