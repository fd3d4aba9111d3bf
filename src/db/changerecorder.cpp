/*
 * Registers itself as the database's change observer for its whole lifetime and turns the engine's
 * reports into steps for the step handler. Row writes wait in m_uncommitted, and each reported
 * commit moves that table's writes into m_step. Once none remain outside a group, or the outermost
 * group ends, finishStep passes the step on. A rollback drops only unconfirmed writes, while a
 * disconnect drops the step too.
 */
#include "db/changerecorder.h"

#include "db/database.h"

ChangeRecorder::ChangeRecorder(Database& database) : m_database(database)
{
    m_database.setChangeObserver(this);
}

ChangeRecorder::~ChangeRecorder()
{
    m_database.setChangeObserver(nullptr);
}

void ChangeRecorder::beginGroup(const QString& label, bool counted)
{
    // Only the outermost call sets the label and flag; nested groups only add to the depth.
    if (m_groupDepth++ == 0) {
        m_label = label;
        m_counted = counted;
    }
}

void ChangeRecorder::endGroup()
{
    if (m_groupDepth == 0 || --m_groupDepth > 0)
        return;
    finishStep();
}

void ChangeRecorder::rowChanging(RowChange change)
{
    if (!m_paused)
        m_uncommitted.push_back(std::move(change));
}

void ChangeRecorder::committed(const QString& tableName)
{
    // The engine reports each file of a commit in turn, once the whole commit succeeded.
    std::vector<RowChange> otherFiles;
    for (RowChange& change : m_uncommitted) {
        if (change.table == tableName)
            m_step.append(std::move(change));
        else
            otherFiles.push_back(std::move(change));
    }
    m_uncommitted = std::move(otherFiles);
    // In a commit of several files, the step finishes only after the last file is reported.
    if (m_uncommitted.empty() && m_groupDepth == 0)
        finishStep();
}

void ChangeRecorder::rolledBack()
{
    m_uncommitted.clear();
}

void ChangeRecorder::disconnected()
{
    m_uncommitted.clear();
    m_step = ChangeSet();
    if (m_disconnectHandler)
        m_disconnectHandler();
}

void ChangeRecorder::finishStep()
{
    ChangeSet step = std::exchange(m_step, ChangeSet());
    const QString label = m_groupDepth == 0 ? std::exchange(m_label, QString()) : m_label;
    if (!step.isEmpty() && m_handler)
        m_handler(std::move(step), label, m_counted);
}
