#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh, empty home for one test: HOME, USERPROFILE and XDG_CONFIG_HOME point into a
// temporary folder that is removed afterwards, so settings and data files are real files.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    // The data directory the program uses for the test binary's base name.
    QString dataDir() const;
    // The settings file the program uses for the test binary's base name.
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldProfile, m_oldXdg;
    bool m_hadProfile = false, m_hadXdg = false;
};
