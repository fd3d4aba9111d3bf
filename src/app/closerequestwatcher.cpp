/*
 * Turns SIGTERM, SIGINT and SIGHUP into a callback on the event loop through a socket pair. The
 * handler writes a byte to one end, and a socket notifier on the other end drains it and calls the
 * stored callback. The pair lives at file scope, shared by every watcher.
 */
#include "app/closerequestwatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // write may be called from a signal handler. On the non-blocking socket, a full buffer only
    // means a wake-up is already pending, so the result is ignored.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

CloseRequestWatcher::CloseRequestWatcher(std::function<void()> onCloseRequest, QObject* parent)
    : QObject(parent), m_onCloseRequest(std::move(onCloseRequest))
{
    // On failure no handler is installed, and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Draining every byte folds several quick signals into one callback and keeps the notifier
        // from firing again.
        while (::read(g_signalPipe[1], buffer, sizeof buffer) > 0) {
        }
        m_onCloseRequest();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

CloseRequestWatcher::~CloseRequestWatcher()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
    delete m_notifier;
    for (int& fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
