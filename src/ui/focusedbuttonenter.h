#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QPushButton;

// Enter on a focused button presses that button, as dialogs do on the platform the program
// was designed for; Enter anywhere else is left to the dialog, which presses its default
// button if it has one. While a button has the focus it shows as the default, so the user
// sees which button Enter presses.
//
// Qt's auto-default buttons come close but, in a dialog without a default button, the first
// one focused stays the default after the focus has left it; so the buttons are made plain
// and this filter does the work.
class FocusedButtonEnter : public QObject
{
public:
    // Applies to every push button the dialog holds now.
    static void install(QDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusedButtonEnter(QDialog& dialog);
    void takeDefaultLook(QPushButton* button);
    void giveBackDefaultLook(QPushButton* button);

    QPointer<QPushButton> m_designedDefault;
};
