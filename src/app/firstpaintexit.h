#pragma once

#include <QObject>

class QWidget;

// For the start-up benchmark only: when TAVIMOLEN_EXIT_AFTER_FIRST_PAINT is set, the event
// loop ends as soon as the main window has been painted once.
class FirstPaintExit : public QObject
{
    Q_OBJECT
public:
    static void installIfRequested(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
