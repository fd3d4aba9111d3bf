#pragma once

#include "print/printoutputs.h"

#include <QDialog>

class QPushButton;
class TReturnCheckBox;

// The print chooser "　何を印刷しますか？": which outputs to produce for the current project.
// Created once at start and reused, so the boxes keep their state from one showing to the next
// within a run; at start the first two are checked and the whole chart is not. It centres
// itself over the main window (its parent) whenever it is shown.
class TFormWhichPrint : public QDialog
{
    Q_OBJECT

public:
    explicit TFormWhichPrint(QWidget* mainWindow, PrintOutputs outputs = {});

    void setOutputs(PrintOutputs outputs);

    TReturnCheckBox* CheckProject;
    TReturnCheckBox* CheckGantt;
    TReturnCheckBox* CheckGanttAll;
    QPushButton* BitBtnPrint;
    QPushButton* BitBtn2;

    // "印刷する": the report preview first, then the window image, then the whole chart's
    // preview, each when its box is checked. An error stops the remaining output and shows in the error box;
    // the chooser closes with OK all the same.
    void BitBtnPrintClick();
    // "キャンセル": closes without printing.
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PrintOutputs m_outputs;
};

// The one print chooser of the running program, created after the main window at start-up.
extern TFormWhichPrint* FormWhichPrint;
