#pragma once

#include <QByteArray>
#include <QString>

// The one Windows-31J (CP932) converter of the program. Characters that a Linux input
// method types differently from Windows (U+301C, U+2212) map as Windows maps them; anything
// else without a CP932 form becomes '?'.
namespace Cp932 {

QByteArray encode(const QString& text);
// How many bytes text takes in CP932.
int byteLength(const QString& text);
// The longest prefix of text whose CP932 form fits in maxBytes, cut at a character boundary.
QString truncateToBytes(const QString& text, int maxBytes);

} // namespace Cp932
