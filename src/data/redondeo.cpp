#include "data/redondeo.h"

#include <cmath>

namespace datos {

namespace {

// fracción * 100 redondeado con empate al par. nearbyintl respeta el modo
// de redondeo vigente, que en este programa es siempre el de por defecto
// (al más cercano, empate al par); std::round no sirve porque lleva los
// empates lejos del cero.
long double CentavosExtendidos(long double fraccion)
{
    return std::nearbyintl(fraccion * 100.0L);
}

}  // namespace

double Redondear(double x)
{
    if (!std::isfinite(x))
        return x;
    const long double valor = x;
    const long double entero = std::truncl(valor);
    const long double fraccion = valor - entero;
    const long double centavos = CentavosExtendidos(fraccion);
    return static_cast<double>(entero + centavos / 100.0L);
}

long long CentavosRedondeados(double fraccion)
{
    if (!std::isfinite(fraccion))
        return 0;
    const long double centavos = CentavosExtendidos(fraccion);
    // Fuera del rango de long long la conversión no estaría definida.
    constexpr long double limite = 9.2e18L;
    if (centavos >= limite || centavos <= -limite)
        return 0;
    return static_cast<long long>(centavos);
}

}  // namespace datos
