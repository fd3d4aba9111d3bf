/*
 * Orders and equates held values: empty first, DateTime by milliseconds, text when either side is
 * text, otherwise 64-bit integers.
 */
#include "db/fieldvalues.h"

#include "base/datetime.h"

namespace FieldValues {

int compare(const QVariant& a, const QVariant& b)
{
    // With one side empty: an empty a gives -1, an empty b gives 1, and two empty values give 0.
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == qMetaTypeId<DateTime>() && b.typeId() == qMetaTypeId<DateTime>()) {
        const qint64 x = a.value<DateTime>().milliseconds(), y = b.value<DateTime>().milliseconds();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number and a text compare as texts, so 10 against "9" sorts first.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString());
    const qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool same(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return compare(a, b) == 0;
}

} // namespace FieldValues
