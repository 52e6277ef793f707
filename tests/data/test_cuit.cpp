#include "data/cuit.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct CasoCuit
{
    const char16_t* texto;
    bool valida;
};

TEST(Cuit, Casos)
{
    const CasoCuit casos[] = {
        {u"", true},
        {u"20123456786", true},   // resto 5 -> dígito 6
        {u"20000000010", true},   // resto 1 -> dígito 0 (no 9)
        {u"20000000019", false},
        {u"20000000001", true},   // resto 10 -> dígito 1
        {u"27345678900", true},   // resto 0 -> 11 -> dígito 0
        {u"23000000000", true},
        {u"30000000007", true},
        {u"20123456787", false},
        {u"00000000000", false},  // el dígito cuadra, pero el valor es 0
        {u"00000000001", false},
        // largo distinto de 11
        {u"2012345678", false},
        {u"201234567860", false},
        {u"2", false},
        {u"20-12345678-6", false},
        // caracteres que no son dígitos decimales
        {u"2012345678a", false},
        {u"20-1234567-", false},
        {u" 2012345678", false},
        {u"2012345678 ", false},
        {u"+2012345678", false},
        {u"2.012345678", false},
        {u"           ", false},
        {u"\u0662\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0666", false},  // dígitos arábigos
        {u"\uFF12\uFF10\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF16", false},  // dígitos anchos
    };
    for (const auto& c : casos) {
        const QString cuit = QString::fromUtf16(c.texto);
        SCOPED_TRACE(cuit.toStdString());
        EXPECT_EQ(datos::ValidarCuit(cuit), c.valida);
    }
}

// Para cada prefijo de diez cifras hay un único dígito verificador válido,
// y es el que da la regla.
TEST(Cuit, UnSoloDigitoVerificadorPorPrefijo)
{
    struct Prefijo
    {
        const char* cifras;
        int digito;
    };
    const Prefijo prefijos[] = {
        {"2012345678", 6}, {"2000000001", 0}, {"2000000000", 1}, {"2734567890", 0},
        {"3071234567", 1}, {"2011111111", 2}, {"3000000000", 7}, {"2700000000", 6},
    };
    for (const auto& p : prefijos) {
        for (int d = 0; d <= 9; ++d) {
            const QString cuit = QString::fromLatin1(p.cifras) + QString::number(d);
            SCOPED_TRACE(cuit.toStdString());
            EXPECT_EQ(datos::ValidarCuit(cuit), d == p.digito);
        }
    }
}

}  // namespace
