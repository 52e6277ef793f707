/*
 * Table-driven tests that pin the exact text produced by datos::Formato: numbers under display
 * masks, the general number form, plain and two-digit integers, fixed two-decimal amounts,
 * dd/mm/yyyy dates read and written, and Spanish month names. The cases show the rules the
 * formatter keeps. Groups use a space and decimals a point whatever the machine's locale, halves
 * round away from zero on the exact binary value, and a result that rounds to zero has no minus
 * sign. NaN and infinities print as NAN, INF and -INF. Each case is traced with the input printed
 * to 17 significant digits, so a failure shows the exact double involved.
 */
#include "data/formatos.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdio>
#include <limits>
#include <string>

namespace {

using datos::Formato;

std::string texto(double x)
{
    // %.17g prints enough digits to identify any double, so a trace for 2.675 shows the value
    // actually stored below 2.675.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

// Shared by the non-finite cases of several tests.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CasoMascara
{
    double valor;
    const char* mascara;
    const char* esperado;
};

TEST(FormatoMascara, MascarasDelPrograma)
{
    // The cases show a space as the group separator and a point for decimals. The % mask appends
    // the sign without scaling, so 2.5 stays 2.50%.
    const CasoMascara casos[] = {
        {1234.5, "#,##0.00", "1 234.50"},
        {-1234.5, "#,##0.00", "-1 234.50"},
        {0, "#,##0.00", "0.00"},
        {0.5, "#,##0.00", "0.50"},
        {100, "#,##0.00", "100.00"},
        {1000, "#,##0.00", "1 000.00"},
        {999.999, "#,##0.00", "1 000.00"},
        {1234567.891, "#,##0.00", "1 234 567.89"},
        {-123456789012.34, "#,##0.00", "-123 456 789 012.34"},
        {1e20, "#,##0.00", "100 000 000 000 000 000 000.00"},

        {1234.5, "$#,##0.00", "$1 234.50"},
        {-1234.5, "$#,##0.00", "-$1 234.50"},
        {0, "$#,##0.00", "$0.00"},
        {1e6, "$#,##0.00", "$1 000 000.00"},
        {0.07, "$#,##0.00", "$0.07"},

        {2.5, "0.00%", "2.50%"},
        {0, "0.00%", "0.00%"},
        {100, "0.00%", "100.00%"},
        {3.125, "0.00%", "3.13%"},
        {-1.5, "0.00%", "-1.50%"},

        {1234.5, "###0.00", "1234.50"},
        {1234567.5, "###0.00", "1234567.50"},
        {0.07, "###0.00", "0.07"},

        {5, "0#", "05"},
        {12, "0#", "12"},
        {0, "0#", "00"},
        {100, "0#", "100"},
        {-5, "0#", "-05"},
        {2.5, "0#", "03"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.valor) + " " + c.mascara);
        EXPECT_EQ(Formato::mascara(c.valor, QString::fromLatin1(c.mascara)).toStdString(), c.esperado);
    }
}

// La mitad se aleja del cero, mirando el valor binario exacto; y lo que
// redondea a cero no lleva signo.
TEST(FormatoMascara, RedondeoYSigno)
{
    // Cases near a half use values whose binary form lies just above or below it, which decides
    // the result rather than the decimal text.
    const CasoMascara casos[] = {
        {0.125, "0.00", "0.13"},        // mitad exacta
        {0.375, "0.00", "0.38"},
        {-0.125, "0.00", "-0.13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {2.675, "0.00", "2.67"},        // binario por debajo de la mitad
        {1.005, "0.00", "1.00"},
        {0.005, "0.00", "0.01"},        // binario por encima
        {2.345, "0.00", "2.35"},
        {0.285, "0.00", "0.28"},
        {9.995, "0.00", "9.99"},
        {9.9951, "0.00", "10.00"},
        {999999.995, "#,##0.00", "999 999.99"},      // binario por debajo
        {999999.996, "#,##0.00", "1 000 000.00"},    // acarreo hasta el primer grupo
        {-0.001, "0.00", "0.00"},
        {-0.004999, "$#,##0.00", "$0.00"},
        {-0.0, "#,##0.00", "0.00"},
        {-0.4, "0#", "00"},
        {1e-300, "0.00", "0.00"},
        {std::numeric_limits<double>::denorm_min(), "0.00", "0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.valor) + " " + c.mascara);
        EXPECT_EQ(Formato::mascara(c.valor, QString::fromLatin1(c.mascara)).toStdString(), c.esperado);
    }
}

TEST(FormatoMascara, OtrasFormas)
{
    const CasoMascara casos[] = {
        {2.5, "0.##", "2.5"},           // decimales optativos
        {2, "0.##", "2"},
        {2.345, "0.##", "2.35"},
        {2.3, "0.0#", "2.3"},
        {2, "0.0#", "2.0"},
        {0.5, "#.00", ".50"},
        {0, "#", ""},
        {7, "000", "007"},
        {1234567, "#,##0", "1 234 567"},
        {1234567, "0,000", "1 234 567"},
        {123, "#,##0", "123"},
        {1.5, "'Total: '0.00' $'", "Total: 1.50 $"},
        {1.5, "\"#\"0.0", "#1.5"},
        {1.5, "abc", "abc"},            // sin marcadores de dígitos
        {1234.5, "", "1234.5"},         // máscara vacía: número general
        {0.1, "0.0000000000000000000000000000", "0.1000000000000000055511151231"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.valor) + " " + c.mascara);
        EXPECT_EQ(Formato::mascara(c.valor, QString::fromLatin1(c.mascara)).toStdString(), c.esperado);
    }
}

TEST(FormatoMascara, NoFinitos)
{
    // Non-finite values give the same text under every mask, including the empty one.
    for (const char* mascara : {"#,##0.00", "$#,##0.00", "0.00%", "0#", ""}) {
        SCOPED_TRACE(mascara);
        const QString m = QString::fromLatin1(mascara);
        EXPECT_EQ(Formato::mascara(kNaN, m).toStdString(), "NAN");
        EXPECT_EQ(Formato::mascara(kInf, m).toStdString(), "INF");
        EXPECT_EQ(Formato::mascara(-kInf, m).toStdString(), "-INF");
    }
}

// No depende de la configuración regional de la máquina.
TEST(FormatoMascara, IgnoraLaConfiguracionRegional)
{
    // The previous default locale is saved and restored at the end; EXPECT failures do not return
    // early, so the restore always runs.
    const QLocale anterior;
    // German uses "." for groups and "," for decimals, so any use of the default locale would
    // change these outputs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Formato::mascara(1234.5, QStringLiteral("#,##0.00")).toStdString(), "1 234.50");
    EXPECT_EQ(Formato::importeFijo(1234.5).toStdString(), "1234.50");
    EXPECT_EQ(Formato::numeroGeneral(1234.5).toStdString(), "1234.5");
    EXPECT_EQ(Formato::nombreMes(3).toStdString(), "marzo");
    QLocale::setDefault(anterior);
}

struct CasoGeneral
{
    double valor;
    const char* esperado;
};

TEST(FormatoNumeroGeneral, Casos)
{
    // The general form keeps 15 significant digits, which is why 0.1 + 0.2 prints 0.3 and 1/3
    // stops at fifteen 3s.
    const CasoGeneral casos[] = {
        {1500, "1500"},
        {1234.5, "1234.5"},
        {2.5, "2.5"},
        {0, "0"},
        {-0.0, "0"},
        {-0.12, "-0.12"},
        {100, "100"},
        {0.07, "0.07"},
        {12345.678, "12345.678"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-2.0 / 3, "-0.666666666666667"},
        {4007152800, "4007152800"},
        {2007050000 + 100000 + 2500 + 300 + 2000000000.0, "4007152800"},
        // exponente para los chicos: sólo por debajo de 0.00001
        {1.5e-6, "1.5E-6"},
        {-1.5e-6, "-1.5E-6"},
        {9.99e-6, "9.99E-6"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {0.00001, "0.00001"},
        {0.000015, "0.000015"},
        {0.0001, "0.0001"},
        {-0.00001, "-0.00001"},
        // exponente para los grandes: más de 15 cifras enteras
        {100000000000000, "100000000000000"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E15"},    // redondea a 16 cifras enteras
        {1e15, "1E15"},
        {1e16, "1E16"},
        {-1e16, "-1E16"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1234567890123445.0, "1.23456789012345E15"},  // mitad exacta: se aleja del cero
        {1234567890123455.0, "1.23456789012346E15"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        // no finitos
        {kNaN, "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.valor));
        EXPECT_EQ(Formato::numeroGeneral(c.valor).toStdString(), c.esperado);
    }
}

// Lo escrito vuelve a leerse como el mismo valor redondeado a 15 cifras:
// ningún valor pierde cifras ni las inventa.
TEST(FormatoNumeroGeneral, VuelveAlMismoValor)
{
    const double valores[] = {1234.56, 0.01, 99999.99, 12.3456789012345, 3.14159265358979,
                              1e-5, 7.5e-5, 123456789012345.0, 2.5e-7, 1e100};
    for (double v : valores) {
        for (double signo : {1.0, -1.0}) {
            const double x = signo * v;
            SCOPED_TRACE(texto(x));
            const QString escrito = Formato::numeroGeneral(x);
            char esperado[64];
            // %.14e gives 15 significant digits; the text written must parse back to exactly that
            // rounded value.
            std::snprintf(esperado, sizeof esperado, "%.14e", x);
            bool ok = false;
            EXPECT_EQ(escrito.toDouble(&ok), std::strtod(esperado, nullptr));
            EXPECT_TRUE(ok);
            // Exponents must use an upper-case E without a plus sign, as in 1.5E-6.
            EXPECT_FALSE(escrito.contains(QLatin1Char('e')));
            EXPECT_FALSE(escrito.contains(QLatin1Char('+')));
        }
    }
}

struct CasoEntero
{
    qint64 valor;
    const char* entero;
    const char* dosDigitos;
};

TEST(FormatoEnteros, PlanoYDosDigitos)
{
    // dosDigitos pads only magnitudes below 10; the sign goes before the padding, so -5 becomes
    // -05, and the qint64 extremes print in full.
    const CasoEntero casos[] = {
        {0, "0", "00"},
        {5, "5", "05"},
        {12, "12", "12"},
        {100, "100", "100"},
        {2007, "2007", "2007"},
        {5700, "5700", "5700"},
        {-5, "-5", "-05"},
        {-12, "-12", "-12"},
        {std::numeric_limits<qint64>::max(), "9223372036854775807", "9223372036854775807"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808", "-9223372036854775808"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(Formato::entero(c.valor).toStdString(), c.entero);
        EXPECT_EQ(Formato::dosDigitos(c.valor).toStdString(), c.dosDigitos);
    }
}

TEST(FormatoImporteFijo, Casos)
{
    const CasoGeneral casos[] = {
        {1234.5, "1234.50"},
        {0, "0.00"},
        {-3.1, "-3.10"},
        {1234567.891, "1234567.89"},
        {1e15, "1000000000000000.00"},
        {0.125, "0.13"},
        {2.675, "2.67"},
        {0.005, "0.01"},
        {-0.005, "-0.01"},
        {99.999, "100.00"},
        // lo que redondea a cero no lleva signo
        {-0.001, "0.00"},
        {-0.0, "0.00"},
        {kNaN, "NAN"},
        {-kInf, "-INF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.valor));
        EXPECT_EQ(Formato::importeFijo(c.valor).toStdString(), c.esperado);
        // decimalDosCifras must produce the same text as importeFijo for every case.
        EXPECT_EQ(Formato::decimalDosCifras(c.valor).toStdString(), c.esperado);
    }
}

TEST(FormatoFecha, Escritura)
{
    struct Caso
    {
        QDate fecha;
        const char* esperado;
    };
    // Years are padded to four digits; an invalid date and years outside 1 to 9999 give an empty
    // string.
    const Caso casos[] = {
        {QDate(2007, 5, 1), "01/05/2007"},
        {QDate(1999, 12, 31), "31/12/1999"},
        {QDate(2008, 2, 29), "29/02/2008"},
        {QDate(999, 1, 2), "02/01/0999"},
        {QDate(), ""},
        {QDate(10000, 1, 1), ""},
        {QDate(-5, 1, 1), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(Formato::fecha(c.fecha).toStdString(), c.esperado);
    }
}

TEST(FormatoFecha, Lectura)
{
    struct Caso
    {
        const char16_t* texto;
        QDate fecha;
    };
    // Day and month may have one or two digits and spaces may surround the parts, but the year
    // must have exactly four digits and only ASCII digits are accepted.
    const Caso casos[] = {
        {u"01/05/2007", QDate(2007, 5, 1)},
        {u"1/5/2007", QDate(2007, 5, 1)},
        {u"12/05/1999", QDate(1999, 5, 12)},
        {u"31/12/1999", QDate(1999, 12, 31)},
        {u"29/02/2008", QDate(2008, 2, 29)},
        {u" 01/05/2007 ", QDate(2007, 5, 1)},
        {u"01 / 05 / 2007", QDate(2007, 5, 1)},
        // inválidas
        {u"29/02/2007", QDate()},
        {u"31/04/2007", QDate()},
        {u"00/05/2007", QDate()},
        {u"01/13/2007", QDate()},
        {u"01/00/2007", QDate()},
        {u"01/05/0000", QDate()},
        {u"", QDate()},
        {u"01/05/07", QDate()},
        {u"01/05/20071", QDate()},
        {u"001/05/2007", QDate()},
        {u"01-05-2007", QDate()},
        {u"2007/05/01", QDate()},
        {u"05/01", QDate()},
        {u"01/05/2007x", QDate()},
        {u"a1/05/2007", QDate()},
        {u"  /  /    ", QDate()},
        {u"\u0660\u0661/05/2007", QDate()},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf16(c.texto);
        SCOPED_TRACE(t.toStdString());
        const QDate leida = Formato::leerFecha(t);
        // For cases that must be rejected only the validity is compared, since an invalid QDate
        // carries no useful value.
        EXPECT_EQ(leida.isValid(), c.fecha.isValid());
        if (c.fecha.isValid()) {
            EXPECT_EQ(leida, c.fecha);
        }
    }
}

TEST(FormatoFecha, IdaYVueltaDeUnAnioBisiesto)
{
    // Every day of the leap year 2000, including 29 February, must survive writing and reading
    // back; the loop ends when addDays reaches 2001.
    for (QDate d(2000, 1, 1); d.year() == 2000; d = d.addDays(1)) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Formato::leerFecha(Formato::fecha(d)), d);
    }
}

TEST(FormatoMeses, Nombres)
{
    const char* const esperados[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio",
                                     "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    const QStringList nombres = Formato::nombresMeses();
    ASSERT_EQ(nombres.size(), 12);
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        EXPECT_EQ(Formato::nombreMes(mes).toStdString(), esperados[mes - 1]);
        EXPECT_EQ(nombres.at(mes - 1).toStdString(), esperados[mes - 1]);
    }
    // Out-of-range months, including both int extremes, give an empty name.
    for (int mes : {0, 13, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(mes);
        EXPECT_TRUE(Formato::nombreMes(mes).isEmpty());
    }
}

}  // namespace
