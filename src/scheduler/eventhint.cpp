/*
 * Builds a bar's hint by joining four labelled lines with newlines.
 */
#include "scheduler/eventhint.h"

#include "scheduler/schedulerevent.h"

#include <QStringList>

QString eventHintText(const SchedulerEvent& event)
{
    // An ideographic space widens the two-character labels to three characters, so all the colons
    // line up.
    return QStringList{QStringLiteral("タスク: %1").arg(event.caption),
                       QStringLiteral("達成度: %1 %").arg(event.complete),
                       QStringLiteral("開\u3000始: %1").arg(event.start.toDisplayDate()),
                       QStringLiteral("終\u3000了: %1").arg(event.finish.toDisplayDate())}
        .join(QLatin1Char('\n'));
}
