/*
 * Builds the input-method events for a composition and for a confirmed text and delivers them
 * synchronously to receiver(): the given target, else the focus object, with nothing sent when
 * neither exists.
 */
#include "support/inputmethodevents.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>

namespace {

QObject* receiver(QObject* target)
{
    return target ? target : QGuiApplication::focusObject();
}

} // namespace

void sendComposition(const QString& preedit, QObject* target)
{
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    // The underline covers the whole preedit and the caret sits after its last character, e.g. at
    // position 3 for a three-character composition.
    QInputMethodEvent event(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline},
                                      {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
    if (QObject* to = receiver(target))
        QGuiApplication::sendEvent(to, &event);
}

void sendConfirmed(const QString& text, QObject* target)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    if (QObject* to = receiver(target))
        QGuiApplication::sendEvent(to, &event);
}
