/*
 * Turns numbers and dates into text using Formato's separators and its own rounding. A double is
 * first written as the exact decimal expansion of its binary value by decimalExacto, and that
 * string is then rounded half away from zero. For example, 2.675 is stored as 2.67499999…, so with
 * two decimals it gives 2.67. A mask is parsed by analizarMascara into a Patron (prefix, minimum
 * and maximum digits, grouping, suffix), and aplicarPatron renders a value with it. numeroGeneral
 * produces up to 15 significant digits, trying a fast to_chars path and falling back to
 * numeroGeneralExacto.
 */
#include "data/formatos.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace datos {

namespace {

// Desarrollo decimal exacto de un valor finito no negativo: "1234.5",
// "0.1000000000000000055511151231257827021181583404541015625", "1500".
// Un double es m * 2^e con m entero; si e < 0 su fracción tiene exactamente
// -e cifras (quitados los ceros binarios finales de m), y printf con esa
// precisión las escribe todas sin redondear nada.
std::string decimalExacto(double a)
{
    // frexp gives a = mantisa·2^exponente2 with mantisa in [0.5, 1), and scaling by 2^53 makes it
    // an integer. For 1.5: m = 3·2^51 and e = −52, and stripping 51 zero bits leaves m = 3, e =
    // −1, so one decimal gives "1.5".
    int exponente2 = 0;
    const double mantisa = std::frexp(a, &exponente2);
    auto m = static_cast<std::uint64_t>(std::ldexp(mantisa, 53));
    int e = exponente2 - 53;
    while (e < 0 && m != 0 && (m & 1u) == 0) {
        m >>= 1;
        ++e;
    }
    // When e ≥ 0 the value is an integer and is printed without decimals; zero also gives "0".
    const int cifrasDecimales = (e < 0 && m != 0) ? -e : 0;
    // The first call only measures the length; the buffer adds room for the terminator, which is
    // cut off afterwards.
    const int largo = std::snprintf(nullptr, 0, "%.*f", cifrasDecimales, a);
    std::string texto(static_cast<std::size_t>(largo) + 1, '\0');
    std::snprintf(texto.data(), texto.size(), "%.*f", cifrasDecimales, a);
    texto.resize(static_cast<std::size_t>(largo));
    return texto;
}

// Suma uno a una tira de dígitos decimales; devuelve true si hubo acarreo
// más allá de la primera cifra (la tira queda en ceros).
bool incrementar(std::string& cifras)
{
    // Works from the rightmost digit: "199" becomes "200" and returns false, while "99" becomes
    // "00" and returns true.
    for (auto i = cifras.size(); i-- > 0;) {
        if (cifras[i] != '9') {
            ++cifras[i];
            return false;
        }
        cifras[i] = '0';
    }
    return true;
}

// Parte entera y decimal de |v| con `decimales` cifras decimales, redondeado
// el valor binario exacto con la mitad alejándose del cero: con el
// desarrollo exacto a la vista, basta mirar si la cifra siguiente es >= 5.
struct Fijo
{
    std::string entera;   // sin ceros a la izquierda; vacía si es cero
    std::string decimal;  // exactamente `decimales` cifras
};

Fijo redondearFijo(double v, int decimales)
{
    const std::string exacto = decimalExacto(std::fabs(v));
    const auto punto = exacto.find('.');
    std::string entera = exacto.substr(0, punto);
    std::string fraccion = punto == std::string::npos ? std::string() : exacto.substr(punto + 1);
    const auto cuantas = static_cast<std::size_t>(decimales);
    // The padding guarantees that fraccion[cuantas] exists: 2.5 with 0 decimals keeps "5", and 1
    // with 2 decimals becomes "000".
    if (fraccion.size() <= cuantas)
        fraccion.append(cuantas + 1 - fraccion.size(), '0');

    std::string cifras = entera + fraccion.substr(0, cuantas);
    // The digit after the last kept one decides the rounding. For 99.5 with 0 decimals, "99"
    // becomes "00" with a carry and then "100"; −2.5 rounds on |v| to 3, and the caller adds the
    // sign.
    if (fraccion[cuantas] >= '5' && incrementar(cifras))
        cifras.insert(cifras.begin(), '1');

    Fijo resultado;
    resultado.decimal = cifras.substr(cifras.size() - cuantas);
    // Leading zeros are removed, so a zero integer part is empty: 0.004 with 2 decimals gives
    // entera "" and decimal "00".
    resultado.entera = cifras.substr(0, cifras.size() - cuantas);
    const auto primera = resultado.entera.find_first_not_of('0');
    resultado.entera.erase(0, primera == std::string::npos ? resultado.entera.size() : primera);
    return resultado;
}

QString noFinito(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// minEnteros counts integer positions from the first '0' on; minDecimales is the position of the
// last decimal '0'; maxDecimales counts every decimal position; agrupar records a ',' before the
// point.
struct Patron
{
    QString prefijo;
    QString sufijo;
    int minEnteros = 0;
    int minDecimales = 0;
    int maxDecimales = 0;
    bool agrupar = false;
    bool hayDigitos = false;
};

bool esMarcador(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// "$#,##0.00#" yields prefijo "$", agrupar true, minEnteros 1, minDecimales 2 and maxDecimales 3.
Patron analizarMascara(const QString& mascara)
{
    Patron patron;
    const qsizetype n = mascara.size();
    qsizetype i = 0;

    // Literales, con o sin comillas; si pararEnMarcador, hasta el primer
    // marcador fuera de comillas.
    const auto leerLiteral = [&](QString& destino, bool pararEnMarcador) {
        while (i < n) {
            const QChar c = mascara.at(i);
            // Quoted text is copied as it stands, markers included. An unclosed quote takes the
            // rest of the mask.
            if (c == u'\'' || c == u'"') {
                qsizetype fin = mascara.indexOf(c, i + 1);
                if (fin < 0)
                    fin = n;
                destino += mascara.mid(i + 1, fin - i - 1);
                i = fin < n ? fin + 1 : n;
                continue;
            }
            // The prefix stops at the first unquoted marker. The suffix is read to the end, so
            // markers that follow the digit run become literal text.
            if (pararEnMarcador && esMarcador(c))
                return;
            destino += c;
            ++i;
        }
    };

    leerLiteral(patron.prefijo, true);

    bool enDecimales = false;
    bool vistoCero = false;
    int decimales = 0;
    // The digit run ends at the first character that is not a marker: in "0.00 pesos" the suffix
    // is " pesos".
    while (i < n && esMarcador(mascara.at(i))) {
        const QChar c = mascara.at(i++);
        if (c == u'.') {
            enDecimales = true;
        } else if (c == u',') {
            if (!enDecimales)
                patron.agrupar = true;
        } else {
            patron.hayDigitos = true;
            if (enDecimales) {
                ++decimales;
                // A '#' after the last decimal '0' is optional, so "0.#0" still forces two
                // decimals.
                if (c == u'0')
                    patron.minDecimales = decimales;
            } else {
                // '#' positions before the first '0' add no forced digits, but every position
                // after it does, so "0#" forces two integer digits.
                vistoCero = vistoCero || c == u'0';
                if (vistoCero)
                    ++patron.minEnteros;
            }
        }
    }
    patron.maxDecimales = decimales;

    leerLiteral(patron.sufijo, false);
    return patron;
}

QString aplicarPatron(double v, const Patron& patron)
{
    // Non-finite values ignore the mask entirely.
    if (!std::isfinite(v))
        return noFinito(v);
    // A mask with no digit markers prints only its literals, whatever the value.
    if (!patron.hayDigitos)
        return patron.prefijo + patron.sufijo;

    Fijo fijo = redondearFijo(v, patron.maxDecimales);
    // Trailing zeros are trimmed down to minDecimales: 1.5 with "0.0##" rounds to "500", which is
    // trimmed to "5".
    while (fijo.decimal.size() > static_cast<std::size_t>(patron.minDecimales)
           && fijo.decimal.back() == '0')
        fijo.decimal.pop_back();

    // esCero keeps the minus sign off results like −0.001 with two decimals, which prints as a
    // plain zero.
    const bool esCero = fijo.entera.empty() && fijo.decimal.find_first_not_of('0') == std::string::npos;

    std::string entera = fijo.entera;
    // With minEnteros 0, the value 0.5 has an empty integer part and the text begins with the
    // decimal separator.
    if (entera.size() < static_cast<std::size_t>(patron.minEnteros))
        entera.insert(0, static_cast<std::size_t>(patron.minEnteros) - entera.size(), '0');

    QString texto;
    // The minus sign goes before the prefix.
    if (v < 0 && !esCero)
        texto += QLatin1Char('-');
    texto += patron.prefijo;
    for (std::size_t k = 0; k < entera.size(); ++k) {
        // A separator goes before each digit that has a multiple of three digits after it, so
        // "1234567" gets separators before "234" and "567".
        if (patron.agrupar && k > 0 && (entera.size() - k) % 3 == 0)
            texto += Formato::separadorMiles;
        texto += QLatin1Char(entera[k]);
    }
    // The decimal separator appears only if decimals survive the trimming.
    if (!fijo.decimal.empty()) {
        texto += Formato::separadorDecimal;
        texto += QLatin1String(fijo.decimal.data(), static_cast<qsizetype>(fijo.decimal.size()));
    }
    texto += patron.sufijo;
    return texto;
}

// Equivalent to the mask "0.00": one integer digit at least, exactly two decimals and no grouping.
Patron patronImporteFijo()
{
    Patron patron;
    patron.minEnteros = 1;
    patron.minDecimales = 2;
    patron.maxDecimales = 2;
    patron.hayDigitos = true;
    return patron;
}

const char* const kMeses[12] = {"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};

}  // namespace

QString Formato::mascara(double v, const QString& mask)
{
    // An empty mask falls back to the general number format.
    if (mask.isEmpty())
        return numeroGeneral(v);
    return aplicarPatron(v, analizarMascara(mask));
}

QString Formato::numeroGeneralExacto(double v)
{
    constexpr std::size_t kCifras = 15;
    if (!std::isfinite(v))
        return noFinito(v);
    if (v == 0)
        return QStringLiteral("0");

    // Cifras significativas del valor exacto y exponente decimal de la
    // primera: |v| = c1.c2c3... * 10^exponente.
    const std::string exacto = decimalExacto(std::fabs(v));
    const auto punto = exacto.find('.');
    const std::size_t cifrasEnteras = punto == std::string::npos ? exacto.size() : punto;
    std::string todas = exacto;
    if (punto != std::string::npos)
        todas.erase(punto, 1);
    const auto primera = todas.find_first_not_of('0');
    // Exponent of the first significant digit: "1234.5" gives 4 − 0 − 1 = 3, and "0.5" gives 1 − 1
    // − 1 = −1.
    int exponente = static_cast<int>(cifrasEnteras) - static_cast<int>(primera) - 1;
    std::string cifras = todas.substr(primera);

    if (cifras.size() > kCifras) {
        const bool subir = cifras[kCifras] >= '5';
        cifras.resize(kCifras);
        // A carry out of fifteen nines leaves all zeros, so a leading '1' is inserted, one digit
        // is dropped to stay at 15 and the exponent rises by one.
        if (subir && incrementar(cifras)) {
            cifras.insert(cifras.begin(), '1');
            cifras.pop_back();
            ++exponente;
        }
    }
    // v is not zero, so at least one nonzero digit remains and the erase never runs past the
    // string.
    const auto ultima = cifras.find_last_not_of('0');
    cifras.erase(ultima + 1);

    QString texto;
    if (v < 0)
        texto += QLatin1Char('-');
    const auto agregar = [&texto](const std::string& s) {
        texto += QLatin1String(s.data(), static_cast<qsizetype>(s.size()));
    };

    // Scientific form applies outside 10^−5 ≤ |v| < 10^15: 1e20 gives "1E20" and 0.000001 gives
    // "1E-6", while 0.00001 stays positional.
    if (exponente >= static_cast<int>(kCifras) || exponente < -5) {
        texto += QLatin1Char(cifras[0]);
        if (cifras.size() > 1) {
            texto += separadorDecimal;
            agregar(cifras.substr(1));
        }
        texto += QLatin1Char('E');
        texto += QString::number(exponente);
        return texto;
    }

    // For exponent −3, "0" and the separator are followed by two zeros and then the digits.
    if (exponente < 0) {
        texto += QLatin1Char('0');
        texto += separadorDecimal;
        agregar(std::string(static_cast<std::size_t>(-exponente - 1), '0'));
        agregar(cifras);
        return texto;
    }

    // Missing integer digits are filled with zeros: 1500 has cifras "15" and enteras 4, so it
    // prints "1500".
    const auto enteras = static_cast<std::size_t>(exponente) + 1;
    if (cifras.size() <= enteras) {
        agregar(cifras);
        agregar(std::string(enteras - cifras.size(), '0'));
    } else {
        agregar(cifras.substr(0, enteras));
        texto += separadorDecimal;
        agregar(cifras.substr(enteras));
    }
    return texto;
}

QString Formato::entero(qint64 v)
{
    return QString::number(v);
}

// Pads to two digits with the sign in front: −5 gives "-05", 7 gives "07" and 123 stays "123".
QString Formato::dosDigitos(qint64 v)
{
    // La magnitud en sin signo: -9223372036854775808 no cabe en qint64.
    const quint64 magnitud = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
    QString cifras = QString::number(magnitud);
    if (cifras.size() < 2)
        cifras.prepend(QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + cifras : cifras;
}

QString Formato::importeFijo(double v)
{
    // The pattern is built once and shared by every call.
    static const Patron patron = patronImporteFijo();
    return aplicarPatron(v, patron);
}

QString Formato::decimalDosCifras(double v)
{
    return importeFijo(v);
}

QString Formato::fecha(const QDate& d)
{
    // Writes day/month/year with two, two and four digits. Invalid dates and years outside 1 to
    // 9999 give an empty string.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return QString();
    return QString::asprintf("%02d/%02d/%04d", d.day(), d.month(), d.year());
}

QDate Formato::leerFecha(const QString& texto)
{
    // Accepts one- or two-digit day and month, a four-digit year and spaces around each part. A
    // day the month lacks makes QDate return an invalid date.
    static const QRegularExpression forma(
        QStringLiteral("^ *([0-9]{1,2}) */ *([0-9]{1,2}) */ *([0-9]{4}) *$"));
    const QRegularExpressionMatch partes = forma.match(texto);
    if (!partes.hasMatch())
        return QDate();
    return QDate(partes.captured(3).toInt(), partes.captured(2).toInt(), partes.captured(1).toInt());
}

QString Formato::nombreMes(int mes)
{
    // Out-of-range months give an empty string.
    if (mes < 1 || mes > 12)
        return QString();
    return QLatin1String(kMeses[mes - 1]);
}

QStringList Formato::nombresMeses()
{
    QStringList nombres;
    nombres.reserve(12);
    for (const char* nombre : kMeses)
        nombres << QLatin1String(nombre);
    return nombres;
}

QString Formato::numeroGeneral(double v)
{
    // Short path for ordinary amounts (0.00001 <= |v| < 10^15): the shortest decimal writing
    // of a double is within half an ulp of it, far less than half a step of 15 significant
    // digits, so when it has 15 digits or fewer it is the value rounded to 15 digits.
    const double a = std::fabs(v);
    if (!(a >= 1e-5 && a < 1e15))
        return numeroGeneralExacto(v);
    char texto[64];
    // to_chars in fixed format writes the shortest text that reads back as the same double.
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::fixed);
    if (error != std::errc())
        return numeroGeneralExacto(v);
    // Counts significant digits from the first nonzero one, and hastaUltima ends at the last
    // nonzero digit. 1500 gives cifras 4 and hastaUltima 2, so trailing integer zeros do not
    // count.
    int cifras = 0, hastaUltima = 0;
    bool empezo = false;
    for (const char* p = texto; p != fin; ++p) {
        if (*p < '0' || *p > '9')
            continue;
        if (*p != '0')
            empezo = true;
        if (empezo) {
            ++cifras;
            if (*p != '0')
                hastaUltima = cifras;
        }
    }
    // More than 15 significant digits need real rounding, so the exact path takes over.
    if (hastaUltima > 15)
        return numeroGeneralExacto(v);
    return QString::fromLatin1(texto, fin - texto);
}

}  // namespace datos
