#include "base/executablename.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

QString executableBaseName()
{
    // applicationFilePath() resolves links to the file they point at; the name the program
    // was started by is the first argument.
    const QStringList arguments = QCoreApplication::arguments();
    const QString started = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).completeBaseName();
    return started.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                             : started;
}
