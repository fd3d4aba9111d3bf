/*
 * Keeps the ordered label list, starting from the default labels, and emits changed after every
 * mutation; global() makes one shared instance on first use.
 */
#include "scheduler/labellist.h"

#include "settings/labelentries.h"

LabelList::LabelList(QObject* parent) : QObject(parent)
{
    for (const auto& [color, caption] : defaultLabels())
        m_labels.append({color, caption});
}

LabelList& LabelList::global()
{
    static LabelList list;
    return list;
}

void LabelList::clear()
{
    if (m_labels.isEmpty())
        return;
    m_labels.clear();
    emit changed();
}

void LabelList::append(qint32 color, const QString& caption)
{
    m_labels.append({color, caption});
    emit changed();
}
