/*
 * Turns values given to a dataset's field into the stored form of the field's type, and reads them
 * back from the dataset's active record. Reads go through value(). It returns an invalid variant
 * when there is no active record or the record is shorter than the field's index, so every
 * as-accessor then yields an empty or zero result. Writes go through setValue. convert normalises
 * and checks the value, the field's onValidate rule may refuse it by throwing, and only then does
 * the dataset store it.
 */
#include "platform/engine/field.h"

#include "platform/engine/dataset.h"
#include "platform/engine/engine_error.h"

#include <QStringEncoder>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Characters the declaration file can hold: table texts are limited to them.
bool fitsCodePage(const QString& s)
{
    // Pure ASCII text always fits. The encoder only runs when some character is at or above 0x80,
    // and any character windows-1252 cannot hold sets its error flag.
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            QStringEncoder enc("windows-1252");
            (void)enc.encode(s);
            return !enc.hasError();
        }
    return true;
}
} // namespace

Field::Field(Dataset& ds, int index, const FieldDef& def, FieldKind kind)
    : ds_(ds), index_(index), def_(def), kind_(kind)
{
}

bool Field::isNumeric() const
{
    switch (def_.type) {
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Float:
        return true;
    default:
        return false;
    }
}

void Field::setValidChars(const QString& chars, bool exclude)
{
    validChars_ = chars;
    excludeChars_ = exclude;
}

bool Field::acceptsChar(QChar c) const
{
    if (validChars_.isEmpty())
        return true;
    // With exclude off, the list names the accepted characters. With it on, the comparison flips:
    // a character in the list is refused and every other one passes.
    return validChars_.contains(c) != excludeChars_;
}

QVariant Field::value() const
{
    const Record* r = ds_.activeRecord();
    // No active record, or a record with fewer values than this field's index, reads as an invalid
    // variant, which the accessors below treat as null.
    if (!r || index_ >= int(r->values.size()))
        return {};
    return r->values[size_t(index_)];
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    if (def_.type == FieldType::Date)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (def_.type == FieldType::Float) {
        // Shortest form that reads back as the same value.
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant v = value();
    return (!v.isValid() || v.isNull()) ? 0.0 : v.toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    return (!v.isValid() || v.isNull()) ? 0 : v.toLongLong();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    return (!v.isValid() || v.isNull()) ? QDate() : v.toDate();
}

QVariant Field::convert(const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    // Text input is trimmed and parsed below; other variants are converted from their own type.
    const bool isText = v.typeId() == QMetaType::QString;
    const QString text = isText ? v.toString() : QString();
    switch (def_.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString s = v.toString();
        // Empty text stores null, so a cleared control leaves the field empty rather than holding
        // a zero-length string.
        if (s.isEmpty())
            return {};
        if (!fitsCodePage(s))
            throw EngineError(kDatasetError,
                              QStringLiteral("El campo %1 contiene caracteres no admitidos.").arg(def_.name),
                              def_.name);
        // Only Text fields are cut to their size: with size 5, 'abcdefg' is stored as 'abcde'.
        // Memo texts and a size of zero keep the whole text.
        if (def_.type == FieldType::Text && def_.size > 0 && s.size() > def_.size)
            s.truncate(def_.size);
        return s;
    }
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32: {
        qint64 n = 0;
        if (isText) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            n = t.toLongLong(&ok);
            if (!ok)
                throw EngineError(kDatasetError,
                                  QStringLiteral("'%1' no es un valor entero válido para el campo %2.").arg(t, def_.name),
                                  def_.name);
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            const double d = v.toDouble();
            // A double must be a whole number: 3.0 becomes 3, while 3.5, infinity or NaN are
            // refused. Magnitudes beyond the 32-bit limit are refused before the cast.
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 2147483647.0)
                throw EngineError(kDatasetError,
                                  QStringLiteral("'%1' no es un valor entero válido para el campo %2.")
                                      .arg(QString::number(d, 'g', 15), def_.name),
                                  def_.name);
            n = qint64(d);
        } else {
            bool ok = false;
            n = v.toLongLong(&ok);
            if (!ok)
                throw EngineError(kDatasetError,
                                  QStringLiteral("Valor no válido para el campo %1.").arg(def_.name), def_.name);
        }
        // AutoInc and Int32 share the 32-bit range and Int16 has its own, so 40000 passes an Int32
        // field but is refused by an Int16 one.
        const qint64 lo = def_.type == FieldType::Int16 ? -32768 : std::numeric_limits<qint32>::min();
        const qint64 hi = def_.type == FieldType::Int16 ? 32767 : std::numeric_limits<qint32>::max();
        if (n < lo || n > hi)
            throw EngineError(kDatasetError,
                              QStringLiteral("El valor %1 está fuera del rango del campo %2.").arg(n).arg(def_.name),
                              def_.name);
        return QVariant(n);
    }
    case FieldType::Float: {
        double d = 0;
        if (isText) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            d = t.toDouble(&ok);
            if (!ok)
                throw EngineError(kDatasetError,
                                  QStringLiteral("'%1' no es un número válido para el campo %2.").arg(t, def_.name),
                                  def_.name);
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                throw EngineError(kDatasetError,
                                  QStringLiteral("Valor no válido para el campo %1.").arg(def_.name), def_.name);
        }
        // Infinity and NaN are refused even when they arrive as a double.
        if (!std::isfinite(d))
            throw EngineError(kDatasetError,
                              QStringLiteral("El campo %1 no admite ese valor.").arg(def_.name), def_.name);
        return QVariant(d);
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDate) {
            if (!v.toDate().isValid())
                return {};
            return v;
        }
        const QString t = v.toString().trimmed();
        // An untouched date mask ("  /  /    ") means no date.
        QString digits = t;
        // Removing the mask's separators and placeholders leaves nothing when the user typed no
        // digit.
        digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
        if (digits.isEmpty())
            return {};
        // Formats are tried from strictest to loosest: two-digit day and month, then one or two
        // digits, then ISO year-month-day text.
        QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            throw EngineError(kDatasetError, QStringLiteral("'%1' no es una fecha válida.").arg(t), def_.name);
        return QVariant(d);
    }
    }
    return v;
}

void Field::setValue(const QVariant& v)
{
    // Conversion runs first, so the validation rule always sees the value in the field's type, and
    // a conversion error stops the assignment before the rule runs.
    const QVariant converted = convert(v);
    if (onValidate)
        onValidate(*this, converted);
    // The record changes only after conversion and validation both passed, so a refused value
    // leaves the old one in place.
    ds_.assign(*this, converted);
}

void Field::setAsString(const QString& text) { setValue(QVariant(text)); }

void Field::chooseLookupRow(const QVariantList& keyValues) { ds_.chooseLookupRow(*this, keyValues); }

void Field::focusControl() { ds_.requestFocus(*this); }

} // namespace engine
