#include "scheduler/labelcolor.h"

#include "scheduler/schedulerevent.h"
#include "settings/colortext.h"

namespace {
const QColor DefaultBarColor(166, 202, 240);
} // namespace

QColor LabelColor::barColor(qint32 labelColor)
{
    return labelColor == SchedulerEvent::DefaultLabelColor ? DefaultBarColor : resolveColor(labelColor);
}

QColor LabelColor::swatchColor(qint32 labelColor)
{
    return resolveColor(labelColor);
}

bool LabelColor::sameColor(qint32 a, qint32 b)
{
    // Only system colours are resolved: the no-colour and default values are not colours, so
    // a task without a label shows no check by the white labels.
    const auto rgb = [](qint32 value) { return value < 0 ? colorValueOf(resolveColor(value)) : value; };
    return rgb(a) == rgb(b);
}
