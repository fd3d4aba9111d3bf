#include "support/fileaccesscounter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FileAccessCounter::FileAccessCounter(const QString& filePath)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      m_name(QFile::encodeName(QFileInfo(filePath).fileName()))
{
    if (m_fd >= 0)
        ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                            IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_OPEN);
}

FileAccessCounter::~FileAccessCounter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileAccessCounter::writes()
{
    takeEvents();
    return m_writes;
}

int FileAccessCounter::reads()
{
    takeEvents();
    return m_reads;
}

void FileAccessCounter::takeEvents()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = m_fd >= 0 ? ::read(m_fd, buffer, sizeof buffer) : -1;
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Opens are watched only so that two reads in a row are not merged into one
            // event, as the kernel does with identical events that follow each other.
            if (event->len > 0 && !(event->mask & IN_OPEN) &&
                std::strcmp(event->name, m_name.constData()) == 0) {
                if (event->mask & IN_CLOSE_NOWRITE) {
                    ++m_reads;
                } else {
                    // A file created in place is written and closed afterwards: one write.
                    if (!(event->mask & IN_CLOSE_WRITE) || !m_created)
                        ++m_writes;
                    m_created = event->mask & IN_CREATE;
                }
            }
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}
