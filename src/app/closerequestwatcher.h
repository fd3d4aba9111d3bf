#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the system's close requests (SIGTERM, SIGINT, SIGHUP) into a call on the event
// loop, so the main window closes as through "終了(&E)": settings are written and pending
// rows saved, and the process is never killed in the middle of a write. The signal handler
// only writes a byte to a pipe; everything else runs on the UI thread.
class CloseRequestWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CloseRequestWatcher(std::function<void()> onCloseRequest, QObject* parent = nullptr);
    ~CloseRequestWatcher() override;

private:
    std::function<void()> m_onCloseRequest;
    QSocketNotifier* m_notifier = nullptr;
};
