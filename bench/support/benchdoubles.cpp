/*
 * Prints errors to stderr and answers save prompts with savePath, or with none when empty.
 */
#include "support/benchdoubles.h"

#include <cstdio>

void YesPrompter::showError(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

std::optional<QString> YesPrompter::showSaveDialog(const FileRequest&)
{
    if (savePath.isEmpty())
        return std::nullopt;
    return savePath;
}
