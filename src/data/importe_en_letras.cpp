/*
 * Turns an amount into the Spanish words of the "Son Pesos" line. xxIntToLletres spells one group
 * of 1..999 from the three tables. xIntToLletres joins the millions, thousands and units groups
 * with their own connecting pieces. ImporteEnLetras truncates the amount, spells or prints its
 * integer part, recases it and appends the cents from CentavosRedondeados. The pieces keep their
 * blanks, so doubled spaces carry through to the result.
 */
#include "data/importe_en_letras.h"

#include "data/redondeo.h"

#include <cmath>
#include <cstdio>

namespace datos {

namespace {

// Índices 1..15; el 0 no se usa.
const char* const kUnidades[16] = {
    "",      "UNO",  "DOS",   "TRES",   "CUATRO",  "CINCO",
    "SEIS",  "SIETE", "OCHO", "NUEVE",  "DIEZ",    "ONCE",
    "DOCE",  "TRECE", "CATORCE", "QUINCE"};

// Índices 1..9.
const char* const kCentenas[10] = {
    "",           "CIENTO",      "DOSCIENTOS", "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// Índices 1..9.
const char* const kDecenas[10] = {
    "",          "DIECI",   "VEINTI",  "TREINTA", "CUARENTA",
    "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};

// This is the largest magnitude the tables can spell. Up to it, the millions group stays within
// the 1..999 that xxIntToLletres accepts, and the value fits a qint32.
constexpr qint64 kMayorConPalabras = 999999999;

}  // namespace

QString xxIntToLletres(int n)
{
    if (n < 1 || n > 999)
        return QString();
    // One hundred on its own is "CIEN". The range 101..199 uses "CIENTO" from the table.
    if (n == 100)
        return QStringLiteral(" CIEN ");

    QString texto;
    const int centena = n / 100;
    const int resto = n % 100;
    const int decena = resto / 10;
    const int unidad = resto % 10;

    if (centena > 0) {
        texto += QLatin1String(kCentenas[centena]);
        texto += QLatin1Char(' ');
    }
    // For tens and units, 1..15 come whole from kUnidades and 20 is its own word. 16..99 join a
    // tens prefix with the unit: 16 -> " DIECISEIS", 25 -> " VEINTICINCO", 47 -> " CUARENTA Y
    // SIETE", 30 -> " TREINTA".
    if (resto > 0) {
        if (resto == 20) {
            texto += QLatin1String(" VEINTE ");
        } else if (resto < 16) {
            texto += QLatin1String(kUnidades[resto]);
        } else {
            texto += QLatin1Char(' ');
            texto += QLatin1String(kDecenas[decena]);
            // "Y" goes between tens and unit only from thirty up. DIECI and VEINTI are prefixes
            // that take the unit directly.
            if (decena > 2 && unidad != 0)
                texto += QLatin1String(" Y ");
            if (unidad > 0)
                texto += QLatin1String(kUnidades[unidad]);
        }
    }
    return texto;
}

QString xIntToLletres(qint32 n)
{
    // En 64 bits para que la magnitud de -2147483648 no desborde.
    const qint64 valor = n;
    const qint64 magnitud = valor < 0 ? -valor : valor;
    if (magnitud > kMayorConPalabras)
        return QString::number(valor);

    QString texto;
    if (valor == 0)
        texto = QStringLiteral("Cero");
    else if (valor < 0)
        texto = QStringLiteral("MENOS ");

    const int millones = static_cast<int>(magnitud / 1000000);
    // One million and one thousand have fixed singular forms, so 1000 gives " MIL " rather than
    // "UNO MIL ". Zero adds nothing here or below, leaving "Cero".
    if (millones == 1) {
        texto += QLatin1String(" UN MILLON ");
    } else if (millones > 1) {
        texto += xxIntToLletres(millones);
        texto += QLatin1String(" MILLONES ");
    }

    const int miles = static_cast<int>(magnitud % 1000000 / 1000);
    if (miles == 1) {
        texto += QLatin1String(" MIL ");
    } else if (miles > 1) {
        texto += xxIntToLletres(miles);
        texto += QLatin1String(" MIL ");
    }

    const int unidades = static_cast<int>(magnitud % 1000);
    if (unidades > 0)
        texto += xxIntToLletres(unidades);
    return texto;
}

QString ImporteEnLetras(double x)
{
    if (!std::isfinite(x))
        return QString();

    const double entero = std::trunc(x);
    QString palabras;
    // Below the limit the truncated value fits qint32 exactly: 1234.50 -> 1234 -> " MIL DOSCIENTOS
    // TREINTA Y CUATRO".
    if (std::fabs(entero) <= static_cast<double>(kMayorConPalabras)) {
        palabras = xIntToLletres(static_cast<qint32>(entero));
    } else {
        // Sin palabras para esta magnitud: los dígitos de la parte entera,
        // que en un double de esta magnitud es exacta.
        char digitos[400];
        // The largest finite double has 309 integer digits, so the buffer holds them with a sign
        // and the terminator.
        std::snprintf(digitos, sizeof digitos, "%.0f", entero);
        palabras = QString::fromLatin1(digitos);
    }

    // Fuera blancos y caracteres de control iniciales.
    qsizetype inicio = 0;
    while (inicio < palabras.size() && palabras.at(inicio).unicode() <= u' ')
        ++inicio;
    // After the leading blanks go, the whole text is lowered and only its first character raised:
    // " MIL DOSCIENTOS..." -> "Mil doscientos...". For a negative amount written in digits, the
    // first character is "-" and stays as it is.
    palabras = palabras.mid(inicio).toLower();
    if (!palabras.isEmpty())
        palabras[0] = palabras.at(0).toUpper();

    // x - trunc(x) es exacto en double: la fracción con el signo de x.
    const long long centavos = CentavosRedondeados(x - entero);

    // Trailing blanks from the pieces stay, so 1000 gives "Son Pesos: Mil  con 0/100.".
    return QStringLiteral("Son Pesos: ") + palabras + QStringLiteral(" con ")
        + QString::number(centavos) + QStringLiteral("/100.");
}

}  // namespace datos
