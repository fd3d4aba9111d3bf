#pragma once

#include <QByteArray>
#include <QString>

// Counts the writes and reads of one file as another process or the code under test makes
// them. A write is each time a file of that name is renamed or linked into place in its
// folder, or created or opened there and closed after writing; a read is each time it is
// opened and closed without writing. Watches the folder (which must exist) from
// construction on, through inotify.
class FileAccessCounter
{
public:
    explicit FileAccessCounter(const QString& filePath);
    ~FileAccessCounter();
    FileAccessCounter(const FileAccessCounter&) = delete;
    FileAccessCounter& operator=(const FileAccessCounter&) = delete;

    // The writes seen so far.
    int writes();
    // The reads seen so far.
    int reads();

private:
    void takeEvents();

    int m_fd = -1;
    QByteArray m_name;
    int m_writes = 0;
    int m_reads = 0;
    bool m_created = false; // the last event of the file was its creation
};
