#pragma once

#include <QString>

// Text typed into a number or date field, as the field reads it. An input method that is on
// types digits, signs and separators full-width ("２０２７／０４／２０", "－５") and spaces as
// ideographic spaces, and puts the prolonged sound mark "ー" for the minus key and the middle
// dot "・" for the slash key; all of these become their ASCII forms (Unicode compatibility
// normalisation, NFKC, and the kana-mode marks), so the field takes them as the same value.
QString normalizedNumericText(const QString& text);
