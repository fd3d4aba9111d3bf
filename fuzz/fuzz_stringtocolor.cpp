// Feeds arbitrary text to StringToColor. Beyond crashes it checks that every value read
// writes back to a text that reads as the same value, and that decimal texts agree with
// the standard library's reading of them.
#include "base/apperror.h"
#include "settings/colortext.h"
#include "settings/integertext.h"

#include <QString>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// The value of text as plain decimal ([blanks][sign]digits), or nothing for other texts.
std::optional<qint64> referenceDecimal(const std::string& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        return std::nullopt;
    std::size_t first = text.find_first_not_of('0', i);
    if (first == std::string::npos)
        return 0;
    if (text.size() - first > 12)
        return INT64_MAX; // far beyond 32 bits
    qint64 value = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), value);
    return negative ? -value : value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<qint32> color;
    try {
        color = StringToColor(text);
    } catch (const AppError&) {
    }
    if (color && StringToColor(ColorToString(*color)) != *color)
        std::abort();

    const std::optional<qint64> reference = referenceDecimal(text.toStdString());
    if (reference) {
        const bool inRange = *reference >= INT32_MIN && *reference <= INT32_MAX;
        const std::optional<qint32> parsed = parseInteger(text);
        if (inRange != parsed.has_value() || (parsed && *parsed != *reference))
            std::abort();
    }
    return 0;
}
