/*
 * Checks a C.U.I.T. text against the rule described in its header. The length and ASCII digits are
 * checked first, an all-zero value is refused, and then the weighted check digit is compared.
 */
#include "data/cuit.h"

namespace datos {

bool ValidarCuit(const QString& cuit)
{
    if (cuit.isEmpty())
        return true;
    constexpr int largo = 11;
    if (cuit.size() != largo)
        return false;

    int digitos[largo];
    bool todoCeros = true;
    for (int i = 0; i < largo; ++i) {
        const char16_t c = cuit.at(i).unicode();
        // Sólo dígitos ASCII: otros dígitos Unicode no forman una C.U.I.T.
        if (c < u'0' || c > u'9')
            return false;
        digitos[i] = c - u'0';
        if (digitos[i] != 0)
            todoCeros = false;
    }
    if (todoCeros)
        return false;

    static constexpr int pesos[largo - 1] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < largo - 1; ++i)
        suma += digitos[i] * pesos[i];
    // For the digits 2012345678 the weighted sum is 148, and 148 % 11 = 5, so the last digit must
    // be 6; remainders 0 and 1 give 11 and 10, and both become 0.
    int esperado = 11 - suma % 11;
    if (esperado >= 10)
        esperado = 0;
    return esperado == digitos[largo - 1];
}

}  // namespace datos
