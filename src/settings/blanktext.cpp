/*
 * Applies one blank rule, a UTF-16 code unit of 32 or below, to strip both ends of a text or to
 * test a whole text.
 */
#include "settings/blanktext.h"

namespace {
bool isBlankChar(QChar c)
{
    return c.unicode() <= 32;
}
} // namespace

QString stripBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin]))
        ++begin;
    while (end > begin && isBlankChar(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool isBlank(QStringView text)
{
    for (QChar c : text) {
        if (!isBlankChar(c))
            return false;
    }
    return true;
}
