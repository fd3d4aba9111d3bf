#include "base/numerictext.h"

QString normalizedNumericText(const QString& text)
{
    QString result = text.normalized(QString::NormalizationForm_KC);
    for (QChar& c : result) {
        switch (c.unicode()) {
        case 0x2010: // hyphen
        case 0x2011: // non-breaking hyphen
        case 0x2012: // figure dash
        case 0x2013: // en dash
        case 0x2014: // em dash
        case 0x2015: // horizontal bar
        case 0x2212: // minus sign
        case 0x30FC: // prolonged sound mark, what the minus key gives in kana input
            c = QLatin1Char('-');
            break;
        case 0x30FB: // katakana middle dot, what the slash key gives in kana input
            c = QLatin1Char('/');
            break;
        default:
            break;
        }
    }
    return result;
}
