/*
 * Rewrites full-width numeric input to ASCII with at most one event filter per editor. Input
 * method commits and key presses whose text changes under normalizedNumericText are swallowed, and
 * a copy carrying the ASCII text is sent to the same object instead.
 */
#include "base/numericinput.h"

#include "base/numerictext.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

void NumericInput::install(QObject* editor)
{
    // The direct-child lookup makes a second install on the same editor do nothing. The filter is
    // parented to the editor and ends with it.
    if (!editor || editor->findChild<NumericInput*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    editor->installEventFilter(new NumericInput(editor));
}

bool NumericInput::eventFilter(QObject* watched, QEvent* event)
{
    // The event is sent again in its ASCII form, which passes this filter unchanged.
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = normalizedNumericText(input->commitString());
        if (commit == input->commitString())
            return false;
        // Preedit text and attributes carry over unchanged; only the committed text is rewritten,
        // keeping its replacement range.
        QInputMethodEvent ascii(input->preeditString(), input->attributes());
        ascii.setCommitString(commit, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(watched, &ascii);
        // The original event takes the editor's answer to the copy.
        event->setAccepted(ascii.isAccepted());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = normalizedNumericText(key->text());
        if (text == key->text())
            return false;
        QKeyEvent ascii(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), text, key->isAutoRepeat(),
                        quint16(key->count()));
        QCoreApplication::sendEvent(watched, &ascii);
        event->setAccepted(ascii.isAccepted());
        return true;
    }
    return false;
}
