#pragma once

#include <QChar>
#include <QString>

namespace widgets {

// A field's edit mask, written "mask;keep;blank" ("!99/99/0000;1;_"), turned into what a
// QLineEdit understands.
//
// Mask characters: 0 digit, 9 digit or blank, # digit, sign or blank, L letter, l letter or
// blank, A letter or digit, a letter, digit or blank, C any character, c any character or
// blank, > upper case from here, < lower case from here, <> no case change, \ the next
// character is literal, ! (leading blanks are trimmed; no effect here). Every other character
// is a literal. `keep` 1 keeps the literals in the value, 0 drops them; `blank` is the
// character shown in empty positions.
//
// Date masks ask for every digit: a date is only readable when all of them are typed.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& fieldMask);

    bool isEmpty() const { return inputMask_.isEmpty(); }
    // For QLineEdit::setInputMask: "99/99/9999;_".
    const QString& inputMask() const { return inputMask_; }
    bool keepsLiterals() const { return keepLiterals_; }
    QChar blank() const { return blank_; }

    // The value to store from the text a masked QLineEdit holds (QLineEdit::text(), whose
    // blanks are already removed): the literals are dropped unless the mask keeps them.
    QString valueFromText(const QString& displayText) const;

private:
    QString inputMask_;
    QString literalMap_; // one entry per position of the mask: the literal, or QChar() for input
    bool keepLiterals_ = true;
    QChar blank_ = QLatin1Char('_');
};

} // namespace widgets
