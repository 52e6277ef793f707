#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace engine {
class Field;
}

// The one place where a field's value becomes the text a control shows, and where text typed
// into a control is made ready for the field. Numbers and dates go through datos::Formato, so
// every control and grid writes them with the program's fixed settings.
namespace widgets {

// Text shown when the control does not have the focus (and in grids): the field's display
// format ("#,##0.00", "0#", "0.00%", "mmmm"), or the general form when it has none.
QString displayText(const engine::Field& field, const QVariant& value);
QString displayText(const engine::Field& field); // the value of the active record

// Text shown while the user edits: the edit format, else the display format (as numbers are
// written for editing), dates always as dd/mm/yyyy.
QString editText(const engine::Field& field, const QVariant& value);
QString editText(const engine::Field& field);

// Text typed for a numeric field, made readable by the field: thousands blanks, the currency
// sign and a trailing percent sign are dropped ("$1 234.50" -> "1234.50").
QString numberFromText(const QString& text);

// A date written with a date format: d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, "/" for
// the date separator, and literal text between quotes. An invalid date gives "".
QString formatDate(const QDate& date, const QString& format);

} // namespace widgets
