#pragma once

#include "db/changeobserver.h"
#include "db/changeset.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class Database;

// Gathers the rows written through the database into steps: the writes of one committed
// transaction are one step, and every transaction inside a group is part of the group's one
// step. Writes that never reached the files (a rolled-back transaction, a refused commit)
// are never part of a step.
class ChangeRecorder : public ChangeObserver
{
public:
    // Called with each finished step and the label of its group (empty outside groups).
    using StepHandler = std::function<void(ChangeSet changes, const QString& label, bool counted)>;

    explicit ChangeRecorder(Database& database);
    ~ChangeRecorder() override;
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    void setStepHandler(StepHandler handler) { m_handler = std::move(handler); }
    // Called when the connection closes: the steps recorded so far no longer apply.
    void setDisconnectHandler(std::function<void()> handler) { m_disconnectHandler = std::move(handler); }

    // Groups nest; the outermost label names the step. counted: the name tells how many rows
    // the step changed.
    void beginGroup(const QString& label, bool counted);
    void endGroup();

    // While paused nothing is recorded: for the writes of undo and redo themselves.
    void setPaused(bool paused) { m_paused = paused; }

    // ChangeObserver.
    void rowChanging(RowChange change) override;
    void committed(const QString& tableName) override;
    void rolledBack() override;
    void disconnected() override;

private:
    void finishStep();

    Database& m_database;
    StepHandler m_handler;
    std::function<void()> m_disconnectHandler;
    // Written in the open transaction, not yet known to be on disk.
    std::vector<RowChange> m_uncommitted;
    ChangeSet m_step;
    QString m_label;
    bool m_counted = false;
    int m_groupDepth = 0;
    bool m_paused = false;
};
