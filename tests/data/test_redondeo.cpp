#include "data/redondeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

std::string texto(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

struct CasoRedondeo
{
    double entrada;
    double esperado;
};

// Los importes se comparan con el double del literal: el redondeo debe dar
// exactamente ese valor binario, no uno "parecido".
TEST(Redondeo, CasosConocidos)
{
    const CasoRedondeo casos[] = {
        // empates exactos: al par
        {0.125, 0.12},
        {0.375, 0.38},
        {-0.125, -0.12},
        {-0.375, -0.38},
        {12345.125, 12345.12},
        {12345.375, 12345.38},
        {0.625, 0.62},
        // un 5 en la tercera decimal decide por el valor binario
        {2.345, 2.35},      // binario por encima de la mitad
        {2.675, 2.67},      // binario por debajo
        {-2.675, -2.67},
        {1.005, 1.00},
        {0.005, 0.01},
        {0.015, 0.01},
        {0.995, 0.99},
        {99.995, 100.00},   // binario por encima: acarrea
        // acarreo de los centavos a la parte entera
        {10.999, 11.00},
        {-10.999, -11.00},
        {0.999, 1.00},
        {99.996, 100.00},
        // ya con dos decimales: sin cambios
        {3.5, 3.5},
        {1234.57, 1234.57},
        {0.07, 0.07},
        {-3.1, -3.1},
        {0.0, 0.0},
        {100.0, 100.0},
        // menos de medio centavo
        {0.004, 0.0},
        {-0.004, 0.0},
        {1234.5678, 1234.57},
        {-1234.5678, -1234.57},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.entrada));
        EXPECT_EQ(datos::Redondear(c.entrada), c.esperado);
    }
}

// Un importe que ya tiene dos decimales (el double más cercano al texto
// "e.cc") vuelve igual, en todo el rango de montos que se manejan.
TEST(Redondeo, ImporteConDosDecimalesNoCambia)
{
    const long long enteros[] = {0, 1, 7, 99, 1234, 65535, 999999, 12345678, 999999999};
    for (long long e : enteros) {
        for (int c = 0; c < 100; ++c) {
            for (int signo : {1, -1}) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s%lld.%02d", signo < 0 ? "-" : "", e, c);
                const double x = std::strtod(buf, nullptr);
                SCOPED_TRACE(buf);
                EXPECT_EQ(datos::Redondear(x), x);
            }
        }
    }
}

TEST(Redondeo, ValoresExtremos)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(datos::Redondear(inf), inf);
    EXPECT_EQ(datos::Redondear(-inf), -inf);
    EXPECT_TRUE(std::isnan(datos::Redondear(std::numeric_limits<double>::quiet_NaN())));
    // Sin parte fraccionaria representable: vuelven iguales.
    EXPECT_EQ(datos::Redondear(1e300), 1e300);
    EXPECT_EQ(datos::Redondear(-1e300), -1e300);
    EXPECT_EQ(datos::Redondear(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
    // Menos que medio centavo, por chico que sea.
    EXPECT_EQ(datos::Redondear(std::numeric_limits<double>::denorm_min()), 0.0);
}

struct CasoCentavos
{
    double fraccion;
    long long centavos;
};

TEST(Redondeo, CentavosDeUnaFraccion)
{
    const double inf = std::numeric_limits<double>::infinity();
    const CasoCentavos casos[] = {
        {0.0, 0},
        {0.07, 7},
        {0.5, 50},
        {0.125, 12},     // empate: al par
        {0.375, 38},
        {0.135, 14},     // binario por encima de 13.5
        {-0.125, -12},
        {-0.25, -25},
        {0.674999999999999822, 67},
        {0.999, 100},    // a menos de medio centavo del peso siguiente
        {-0.999, -100},
        {0.004, 0},
        // no finitos o fuera del rango de un entero: 0
        {inf, 0},
        {-inf, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(texto(c.fraccion));
        EXPECT_EQ(datos::CentavosRedondeados(c.fraccion), c.centavos);
    }
}

}  // namespace
