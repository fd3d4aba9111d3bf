/*
 * Points the home-related environment variables into a QTemporaryDir for the object's lifetime and
 * puts back what was there afterwards, unsetting USERPROFILE and XDG_CONFIG_HOME when they had
 * been absent rather than leaving them empty.
 */
#include "support/temphome.h"

#include "base/executablename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TempHome::TempHome()
{
    m_oldHome = qgetenv("HOME");
    // Whether a variable is set is kept apart from its value because an unset variable and an
    // empty one both read back as an empty array.
    m_hadProfile = qEnvironmentVariableIsSet("USERPROFILE");
    m_oldProfile = qgetenv("USERPROFILE");
    m_hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    m_oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("USERPROFILE", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toUtf8());
}

TempHome::~TempHome()
{
    qputenv("HOME", m_oldHome);
    if (m_hadProfile)
        qputenv("USERPROFILE", m_oldProfile);
    else
        qunsetenv("USERPROFILE");
    if (m_hadXdg)
        qputenv("XDG_CONFIG_HOME", m_oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString TempHome::dataDir() const
{
    return m_dir.path() + QStringLiteral("/Documents/") + executableBaseName();
}

QString TempHome::settingsFile() const
{
    return m_dir.path() + QStringLiteral("/.config/Holvik/Tavimolen/") + executableBaseName() +
           QStringLiteral(".ini");
}
