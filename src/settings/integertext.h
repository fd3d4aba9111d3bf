#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// Reads a 32-bit signed integer the way the settings store and the colour texts read one:
// blanks (U+0020 only) before it are skipped, then an optional sign, then either decimal
// digits or hexadecimal digits introduced by "$", "x", "X", "0x" or "0X". Hexadecimal text
// covers the whole 32-bit pattern ("$FF00000F" is negative) and may have at most eight
// significant digits; decimal text must lie in the signed 32-bit range. Anything else,
// trailing blanks included, and the empty text give no value.
std::optional<qint32> parseInteger(QStringView text);
