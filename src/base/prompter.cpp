/*
 * Holds the program's single prompter and the shared parts of prompting: the save prompt's
 * overwrite loop, and the texts for error and overwrite boxes.
 */
#include "base/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Null until setInstance is called; instance() checks this only through Q_ASSERT.
Prompter* g_prompter = nullptr;
}

Prompter& Prompter::instance()
{
    Q_ASSERT(g_prompter);
    return *g_prompter;
}

void Prompter::setInstance(Prompter* prompter)
{
    g_prompter = prompter;
}

QString errorBoxText(const QString& message)
{
    if (message.endsWith(QLatin1Char('.')) || message.endsWith(QChar(0x3002)))
        return message;
    return message + QLatin1Char('.');
}

std::optional<QString> Prompter::askSaveFileName(FileRequest request)
{
    // Repeats until the user cancels, a path needs no question, or the answer is Yes.
    for (;;) {
        std::optional<QString> path = showSaveDialog(request);
        if (!path || !request.confirmOverwrite || !QFileInfo::exists(*path) ||
            askYesNo(overwriteQuestion(*path)))
            return path;
        // As with the platform's own prompt, No goes back to it with the name still chosen.
        request.proposedName = *path;
    }
}

QString overwriteQuestion(const QString& path)
{
    return QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(QDir::toNativeSeparators(path));
}
