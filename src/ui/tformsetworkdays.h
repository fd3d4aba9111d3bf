#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class TReturnCheckBox;

// The work-day dialog "労働日の設定": one check box per weekday, Monday at the top to Sunday
// at the bottom. It opens on the stored values, a missing one reading as not a work day, so
// with nothing stored every box is clear. OK stores the seven values, applies them to the
// scheduler's work-day set and, while "労働日のみ表示する" is on, reapplies that option so the
// day counts follow; cancel changes nothing.
//
// Created for each use with the main window as parent, shown modally, and deleted by the
// caller afterwards.
class TFormSetWorkDays : public QDialog
{
    Q_OBJECT

public:
    // What the dialog needs of the main window.
    struct MainWindowLink
    {
        // Sets the scheduler's work-day set to these bits (Sunday 0x01 ... Saturday 0x40).
        std::function<void(int schedulerDays)> setSchedulerWorkDays;
        // The check state of "労働日のみ表示する".
        std::function<bool()> onlyWorkDaysShown;
        // The main window's DispOnlyWeekDayExecute.
        std::function<void()> DispOnlyWeekDayExecute;
    };

    explicit TFormSetWorkDays(MainWindowLink mainWindow, QWidget* parent = nullptr);

    // Sets the boxes from the settings; run by the constructor.
    void FormCreate();
    // OK and cancel; each runs its work through the error guard.
    void BitBtn1Click();
    void BitBtn2Click();

    QLabel* Label1;
    TReturnCheckBox* CheckMon;
    TReturnCheckBox* CheckTue;
    TReturnCheckBox* CheckWed;
    TReturnCheckBox* CheckThu;
    TReturnCheckBox* CheckFri;
    TReturnCheckBox* CheckSat;
    TReturnCheckBox* CheckSun;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    // The box of a day, indexed by WorkDays::Day (Sunday first).
    TReturnCheckBox* checkOf(int day) const;
    void apply();

    MainWindowLink m_mainWindow;
};
