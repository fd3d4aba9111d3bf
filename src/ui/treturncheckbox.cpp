/*
 * Each key press passes through two stages: windowHandlesKey acts as the window's dialog keys
 * would, then keyDown applies the box's own table. The base QCheckBox sees only keys that neither
 * stage takes. The helpers in the anonymous namespace serve those two stages.
 */
#include "ui/treturncheckbox.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Searches every push button below the window, nested ones included. The first one in findChildren
// order that is both default and visible wins; nullptr when there is none.
QPushButton* defaultButtonOf(QWidget* window)
{
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isDefault() && button->isVisible())
            return button;
    }
    return nullptr;
}

bool canTakeFocus(const QWidget* widget)
{
    return widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() && widget->isVisible();
}
} // namespace

TReturnCheckBox::TReturnCheckBox(QWidget* parent) : QCheckBox(parent) {}

TReturnCheckBox::TReturnCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void TReturnCheckBox::keyPressEvent(QKeyEvent* event)
{
    // Shift is read from the full modifiers here. Shift+Enter therefore fails the window stage's
    // NoModifier test and reaches keyDown.
    if (windowHandlesKey(event) || keyDown(event->key(), event->modifiers().testFlag(Qt::ShiftModifier))) {
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

bool TReturnCheckBox::windowHandlesKey(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad flag is dropped so the numeric keypad's Enter counts as a plain Enter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (isEnterKey(key) && modifiers == Qt::NoModifier) {
        QPushButton* button = defaultButtonOf(window());
        if (!button)
            return false;
        if (button->isEnabled())
            button->click();
        // A disabled default button still consumes Enter, so the key does nothing rather than move
        // the focus.
        return true;
    }
    // The window's dialog keys never see keys pressed with Alt (system keys).
    if (modifiers.testFlag(Qt::AltModifier))
        return false;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusWithinParent(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusWithinParent(false);
        return true;
    default:
        return false;
    }
}

bool TReturnCheckBox::keyDown(int key, bool shift)
{
    bool next;
    if (ReturnNext && isEnterKey(key))
        next = !shift;
    else if (key == Qt::Key_Up && shift)
        next = false;
    else if (key == Qt::Key_Down && shift)
        next = true;
    else
        return false;
    // Goes up to the window, which walks its tab chain over tab stops and wraps at the ends.
    focusNextPrevChild(next);
    return true;
}

void TReturnCheckBox::focusWithinParent(bool next)
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Walks the whole focus chain from this box until it returns to itself, accepting only widgets
    // inside the parent. Passing the parent's last child therefore wraps to its first; with no
    // candidate the focus stays put.
    for (QWidget* w = next ? nextInFocusChain() : previousInFocusChain(); w != this;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (parent->isAncestorOf(w) && canTakeFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
