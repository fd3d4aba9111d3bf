#include "ops/taskdateshifter.h"

#include "base/datetime.h"
#include "base/prompter.h"
#include "data/tdtmtavimolen.h"
#include "db/fieldref.h"

#include <QScopeGuard>
#include <QString>
#include <QVariant>

namespace {

QString confirmation(bool months, ShiftDirection direction)
{
    if (direction == ShiftDirection::Earlier)
        return months
                   ? QStringLiteral("指定された月数だけタスクを前に移動します。\r\n実行してよろしいですか？")
                   : QStringLiteral("指定された日数だけタスクを前に移動します。\r\n実行してよろしいですか？");
    return months
               ? QStringLiteral("指定された月数だけタスクを後ろに移動します。\r\n実行してよろしいですか？")
               : QStringLiteral("指定された日数だけタスクを後ろに移動します。\r\n実行してよろしいですか？");
}

} // namespace

TaskDateShifter::TaskDateShifter(TDtmTavimolen& dataModule) : m_data(dataModule) {}

void TaskDateShifter::shift(ShiftDirection direction, int amount, ShiftScope scope)
{
    Q_ASSERT(amount >= 1 && amount <= 3650);
    Table& tasks = m_data.ProjectTable;
    tasks.disableControls();
    const auto resume = qScopeGuard([&tasks] { tasks.enableControls(); });
    // A pending edit of the grid is saved first, so that the bookmark names a stored task.
    tasks.checkBrowseMode();
    // The walk goes over the tasks as the files hold them now, also those another copy added.
    m_data.followOtherCopies();
    const Table::Bookmark startTask = tasks.bookmark();
    const auto backToStart = [&] {
        // A save that failed leaves its row in editing; abandon it so that the return to the
        // starting task does not try the same save again.
        if (tasks.isEditing())
            tasks.cancel();
        if (!startTask.isNull())
            tasks.gotoBookmark(startTask);
    };

    try {
        const QString unit = m_data.ProjectMasterTable.fieldByName(QStringLiteral("ProjectUnit")).asString();
        const bool weeks = unit == QStringLiteral("週");
        if (weeks || unit == QStringLiteral("月")) {
            if (Prompter::instance().askYesNo(confirmation(!weeks, direction))) {
                // One undo step, named after the button, however many tasks move.
                const UndoHistory::Group step(m_data.undoHistory,
                                              direction == ShiftDirection::Earlier
                                                  ? QStringLiteral("日付を前へ")
                                                  : QStringLiteral("日付を後へ"),
                                              true);
                shiftTasks(weeks ? Mode::Days : Mode::Months,
                           direction == ShiftDirection::Earlier ? -amount : amount, scope);
            }
        }
    } catch (...) {
        backToStart();
        throw;
    }
    backToStart();
}

void TaskDateShifter::shiftTasks(Mode mode, int signedAmount, ShiftScope scope)
{
    Table& tasks = m_data.ProjectTable;
    if (tasks.isEmpty())
        return;
    TransactionScope transaction(m_data.DBDbTavimolen);
    if (scope == ShiftScope::CurrentOnly) {
        shiftCurrentTask(mode, signedAmount);
        return;
    }
    // Shifting leaves DispOrder alone, so each save keeps the task in its place in the walk.
    do {
        shiftCurrentTask(mode, signedAmount);
        tasks.next();
    } while (!tasks.eof());
}

void TaskDateShifter::shiftCurrentTask(Mode mode, int signedAmount)
{
    Table& tasks = m_data.ProjectTable;
    FieldRef start = tasks.fieldByName(QStringLiteral("Start"));
    FieldRef finish = tasks.fieldByName(QStringLiteral("Finish"));
    // Both values are worked out before the edit begins: a date out of range then stops the
    // walk with the task unchanged and not left in editing.
    const QVariant newStart =
        start.isNull() ? QVariant() : QVariant::fromValue(shifted(start.asDateTime(), mode, signedAmount));
    const QVariant newFinish =
        finish.isNull() ? QVariant() : QVariant::fromValue(shifted(finish.asDateTime(), mode, signedAmount));
    tasks.edit();
    start.setValue(newStart);
    finish.setValue(newFinish);
    tasks.post();
}

DateTime TaskDateShifter::shifted(const DateTime& value, Mode mode, int signedAmount)
{
    return mode == Mode::Days ? value.addDays(signedAmount) : value.addMonths(signedAmount);
}
