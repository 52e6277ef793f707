#include "output/numero_general.h"

#include "data/formatos.h"

#include <charconv>
#include <cmath>

namespace salida {

QString numeroGeneral(double v)
{
    // Fuera de 0.00001 <= |v| < 10^15 el número general usa exponente (o es cero, o no es finito).
    const double a = std::fabs(v);
    if (!(a >= 1e-5 && a < 1e15))
        return datos::Formato::numeroGeneral(v);
    char texto[64];
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::fixed);
    if (error != std::errc())
        return datos::Formato::numeroGeneral(v);
    // Cifras significativas: de la primera a la última cifra distinta de cero.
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
    // La escritura más corta está a menos de medio ulp del valor, mucho menos que la mitad del paso
    // entre números de 15 cifras: si tiene 15 cifras o menos, es el valor redondeado a 15 cifras.
    if (hastaUltima > 15)
        return datos::Formato::numeroGeneral(v);
    return QString::fromLatin1(texto, fin - texto);
}

} // namespace salida
