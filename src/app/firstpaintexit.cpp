#include "app/firstpaintexit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

void FirstPaintExit::installIfRequested(QWidget* window)
{
    if (!window || qEnvironmentVariableIsEmpty("TAVIMOLEN_EXIT_AFTER_FIRST_PAINT"))
        return;
    window->installEventFilter(new FirstPaintExit(window));
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
    return QObject::eventFilter(watched, event);
}
