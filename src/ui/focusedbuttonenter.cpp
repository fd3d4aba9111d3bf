/*
 * Makes Enter press the focused push button and moves the default-button look to whichever button
 * has the focus. install() creates one filter owned by the dialog, remembers the button designed
 * as default and watches each push button of that window. eventFilter then handles Enter and hands
 * the look over and back on focus changes.
 */
#include "ui/focusedbuttonenter.h"

#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

FocusedButtonEnter::FocusedButtonEnter(QDialog& dialog) : QObject(&dialog) {}

void FocusedButtonEnter::install(QDialog& dialog)
{
    auto* filter = new FocusedButtonEnter(dialog);
    const auto buttons = dialog.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        // Buttons inside nested windows, such as a child dialog, are left to that window.
        if (button->window() != &dialog)
            continue;
        // With auto-default off, Qt no longer moves the default on focus by itself, so only this
        // filter does.
        button->setAutoDefault(false);
        if (button->isDefault())
            filter->m_designedDefault = button;
        button->installEventFilter(filter);
    }
}

bool FocusedButtonEnter::eventFilter(QObject* watched, QEvent* event)
{
    // A button being destroyed is no longer a QPushButton when it loses the focus.
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            key->modifiers().testFlag(Qt::AltModifier))
            return false;
        if (button->isEnabled())
            button->click();
        // The key is consumed even when the button is disabled, so the dialog does not press its
        // default button instead.
        return true;
    }
    case QEvent::FocusIn:
        takeDefaultLook(button);
        return false;
    case QEvent::FocusOut:
        giveBackDefaultLook(button);
        return false;
    default:
        return false;
    }
}

void FocusedButtonEnter::takeDefaultLook(QPushButton* button)
{
    if (m_designedDefault && m_designedDefault != button)
        m_designedDefault->setDefault(false);
    button->setDefault(true);
}

void FocusedButtonEnter::giveBackDefaultLook(QPushButton* button)
{
    if (button != m_designedDefault)
        button->setDefault(false);
    if (m_designedDefault)
        m_designedDefault->setDefault(true);
}
