#pragma once

// Maps the font families the program names (those of its original platform) onto the fonts
// installed here: "ＭＳ Ｐゴシック", "MS UI Gothic" and "Meiryo UI" to IPAPGothic, "ＭＳ Ｐ明朝" to
// IPAPMincho and "Tahoma" to DejaVu Sans. IPA fonts, because their glyphs map back to the
// right characters when text is copied out of a PDF. Call once at start, before any window.
void installFontSubstitutions();
