#include "base/prompter.h"

namespace {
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
