/*
 * Keeps an undo stack of the steps the change recorder reports and puts a step's rows back through
 * its change set. The recorder hands each finished step to record, which names it and pushes it;
 * undo and redo restore the rows first and move the stack only once that succeeded.
 */
#include "db/undohistory.h"

#include "db/changecommand.h"
#include "db/changeset.h"
#include "db/database.h"

#include <QScopeGuard>

UndoHistory::UndoHistory(Database& database, QObject* parent)
    : QObject(parent), m_database(database), m_recorder(database)
{
    m_stack.setUndoLimit(Limit);
    // Each step the recorder finishes becomes one command; a closed connection empties the stack.
    m_recorder.setStepHandler([this](ChangeSet changes, const QString& label, bool counted) {
        record(std::move(changes), label, counted);
    });
    m_recorder.setDisconnectHandler([this] { m_stack.clear(); });
}

UndoHistory::~UndoHistory() = default;

void UndoHistory::record(ChangeSet changes, const QString& label, bool counted)
{
    const QString text = m_namer ? m_namer(changes, label, counted) : label;
    // Pushing drops the steps undone before: they no longer follow from the files.
    m_stack.push(new ChangeCommand(std::move(changes), text));
}

const ChangeSet* UndoHistory::undo()
{
    if (!m_stack.canUndo())
        return nullptr;
    // The command below the stack's index is the last one done; for redo it is the one at the
    // index.
    return restore(m_stack.index() - 1, true);
}

const ChangeSet* UndoHistory::redo()
{
    if (!m_stack.canRedo())
        return nullptr;
    return restore(m_stack.index(), false);
}

const ChangeSet* UndoHistory::restore(int index, bool undo)
{
    const auto* command = static_cast<const ChangeCommand*>(m_stack.command(index));
    const QString refused =
        undo ? QStringLiteral("「%1」を元に戻せません。この操作で保存した行が、その後に変更されています "
                              "(Tavimolen の別のコピーによる変更か、履歴にない操作による変更です)。"
                              "データは変更されていません。")
                   .arg(command->text())
             : QStringLiteral("「%1」をやり直せません。元に戻した行が、その後に変更されています "
                              "(Tavimolen の別のコピーによる変更か、履歴にない操作による変更です)。"
                              "データは変更されていません。")
                   .arg(command->text());
    // Paused so the restore's own writes are not recorded as a new step; the guard resumes
    // recording even when restore throws, and a throw leaves the stack where it was.
    m_recorder.setPaused(true);
    const auto record = qScopeGuard([this] { m_recorder.setPaused(false); });
    command->changes().restore(m_database, undo ? ChangeSet::Side::Before : ChangeSet::Side::After, refused);
    if (undo)
        m_stack.undo();
    else
        m_stack.redo();
    return &command->changes();
}

UndoHistory::Group::Group(UndoHistory& history, const QString& label, bool counted) : m_history(history)
{
    m_history.beginGroup(label, counted);
}

UndoHistory::Group::~Group()
{
    m_history.endGroup();
}
