// The short path of the general number gives exactly what the exact decimal value gives.

#include "data/formatos.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

void igual(double v)
{
    ASSERT_EQ(datos::Formato::numeroGeneralExacto(v), datos::Formato::numeroGeneral(v)) << std::hexfloat << v;
}

TEST(NumeroGeneral, TheFormsOfTheDeclarationFile)
{
    const struct {
        double v;
        const char* texto;
    } casos[] = {{1500, "1500"},       {1234.5, "1234.5"},   {2.5, "2.5"},         {-30.86, "-30.86"},
                 {0.1, "0.1"},         {1e-5, "0.00001"},    {1.5e-6, "1.5E-6"},    {0, "0"},
                 {-0.0, "0"},          {1493.745, "1493.745"}, {100000000, "100000000"},
                 {0.1 + 0.2, "0.3"}, // 0.30000000000000004: 17 digits, rounded to 15
                 {123456789012345678.0, "1.23456789012346E17"}};
    for (const auto& c : casos)
        EXPECT_EQ(QString::fromLatin1(c.texto), datos::Formato::numeroGeneral(c.v)) << c.texto;
}

TEST(NumeroGeneral, SameAsTheNumberModuleAtTheEdges)
{
    const double bordes[] = {1e-5, std::nextafter(1e-5, 0.0), std::nextafter(1e-5, 1.0), 1e15,
                             std::nextafter(1e15, 0.0), 999999999999999.9, 99999999999999.99,
                             100000000000000.5, // an exact tie at the 16th digit: rounded away from zero
                             -100000000000000.5, 123456789012345.0, 1234567890123456.0, 0.000123456789012345678,
                             5e-324, DBL_MAX, -DBL_MAX, DBL_MIN, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             2.675, 1.005, 0.125, 10.999, 1e14 + 0.25, 9.5, 0.95, 999999999999999.0};
    for (double v : bordes)
        igual(v);
}

TEST(NumeroGeneral, SameAsTheNumberModuleForAmountsAndRandomValues)
{
    std::mt19937_64 azar(20070501);
    // Amounts with cents, as the lines hold them, and rates with up to four decimals.
    std::uniform_int_distribution<long long> centavos(-10000000000LL, 10000000000LL);
    for (int i = 0; i < 100000; ++i) {
        igual(double(centavos(azar)) / 100);
        igual(double(centavos(azar) % 1000000) / 10000);
    }
    // Any double whose magnitude lies around the plain range.
    std::uniform_int_distribution<int> exponente(-25, 60);
    std::uniform_int_distribution<unsigned long long> mantisa(0, (1ULL << 52) - 1);
    for (int i = 0; i < 100000; ++i) {
        const unsigned long long bits = (static_cast<unsigned long long>(1023 + exponente(azar)) << 52) | mantisa(azar) |
                                        (i % 2 ? 1ULL << 63 : 0);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        igual(v);
    }
}

} // namespace
