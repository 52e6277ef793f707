/*
 * Turns a field mask written "mask;keep;blank" into a QLineEdit input mask, and turns the line
 * edit's text back into the value to store. The constructor translates each mask character into
 * its Qt counterpart. It also records, for each position, whether that position is a literal.
 * valueFromText uses that record to drop literals and blanks.
 */
#include "widgets/edit_mask.h"

#include <QStringList>

namespace widgets {

namespace {

// Splits at the semicolons that are not escaped.
QStringList sections(const QString& mask)
{
    // Escaped characters keep their backslash in the section, so the mask loop below still reads
    // them as literals.
    QStringList out{QString()};
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            out.last() += c;
            out.last() += mask.at(++i);
        } else if (c == QLatin1Char(';')) {
            out << QString();
        } else {
            out.last() += c;
        }
    }
    return out;
}

// Characters with a meaning in a QLineEdit mask: written as literals they need a backslash.
bool meaningfulInInputMask(QChar c) { return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}").contains(c); }

} // namespace

EditMask::EditMask(const QString& fieldMask)
{
    if (fieldMask.isEmpty())
        return;
    const QStringList parts = sections(fieldMask);
    const QString mask = parts.value(0);
    // Only a keep section of "0" drops the literals; any other non-empty text keeps them.
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        keepLiterals_ = parts.at(1).trimmed() != QLatin1String("0");
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        blank_ = parts.at(2).at(0);

    // A slash marks a date mask. There, 9 becomes Qt's required digit, so every date position must
    // be typed.
    const bool dateMask = mask.contains(QLatin1Char('/'));
    QString out;
    auto input = [&](QChar qtChar) {
        out += qtChar;
        literalMap_ += QChar();
    };
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '!':
            break; // leading blanks: the line edit keeps none anyway
        case '>':
            // The pair <> becomes Qt's ! (case conversion off), and both characters are consumed.
            if (i + 1 < mask.size() && mask.at(i + 1) == QLatin1Char('<')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('>');
            }
            break;
        case '<':
            out += QLatin1Char('<');
            break;
        case '0':
            input(QLatin1Char('9'));
            break;
        case '9':
            input(QLatin1Char(dateMask ? '9' : '0'));
            break;
        case '#':
            input(QLatin1Char('#'));
            break;
        case 'L':
            input(QLatin1Char('A'));
            break;
        case 'l':
            input(QLatin1Char('a'));
            break;
        case 'A':
            input(QLatin1Char('N'));
            break;
        case 'a':
            input(QLatin1Char('n'));
            break;
        case 'C':
            input(QLatin1Char('X'));
            break;
        case 'c':
            input(QLatin1Char('x'));
            break;
        default: {
            QChar literal = c;
            if (c == QLatin1Char('\\') && i + 1 < mask.size())
                literal = mask.at(++i);
            if (meaningfulInInputMask(literal))
                out += QLatin1Char('\\');
            out += literal;
            literalMap_ += literal;
            break;
        }
        }
    }
    // A mask with no positions at all leaves inputMask_ empty, so isEmpty reports that there is no
    // mask.
    if (literalMap_.isEmpty())
        return;
    inputMask_ = out + QLatin1Char(';') + blank_;
}

QString EditMask::valueFromText(const QString& displayText) const
{
    QString out;
    for (int i = 0; i < displayText.size(); ++i) {
        const QChar c = displayText.at(i);
        // Case markers add no positions, so each index of the text lines up with literalMap_. For
        // example, with "!99/99/0000;0;_" the text "12/03/2024" gives "12032024".
        const bool literal = i < literalMap_.size() && !literalMap_.at(i).isNull();
        if (literal) {
            if (keepLiterals_)
                out += c;
        } else if (c != blank_) {
            out += c;
        }
    }
    return out;
}

} // namespace widgets
