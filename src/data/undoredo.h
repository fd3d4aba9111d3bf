#pragma once

#include "db/changeset.h"

class TDtmTavimolen;

// The Edit menu's undo and redo over the data module's history. Pending edits are saved
// first (so they are the step taken back), the step's rows are put back in one transaction,
// then both tables are read again with the views suspended, and the project and task the
// step touched become current, the chart showing the task's week.
//
// Used by TFormMain::EditUndoExecute and EditRedoExecute:
//     UndoRedo(*DtmTavimolen).undo();
class UndoRedo
{
public:
    explicit UndoRedo(TDtmTavimolen& dataModule);

    // Throws AppError when the step is refused or cannot be written; nothing changes then.
    void undo();
    void redo();

private:
    void finishEdits();
    void showRows(const ChangeSet& changes, ChangeSet::Side side);

    TDtmTavimolen& m_data;
};
