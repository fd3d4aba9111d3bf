#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class QPoint;

// What an input method is composing in an editor and has not yet confirmed (a conversion shown
// with its underline). Japanese users leave a field with such a conversion as an everyday
// thing; native programs then confirm it, so whoever takes an editor's text confirms the
// composition first. Qt offers no way to read a line editor's composition, so a watcher
// follows the editor's input method events.
class InputComposition : public QObject
{
    Q_OBJECT

public:
    // Follows the compositions of editor from now on; the watcher ends with the editor.
    static void watch(QObject* editor);
    // The composition pending in editor; empty when none is or the editor is not watched.
    static QString pending(const QObject* editor);
    // Makes the editor's text hold what the user sees: the input method is asked to commit,
    // and where it does not (there is none, or it ignores the request, or the focus is
    // elsewhere), the composed text is committed to the editor here.
    static void confirm(QObject* editor);

    // An input method query's answer moved by offset: a view that answers for an editor it
    // holds gives rectangles in its own coordinates.
    static QVariant translated(const QVariant& answer, const QPoint& offset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputComposition(QObject* editor);
    static InputComposition* of(const QObject* editor);

    QString m_preedit;
};
