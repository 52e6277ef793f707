/*
 * Checks how amounts become Spanish words: xIntToLletres spells a whole number, xxIntToLletres
 * spells one group of three digits, and ImporteEnLetras builds the whole "Son Pesos: ... con
 * N/100." line from a double. Each table-driven test walks an array of inputs and expected texts.
 * It compares the exact std::string, blanks included, under SCOPED_TRACE so that a failure names
 * the input. The amount lines hold the same words as the whole-number table, with the leading
 * blank gone and only the first letter in capitals.
 */
#include "data/importe_en_letras.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>

namespace {

// One input and the exact text expected for it, shared by the whole-number table and the
// three-digit table.
struct CasoEntero
{
    qint32 n;
    const char* palabras;
};

// Los blancos dobles, iniciales y finales son parte del texto impreso.
TEST(ImporteEnLetras, EnterosEnPalabras)
{
    // Covers each wording boundary: the teens from 16 on, 20 and the twenties, the tens joined by
    // "Y", and 100 against CIENTO. It also covers UN MILLON against MILLONES and negatives under
    // MENOS. Four values past ±999 999 999 fall back to their digits, up to both qint32 limits.
    const CasoEntero casos[] = {
        {0, "Cero"},
        {1, "UNO"},
        {9, "NUEVE"},
        {10, "DIEZ"},
        {15, "QUINCE"},
        {16, " DIECISEIS"},
        {19, " DIECINUEVE"},
        {20, " VEINTE "},
        {21, " VEINTIUNO"},
        {29, " VEINTINUEVE"},
        {30, " TREINTA"},
        {31, " TREINTA Y UNO"},
        {99, " NOVENTA Y NUEVE"},
        {100, " CIEN "},
        {101, "CIENTO UNO"},
        {110, "CIENTO DIEZ"},
        {116, "CIENTO  DIECISEIS"},
        {120, "CIENTO  VEINTE "},
        {200, "DOSCIENTOS "},
        {500, "QUINIENTOS "},
        {999, "NOVECIENTOS  NOVENTA Y NUEVE"},
        {1000, " MIL "},
        {1001, " MIL UNO"},
        {1100, " MIL  CIEN "},
        {2000, "DOS MIL "},
        {21000, " VEINTIUNO MIL "},
        {100000, " CIEN  MIL "},
        {101000, "CIENTO UNO MIL "},
        {1000000, " UN MILLON "},
        {1000001, " UN MILLON UNO"},
        {1001000, " UN MILLON  MIL "},
        {2000000, "DOS MILLONES "},
        {2500000, "DOS MILLONES QUINIENTOS  MIL "},
        {1234567, " UN MILLON DOSCIENTOS  TREINTA Y CUATRO MIL QUINIENTOS  SESENTA Y SIETE"},
        {100000000, " CIEN  MILLONES "},
        {999999999,
         "NOVECIENTOS  NOVENTA Y NUEVE MILLONES NOVECIENTOS  NOVENTA Y NUEVE MIL NOVECIENTOS  NOVENTA Y NUEVE"},
        {-5, "MENOS CINCO"},
        {-1, "MENOS UNO"},
        {-16, "MENOS  DIECISEIS"},
        {-1000, "MENOS  MIL "},
        {-999999999,
         "MENOS NOVECIENTOS  NOVENTA Y NUEVE MILLONES NOVECIENTOS  NOVENTA Y NUEVE MIL NOVECIENTOS  NOVENTA Y NUEVE"},
        // sin palabras más allá de 999 999 999: los dígitos
        {1000000000, "1000000000"},
        {-1000000000, "-1000000000"},
        {std::numeric_limits<qint32>::max(), "2147483647"},
        {std::numeric_limits<qint32>::min(), "-2147483648"},
    };
    for (const auto& c : casos) {
        // Prints n with any failure, since the loop would otherwise report only the line of the
        // EXPECT_EQ.
        SCOPED_TRACE(c.n);
        EXPECT_EQ(datos::xIntToLletres(c.n).toStdString(), c.palabras);
    }
}

TEST(ImporteEnLetras, GrupoDeTresCifras)
{
    // A lone group has words only from 1 to 999; 0, negatives, 1000 and both qint32 limits give an
    // empty string, so the group spelling alone never yields MENOS, MIL or the digit fallback.
    const CasoEntero casos[] = {
        {1, "UNO"},
        {20, " VEINTE "},
        {100, " CIEN "},
        {116, "CIENTO  DIECISEIS"},
        {999, "NOVECIENTOS  NOVENTA Y NUEVE"},
        // fuera de 1..999 no hay palabras
        {0, ""},
        {-1, ""},
        {1000, ""},
        {std::numeric_limits<qint32>::max(), ""},
        {std::numeric_limits<qint32>::min(), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(datos::xxIntToLletres(c.n).toStdString(), c.palabras);
    }
}

// An amount and the whole line expected for it; the line is empty for a non-finite amount.
struct CasoImporte
{
    double importe;
    const char* linea;
};

TEST(ImporteEnLetras, LineaSonPesos)
{
    // Cents come from the binary value of the fraction, with ties going to the even cent: 0.125 is
    // an exact tie and gives 12, while 2.675 is stored slightly below 2.675 and gives 67. The
    // fraction is never carried, so 0.999 gives Cero with 100/100, and -5.25 keeps its sign in the
    // cents as -25/100. Integer parts past qint32, such as 2147483648 and 1e20, still print all
    // their digits.
    const CasoImporte casos[] = {
        {0, "Son Pesos: Cero con 0/100."},
        {21.07, "Son Pesos: Veintiuno con 7/100."},
        {100, "Son Pesos: Cien  con 0/100."},
        {1234.50, "Son Pesos: Mil doscientos  treinta y cuatro con 50/100."},
        {2500000.75, "Son Pesos: Dos millones quinientos  mil  con 75/100."},
        {1234.05, "Son Pesos: Mil doscientos  treinta y cuatro con 5/100."},
        {1, "Son Pesos: Uno con 0/100."},
        {16.5, "Son Pesos: Dieciseis con 50/100."},
        {20.2, "Son Pesos: Veinte  con 20/100."},
        {1000, "Son Pesos: Mil  con 0/100."},
        {116.99, "Son Pesos: Ciento  dieciseis con 99/100."},
        {1000000.01, "Son Pesos: Un millon  con 1/100."},
        {999999999.99,
         "Son Pesos: Novecientos  noventa y nueve millones novecientos  noventa y nueve mil novecientos  "
         "noventa y nueve con 99/100."},
        {0.5, "Son Pesos: Cero con 50/100."},
        // centavos con empate al par, sobre el valor binario
        {0.125, "Son Pesos: Cero con 12/100."},
        {0.375, "Son Pesos: Cero con 38/100."},
        {2.675, "Son Pesos: Dos con 67/100."},
        // la fracción tal cual: no se lleva al peso siguiente ni pierde el signo
        {0.999, "Son Pesos: Cero con 100/100."},
        {-5, "Son Pesos: Menos cinco con 0/100."},
        {-5.25, "Son Pesos: Menos cinco con -25/100."},
        // más allá de 999 999 999: los dígitos de la parte entera
        {1000000000, "Son Pesos: 1000000000 con 0/100."},
        {1234567890.25, "Son Pesos: 1234567890 con 25/100."},
        {-1000000000.5, "Son Pesos: -1000000000 con -50/100."},
        {2147483648.0, "Son Pesos: 2147483648 con 0/100."},
        {1e20, "Son Pesos: 100000000000000000000 con 0/100."},
        // no finitos: sin texto
        {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        EXPECT_EQ(datos::ImporteEnLetras(c.importe).toStdString(), c.linea);
    }
}

TEST(ImporteEnLetras, MayorDoubleSeEscribeConTodasSusCifras)
{
    // The largest finite double has an integer part of 309 digits, more than any fixed-width
    // integer can hold, so these digits cannot pass through such an integer.
    const QString linea = datos::ImporteEnLetras(std::numeric_limits<double>::max());
    ASSERT_TRUE(linea.startsWith(QStringLiteral("Son Pesos: 17976931348623157")));
    ASSERT_TRUE(linea.endsWith(QStringLiteral(" con 0/100.")));
    // Both "Son Pesos: " and " con 0/100." are 11 characters long, so mid(11, size - 22) keeps
    // exactly the digits between them.
    const QString cifras = linea.mid(11, linea.size() - 11 - 11);
    EXPECT_EQ(cifras.size(), 309);
    for (QChar c : cifras)
        ASSERT_TRUE(c.isDigit()) << cifras.toStdString();
}

}  // namespace
