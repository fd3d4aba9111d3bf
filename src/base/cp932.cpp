#include "base/cp932.h"

#include "base/apperror.h"

#include <unicode/ucnv.h>

#include <memory>

namespace {

struct ConverterCloser
{
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One converter opened on first use; the program has one UI thread, so it is never shared.
UConverter* converter()
{
    static std::unique_ptr<UConverter, ConverterCloser> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        // ICU's own name for Windows-31J; its alias "ibm-943" is a different table that loses '~' and '\'.
        UConverter* c = ucnv_open("ibm-943_P15A-2003", &status);
        if (U_FAILURE(status))
            throw AppError(QStringLiteral("文字コード変換器 windows-31j を開けません"));
        ucnv_setFallback(c, true);
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(c, "?", 1, &status);
        return std::unique_ptr<UConverter, ConverterCloser>(c);
    }();
    return instance.get();
}

} // namespace

namespace Cp932 {

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    UConverter* c = converter();
    ucnv_resetFromUnicode(c);
    QByteArray out(text.size() * 2 + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int length = ucnv_fromUChars(c, out.data(), out.size(),
                                       reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    if (U_FAILURE(status))
        throw AppError(QStringLiteral("CP932 への変換に失敗しました"));
    out.truncate(length);
    return out;
}

int byteLength(const QString& text)
{
    bool ascii = true;
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? int(text.size()) : int(encode(text).size());
}

QString truncateToBytes(const QString& text, int maxBytes)
{
    if (text.size() <= maxBytes / 2 || byteLength(text) <= maxBytes)
        return text;
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A pair is one character; a lone surrogate is one unit of its own (written as '?').
        const qsizetype step =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const int charBytes = int(encode(text.mid(i, step)).size());
        if (bytes + charBytes > maxBytes)
            break;
        bytes += charBytes;
        i += step;
    }
    return text.left(i);
}

} // namespace Cp932
