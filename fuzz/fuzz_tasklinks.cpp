// Feeds arbitrary bytes to TaskLinksField::decode. Beyond crashes it checks that the format
// has one form per value: whatever decodes to links encodes back to exactly the same bytes,
// and what decodes to no links is either empty or rejected as a whole.
#include "scheduler/tasklinksfield.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray value(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<TaskLink> links = TaskLinksField::decode(value);
    if (!links.isEmpty() && TaskLinksField::encode(links) != value)
        std::abort();
    for (const TaskLink& link : links) {
        if (quint8(link.kind) > quint8(TaskLink::Kind::StartToFinish))
            std::abort();
    }
    return 0;
}
