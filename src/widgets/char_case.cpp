/*
 * Changes letter case one QChar at a time and returns the text untouched for Normal.
 */
#include "widgets/char_case.h"

namespace widgets {

QString applyCharCase(const QString& text, CharCase charCase)
{
    if (charCase == CharCase::Normal)
        return text;
    QString out = text;
    for (QChar& c : out)
        c = charCase == CharCase::Upper ? c.toUpper() : c.toLower();
    return out;
}

} // namespace widgets
