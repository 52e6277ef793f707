/*
 * Turns field values into display or edit text, and typed numeric text into a form the field can
 * read. Numbers and general dates go through datos::Formato. formatDate parses its format itself,
 * a run of d, m or y letters at a time.
 */
#include "widgets/field_text.h"

#include "data/formatos.h"
#include "platform/engine/field.h"

#include <algorithm>

namespace widgets {

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

const char* const kDayNames[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

// QDate::dayOfWeek runs from 1 (Monday) to 7, hence the -1 into the table.
QString dayName(const QDate& d) { return QString::fromUtf8(kDayNames[d.dayOfWeek() - 1]); }

// Length of the run of `c` (ignoring case) starting at `i`.
int runLength(const QString& s, int i, QChar c)
{
    int n = 0;
    while (i + n < s.size() && s.at(i + n).toLower() == c)
        ++n;
    return n;
}

QString numberText(const engine::Field& field, const QVariant& value, const QString& format)
{
    // With no format, Float uses the general form and the integer types are written from
    // toLongLong. Any format goes through the mask as a double.
    if (format.isEmpty()) {
        if (field.type() == engine::FieldType::Float)
            return datos::Formato::numeroGeneral(value.toDouble());
        return datos::Formato::entero(value.toLongLong());
    }
    return datos::Formato::mascara(value.toDouble(), format);
}

} // namespace

QString formatDate(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return {};
    if (format.isEmpty())
        return datos::Formato::fecha(date);
    // For example, "dd/mm/yyyy" on 5 March 2024 gives "05", the date separator, "03", the
    // separator, then "2024".
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        // Quoted text is copied as it stands; an unclosed quote takes the rest of the format.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? int(format.size()) : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            out += datos::Formato::separadorFecha;
            ++i;
            continue;
        }
        // The letters ignore case: "DD" and "dd" both give the two-digit day.
        const int n = (lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y')) ? runLength(format, i, lc) : 0;
        if (lc == QLatin1Char('d') && n > 0) {
            // Runs longer than 4 are split: "ddddd" gives the full day name and then the day
            // number.
            const int take = std::min(n, 4);
            if (take == 1)
                out += QString::number(date.day());
            else if (take == 2)
                out += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            else if (take == 3)
                out += dayName(date).left(3);
            else
                out += dayName(date);
            i += take;
        } else if (lc == QLatin1Char('m') && n > 0) {
            const int take = std::min(n, 4);
            if (take == 1)
                out += QString::number(date.month());
            else if (take == 2)
                out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else if (take == 3)
                out += datos::Formato::nombreMes(date.month()).left(3);
            else
                out += datos::Formato::nombreMes(date.month());
            i += take;
        } else if (lc == QLatin1Char('y') && n > 0) {
            // Three or more y's give the four-digit year and consume at most 4; one or two give
            // the last two digits, so 2024 with "yy" gives "24".
            if (n >= 3) {
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
                i += std::min(n, 4);
            } else {
                out += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
                i += n;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString displayText(const engine::Field& field, const QVariant& value)
{
    // A null or invalid value shows as empty text for every type.
    if (isNull(value))
        return {};
    switch (field.type()) {
    case engine::FieldType::Date:
        return formatDate(value.toDate(), field.displayFormat);
    case engine::FieldType::AutoInc:
    case engine::FieldType::Int16:
    case engine::FieldType::Int32:
    case engine::FieldType::Float:
        return numberText(field, value, field.displayFormat);
    case engine::FieldType::Text:
    case engine::FieldType::Memo:
        break;
    }
    return value.toString();
}

QString displayText(const engine::Field& field) { return displayText(field, field.value()); }

QString editText(const engine::Field& field, const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (field.type()) {
    case engine::FieldType::Date:
        // While editing, dates always use the general date form and ignore the display format.
        return datos::Formato::fecha(value.toDate());
    case engine::FieldType::AutoInc:
    case engine::FieldType::Int16:
    case engine::FieldType::Int32:
    case engine::FieldType::Float:
        return numberText(field, value, field.editFormat.isEmpty() ? field.displayFormat : field.editFormat);
    case engine::FieldType::Text:
    case engine::FieldType::Memo:
        break;
    }
    return value.toString();
}

QString editText(const engine::Field& field) { return editText(field, field.value()); }

QString numberFromText(const QString& text)
{
    QString s = text.trimmed();
    s.remove(datos::Formato::separadorMiles);
    s.remove(QLatin1Char('$'));
    // Only one trailing percent sign is removed, after trimming.
    if (s.endsWith(QLatin1Char('%')))
        s.chop(1);
    return s;
}

} // namespace widgets
