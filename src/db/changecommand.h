#pragma once

#include "db/changeset.h"

#include <QUndoCommand>

// One step of the undo history: the rows it wrote. The command only marks the step's place
// in the stack; UndoHistory writes the rows, and moves the stack only once that succeeded,
// so that a refused or failed undo leaves the history as it was.
class ChangeCommand : public QUndoCommand
{
public:
    ChangeCommand(ChangeSet changes, const QString& text) : m_changes(std::move(changes)) { setText(text); }

    const ChangeSet& changes() const { return m_changes; }

    void undo() override {}
    void redo() override {}

private:
    ChangeSet m_changes;
};
