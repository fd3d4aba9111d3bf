/*
 * Installs at most one focus filter per editor. The filter asks fcitx5 over the session bus to
 * activate whenever the editor gains the focus other than by window activation.
 */
#include "ui/japaneseinputswitch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

void JapaneseInputSwitch::install(QWidget* editor)
{
    // Finding an existing filter as a direct child keeps repeated install calls from stacking
    // filters on one editor; a null editor is ignored.
    if (!editor || editor->findChild<JapaneseInputSwitch*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    editor->installEventFilter(new JapaneseInputSwitch(editor));
}

void JapaneseInputSwitch::turnOn()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
        QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("Activate")));
}

bool JapaneseInputSwitch::eventFilter(QObject*, QEvent* event)
{
    // Only the user's own arrival: coming back from another window keeps whatever the user
    // chose meanwhile.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        turnOn();
    // The event always goes on, so the editor still takes the focus.
    return false;
}
