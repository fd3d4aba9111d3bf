/*
 * Asks which of three print outputs to make and runs a caller-given callback for each one that is
 * checked. The project and screen-Gantt boxes start checked and the whole-chart box clear. Print
 * runs the chosen callbacks in order (report, window image, chart) and closes the dialog accepted;
 * cancel closes it rejected. setOutputs replaces the callbacks.
 */
#include "ui/tformwhichprint.h"

#include "base/guard.h"
#include "ui/fixeddialog.h"
#include "ui/focusedbuttonenter.h"
#include "ui/treturncheckbox.h"

#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include <utility>

TFormWhichPrint* FormWhichPrint = nullptr;

TFormWhichPrint::TFormWhichPrint(QWidget* mainWindow, PrintOutputs outputs)
    : QDialog(mainWindow,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      CheckProject(new TReturnCheckBox(QStringLiteral("プロジェクト表を印刷する"), this)),
      CheckGantt(new TReturnCheckBox(QStringLiteral("ガント図（画面）を印刷する"), this)),
      CheckGanttAll(new TReturnCheckBox(QStringLiteral("ガントチャート全体を印刷する"), this)),
      BitBtnPrint(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                                  QStringLiteral("印刷する"), this)),
      BitBtn2(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("キャンセル"), this)),
      m_outputs(std::move(outputs))
{
    setObjectName(QStringLiteral("FormWhichPrint"));
    // The title begins with an ideographic space (U+3000).
    shapeFixedDialog(*this, QStringLiteral("\u3000何を印刷しますか？"), QSize(370, 169),
                     QStringLiteral("Meiryo UI"), 15);

    CheckProject->setObjectName(QStringLiteral("CheckProject"));
    CheckProject->setGeometry(16, 16, 189, 17);
    CheckProject->setChecked(true);
    CheckGantt->setObjectName(QStringLiteral("CheckGantt"));
    CheckGantt->setGeometry(16, 44, 209, 17);
    CheckGantt->setChecked(true);
    // The whole chart is a later addition: one row more, the buttons below it.
    CheckGanttAll->setObjectName(QStringLiteral("CheckGanttAll"));
    CheckGanttAll->setGeometry(16, 72, 233, 17);
    BitBtnPrint->setObjectName(QStringLiteral("BitBtnPrint"));
    BitBtnPrint->setGeometry(76, 116, 105, 37);
    BitBtnPrint->setDefault(true);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(192, 116, 105, 37);
    setTabOrder(CheckProject, CheckGantt);
    setTabOrder(CheckGantt, CheckGanttAll);
    setTabOrder(CheckGanttAll, BitBtnPrint);
    setTabOrder(BitBtnPrint, BitBtn2);
    FocusedButtonEnter::install(*this);

    connect(BitBtnPrint, &QPushButton::clicked, this, &TFormWhichPrint::BitBtnPrintClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormWhichPrint::BitBtn2Click);
}

void TFormWhichPrint::setOutputs(PrintOutputs outputs)
{
    m_outputs = std::move(outputs);
}

void TFormWhichPrint::BitBtnPrintClick()
{
    // The button's result is set before its work runs, so an error still closes with OK.
    setResult(QDialog::Accepted);
    // An output runs only when its box is checked and its callback is set. An error thrown by one
    // output skips those after it.
    runGuarded([this] {
        if (CheckProject->isChecked() && m_outputs.printReport)
            m_outputs.printReport();
        if (CheckGantt->isChecked() && m_outputs.printWindowImage)
            m_outputs.printWindowImage();
        if (CheckGanttAll->isChecked() && m_outputs.printChart)
            m_outputs.printChart();
    });
    // The dialog closes with OK whether or not an output failed.
    accept();
}

void TFormWhichPrint::BitBtn2Click()
{
    reject();
}

void TFormWhichPrint::showEvent(QShowEvent* event)
{
    // Each time the dialog is shown, it is centred on the main window's frame, title bar included,
    // so it follows the window if the window has moved.
    if (QWidget* mainWindow = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(mainWindow->frameGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
