#include "platform/drives/drives.h"

namespace drives {

QString driveName(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    if (t.size() != 1 || !t.at(0).isLetter() || t.at(0).unicode() > 0x7F)
        return {};
    return t.toUpper() + QLatin1Char(':');
}

} // namespace drives
