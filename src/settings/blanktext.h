#pragma once

#include <QString>
#include <QStringView>

// Blank stripping as the program means it everywhere: every character whose code is 32 or
// below is a blank, control characters included, while wider spaces such as U+3000 are
// text. QString::trimmed() draws that line differently, so it must not be used for this.
QString stripBlanks(QStringView text);

// True when text holds nothing but blanks (or nothing at all).
bool isBlank(QStringView text);
