#include "base/inputcomposition.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QRect>

#include <utility>

InputComposition::InputComposition(QObject* editor) : QObject(editor)
{
    editor->installEventFilter(this);
}

void InputComposition::watch(QObject* editor)
{
    if (editor && !of(editor))
        new InputComposition(editor);
}

InputComposition* InputComposition::of(const QObject* editor)
{
    return editor ? editor->findChild<InputComposition*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString InputComposition::pending(const QObject* editor)
{
    const InputComposition* watcher = of(editor);
    return watcher ? watcher->m_preedit : QString();
}

void InputComposition::confirm(QObject* editor)
{
    InputComposition* watcher = of(editor);
    if (!watcher || watcher->m_preedit.isEmpty())
        return;
    // Input methods confirm on different requests: IBus's Qt plug-in on commit, fcitx5's on
    // reset (where IBus's drops the composition). Both answer at once, to the editor that
    // has the focus. What neither confirmed (no input method, the focus elsewhere) is
    // confirmed here, as shown; asking first keeps the input method from typing it again.
    QGuiApplication::inputMethod()->commit();
    if (!watcher->m_preedit.isEmpty())
        QGuiApplication::inputMethod()->reset();
    if (watcher->m_preedit.isEmpty())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(std::exchange(watcher->m_preedit, QString()));
    QCoreApplication::sendEvent(editor, &commit);
}

QVariant InputComposition::translated(const QVariant& answer, const QPoint& offset)
{
    if (answer.typeId() == QMetaType::QRectF)
        return answer.toRectF().translated(offset);
    if (answer.typeId() == QMetaType::QRect)
        return answer.toRect().translated(offset);
    return answer;
}

bool InputComposition::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::InputMethod)
        m_preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
    return false;
}
