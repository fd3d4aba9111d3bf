#pragma once

class TDtmTavimolen;

enum class MoveDirection
{
    Up,   // "上へ移動" (BitBtnDispUp)
    Down, // "下へ移動" (BitBtnDispDown)
};

// Moves the current task one place up or down in its project's display order (DispOrder)
// and then numbers the project's tasks 1..N in display order. The unique index on
// ParentID;DispOrder holds at every save: the moving task is first parked above every
// number of the project, the two tasks then take each other's old numbers, and the
// renumbering walks the tasks in ascending order, so task i never needs a number held by
// another task.
//
// Used by TFormMain::BitBtnDispUpClick and BitBtnDispDownClick:
//     TaskDisplayOrder(*DtmTavimolen).move(MoveDirection::Up);
class TaskDisplayOrder
{
public:
    explicit TaskDisplayOrder(TDtmTavimolen& dataModule);

    // Moving up the first task, down the last one, or either in a project without tasks
    // changes nothing and shows nothing. Otherwise the project's N tasks are saved N + 3
    // times in one transaction with the task views suspended, and the moved task is current
    // at the end.
    //
    // A failing save throws AppError from the step it happened in: the saves before it stay,
    // the task current at that step stays current, and the numbers of the project stay
    // distinct (a task parked by the failed move sorts last until the next move renumbers).
    // No task is left in editing.
    void move(MoveDirection direction);

private:
    // Parks the current task, exchanges it with its neighbour, renumbers the project and
    // returns to the moved task.
    void exchangeAndRenumber(bool up);
    int maxDispOrder();
    void locateTask(int id);

    TDtmTavimolen& m_data;
};
