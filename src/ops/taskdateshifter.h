#pragma once

class TDtmTavimolen;
class DateTime;

enum class ShiftDirection
{
    Earlier, // "日付を前へ" (BitBtnLeft)
    Later,   // "日付を後へ" (BitBtnRight)
};

enum class ShiftScope
{
    CurrentOnly,     // "選択行のみ"
    CurrentAndAfter, // "選択行以降"
};

// Moves the current task, or the current task and every task after it in display order,
// earlier or later: by days in a project whose unit is "週", by calendar months in one whose
// unit is "月" (a day past the end of the target month becomes its last day). Both dates
// of a task move; an empty Start or Finish stays empty while the other date moves.
//
// Used by TFormMain::BitBtnLeftClick and BitBtnRightClick:
//     TaskDateShifter(*DtmTavimolen).shift(ShiftDirection::Later, SpinEditMove->value(), scope);
class TaskDateShifter
{
public:
    explicit TaskDateShifter(TDtmTavimolen& dataModule);

    // One click of either button. amount is the spin box value, 1..3650.
    //
    // Asks the Yes/No question of the mode and direction first; No changes nothing. A unit
    // other than "週" or "月" does nothing and asks nothing. Each task is saved by itself, all
    // saves of one click in one transaction. The task views are suspended throughout, and
    // the task that was current at the click is current again at the end, also after an error.
    //
    // Throws AppError when a save fails or a shifted date leaves the years 1..9999: the walk
    // stops there, the tasks before keep their new dates, the rest their old ones.
    void shift(ShiftDirection direction, int amount, ShiftScope scope);

private:
    enum class Mode
    {
        Days,
        Months
    };

    void shiftTasks(Mode mode, int signedAmount, ShiftScope scope);
    void shiftCurrentTask(Mode mode, int signedAmount);
    static DateTime shifted(const DateTime& value, Mode mode, int signedAmount);

    TDtmTavimolen& m_data;
};
