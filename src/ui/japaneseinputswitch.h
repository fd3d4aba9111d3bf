#pragma once

#include <QObject>

class QWidget;

// Switches the input method on (to kana input) whenever an editor takes the focus, for the
// fields users fill in Japanese. Qt's input method hints have no "Japanese" request, so
// this asks the input method framework itself: fcitx5 through its controller on the session
// bus, which turns on its first input method (Mozc starts in hiragana). Elsewhere (no fcitx5,
// no session bus) nothing happens and the user switches as usual. The request is sent
// without waiting for an answer, so a framework that does not answer never stalls typing.
class JapaneseInputSwitch : public QObject
{
    Q_OBJECT

public:
    static void install(QWidget* editor);
    static void turnOn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
