/*
 * Registers a substitute family for each of five font families the program names, through
 * QFont::insertSubstitution.
 */
#include "print/fontsubstitutions.h"

#include <QFont>
#include <QString>

void installFontSubstitutions()
{
    const struct
    {
        const char16_t* family;
        const char* installed;
    } mappings[] = {
        {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS UI Gothic", "IPAPGothic"}, {u"ＭＳ Ｐ明朝", "IPAPMincho"},
        {u"Meiryo UI", "IPAPGothic"},       {u"Tahoma", "DejaVu Sans"},
    };
    // The requested names hold full-width characters, hence UTF-16 literals; the substitutes are
    // plain ASCII.
    for (const auto& m : mappings)
        QFont::insertSubstitution(QString::fromUtf16(m.family), QString::fromLatin1(m.installed));
}
