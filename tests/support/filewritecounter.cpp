/*
 * Counts writes of one file by watching its folder through a non-blocking inotify descriptor
 * opened at construction; count() drains every event queued since the last call into a running
 * total. A creation followed by the closing of the same write counts once, because m_created
 * remembers that the previous matching event was the creation.
 */
#include "support/filewritecounter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FileWriteCounter::FileWriteCounter(const QString& filePath)
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      m_name(QFile::encodeName(QFileInfo(filePath).fileName()))
{
    if (m_fd >= 0)
        ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                            IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
}

FileWriteCounter::~FileWriteCounter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileWriteCounter::count()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = m_fd >= 0 ? ::read(m_fd, buffer, sizeof buffer) : -1;
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Events with len 0 and events for other names in the folder are skipped; the name is
            // compared byte for byte with the encoded file name.
            if (event->len > 0 && std::strcmp(event->name, m_name.constData()) == 0) {
                // A file created in place is written and closed afterwards: one write.
                if (!(event->mask & IN_CLOSE_WRITE) || !m_created)
                    ++m_count;
                m_created = event->mask & IN_CREATE;
            }
            // Each record is the fixed header plus len bytes of padded name, so this steps to the
            // next record within the same read.
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_count;
}
