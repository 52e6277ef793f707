// The 10-digit control code of a declaration and its 5-character encoded form.

#include "output/codigo_control.h"
#include "output/error_de_salida.h"

#include "output/texto_legible.h"

#include <gtest/gtest.h>

namespace {

using salida::DatosDelCodigo;

DatosDelCodigo ejemplo()
{
    // CUIT 20000000001, May 2007, original, 1000.00 subject, 25.00 perceived, 3 lines.
    return {QStringLiteral("20000000001"), 2007, 5, 0, 1000.00, 25.00, 3};
}

TEST(CodigoDeControl, WorkedExample)
{
    // V = 300 + 2007152500 + 2000000000 = 4007152800: pairs 40 07 15 28 00.
    EXPECT_EQ(QStringLiteral("4055637648"), salida::CodigoDeControl(ejemplo()));
}

TEST(CodigoDeControl, EveryInputTakesPart)
{
    const struct {
        const char* que;
        DatosDelCodigo datos;
        const char* codigo;
    } casos[] = {
        {"rectification 1 (K one more)", {QStringLiteral("20000000001"), 2007, 5, 1, 1000.00, 25.00, 3}, "4055637748"},
        {"no lines", {QStringLiteral("20000000001"), 2007, 5, 0, 1000.00, 25.00, 0}, "4055637348"},
        // 1234.57 × 100 is not a whole number in binary; the cents must still count exactly.
        {"totals with cents", {QStringLiteral("20000000001"), 2007, 5, 0, 1234.57, 30.86, 2}, "4055656743"},
        {"the check digit of the CUIT does not count", {QStringLiteral("20000000009"), 2007, 5, 0, 1000.00, 25.00, 3},
         "4055637648"},
        // 11 integer digits: the first ten are kept (1388359331).
        {"large totals", {QStringLiteral("20000000001"), 2007, 5, 0, 98765432.10, 0.0, 1}, "6169357479"},
        // 5079505277: every pair already lies between 33 and 80.
        {"December, rectification 3", {QStringLiteral("30712345671"), 2008, 12, 3, 1500.10, 0.0, 4}, "5079505277"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.codigo), salida::CodigoDeControl(c.datos)) << c.que;
}

TEST(CodigoDeControl, PairsFoldIntoThirtyThreeToEighty)
{
    const struct {
        const char* par;
        const char* plegado;
    } casos[] = {{"80", "80"}, {"81", "62"}, {"99", "80"}, {"32", "80"}, {"33", "33"},
                 {"00", "48"}, {"07", "55"}, {"50", "50"}, {"79", "79"}, {"34", "34"}};
    for (const auto& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.plegado), salida::plegarPar(QString::fromLatin1(c.par))) << c.par;
}

TEST(CodigoDeControl, RefusesWhatCannotGiveTenDigits)
{
    DatosDelCodigo sinCuit = ejemplo();
    sinCuit.cuitAgente.clear();
    DatosDelCodigo cuitConLetras = ejemplo();
    cuitConLetras.cuitAgente = QStringLiteral("20-0000000-1");
    DatosDelCodigo anioChico = ejemplo(); // V below 10^9: fewer than ten integer digits
    anioChico.anio = 5;
    anioChico.cuitAgente = QStringLiteral("00000000011");
    DatosDelCodigo negativo = ejemplo();
    negativo.totalCobrado = -50000000.00;
    DatosDelCodigo enorme = ejemplo(); // 10^15 or more: written with an exponent
    enorme.totalCobrado = 1e14;
    for (const DatosDelCodigo* d : {&sinCuit, &cuitConLetras, &anioChico, &negativo, &enorme})
        EXPECT_THROW(salida::CodigoDeControl(*d), salida::ErrorDeSalida) << d->cuitAgente.toStdString();
}

TEST(Encriptar, AddsAFixedOffsetToEachPair)
{
    static_assert(salida::kDesplazamientos.size() == 5);
    for (int d : salida::kDesplazamientos) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 46);
    }
    const struct {
        const char* codigo;
        const char* cifrado;
    } casos[] = {
        {"4055637648", "/9JP9"}, // 40+7, 55+2, 63+11, 76+4, 48+9
        {"3333333333", "(#,%*"}, // the lowest pair at every position shows each offset
        {"8080808080", "WR[TY"}, // the highest pair: still printable, never "\" nor "|"
        {"4055685258", "/9O8C"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.cifrado), salida::Encriptar(QString::fromLatin1(c.codigo))) << c.codigo;
}

TEST(Encriptar, RefusesWhatIsNotAControlCode)
{
    for (const char* malo : {"", "405563764", "40556376480", "40556376AB", "4055637632", "8155637648", " 055637648"})
        EXPECT_THROW(salida::Encriptar(QString::fromLatin1(malo)), salida::ErrorDeSalida) << malo;
}

} // namespace
