#pragma once

#include <QObject>

class QWidget;

// For the start-up benchmark only: when TAVIMOLEN_EXIT_AFTER_FIRST_PAINT is set, the event
// loop ends as soon as the main window has been painted once. When
// TAVIMOLEN_FIRST_PAINT_STAMP names a file, the moment of that paint (CLOCK_MONOTONIC, in
// nanoseconds) is written to it first, so the benchmark can leave the shutdown out.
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
