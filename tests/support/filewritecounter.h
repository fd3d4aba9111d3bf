#pragma once

#include <QByteArray>
#include <QString>

// Counts the writes of one file as another process or the code under test makes them: each
// time a file of that name is renamed or linked into place in its folder, or created or
// opened there and closed after writing.
// Watches the folder (which must exist) from construction on, through inotify.
class FileWriteCounter
{
public:
    explicit FileWriteCounter(const QString& filePath);
    ~FileWriteCounter();
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;

    // The writes seen so far.
    int count();

private:
    int m_fd = -1;
    QByteArray m_name;
    int m_count = 0;
    bool m_created = false; // the last event of the file was its creation
};
