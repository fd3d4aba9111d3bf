/*
 * Installs, only when an environment variable asks for it, an event filter that ends the event
 * loop after the window's first paint, optionally writing a monotonic timestamp first.
 */
#include "app/firstpaintexit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>

void FirstPaintExit::installIfRequested(QWidget* window)
{
    if (!window || qEnvironmentVariableIsEmpty("TAVIMOLEN_EXIT_AFTER_FIRST_PAINT"))
        return;
    window->installEventFilter(new FirstPaintExit(window));
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // Removing the filter at once means only the first paint schedules the exit.
        watched->removeEventFilter(this);
        // Runs once the paint has been drawn and flushed to the screen.
        QTimer::singleShot(0, qApp, [] {
            const QString stampFile = qEnvironmentVariable("TAVIMOLEN_FIRST_PAINT_STAMP");
            if (!stampFile.isEmpty()) {
                QFile file(stampFile);
                // If the file cannot be opened, the stamp is skipped but the exit still happens.
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray::number(qint64(std::chrono::steady_clock::now().time_since_epoch() /
                                                         std::chrono::nanoseconds(1))));
            }
            QCoreApplication::exit(0);
        });
    }
    return QObject::eventFilter(watched, event);
}
