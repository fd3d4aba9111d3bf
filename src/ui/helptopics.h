#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The pages of the program's help, built into the program from resources/help. Each page
// is one topic; some topics are opened by a help context number (see ui/helpcontext.h).
struct HelpTopic
{
    QString page; // file name, e.g. "projects.html"
    QString title;
    int context = 0; // the context number that opens it, 0 for none
};

// The contents page, shown for a context number without a topic of its own.
inline const QString HelpContentsPage = QStringLiteral("index.html");

// Every topic in the order of the table of contents, the contents page first.
const QList<HelpTopic>& helpTopics();
// The page that a context number opens: its topic's page, or the contents page.
QString helpPageForContext(int context);
// The address of a page of the built-in help.
QUrl helpPageUrl(const QString& page);
