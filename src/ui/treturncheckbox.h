#pragma once

#include <QCheckBox>

class QKeyEvent;

// A check box that also walks the keyboard through its dialog: Enter moves the focus on to the
// next control and Shift+Enter back to the previous one (while ReturnNext is on), and Shift with
// Down or Up does the same whatever ReturnNext says. The movement follows the window's tab order
// over controls with a tab stop and wraps around at either end.
//
// The window's own dialog keys come first: a plain Enter presses the window's default button
// when it has one, and the arrow keys, with or without Shift, move the focus within the box's
// parent widget, tab stops or not. Keys pressed with Alt are not dialog keys, so Alt+Shift+Down
// reaches the box's own table. Everything else (Space toggling the box, for one) is the base
// check box's.
class TReturnCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TReturnCheckBox(QWidget* parent = nullptr);
    explicit TReturnCheckBox(const QString& text, QWidget* parent = nullptr);

    // Enter and Shift+Enter move the focus. On from construction; a plain field.
    bool ReturnNext = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window's dialog-key handling; true when it took the key.
    bool windowHandlesKey(QKeyEvent* event);
    // The box's own key table; true when it took the key.
    bool keyDown(int key, bool shift);
    // Moves the focus to the next or previous control in the parent's tab order that can take
    // the focus, tab stop or not, wrapping around within the parent.
    void focusWithinParent(bool next);
};
