#pragma once

#include <QString>

namespace datos {

// Regla del dígito verificador de la C.U.I.T.
//
// Un texto vacío es válido. Si no, tiene que tener exactamente 11
// caracteres, todos dígitos decimales '0'..'9', y su valor numérico no puede
// ser 0. Con los pesos 5 4 3 2 7 6 5 4 3 2 sobre las posiciones 1 a 10,
// S = suma de dígito * peso; el dígito esperado es 11 - (S mod 11), y un 10
// o un 11 pasan a ser 0 (un resto 1 da 0, no 9). Es válida cuando el dígito
// esperado coincide con el de la posición 11.
//
// Nunca falla: un texto mal formado es simplemente inválido.
bool ValidarCuit(const QString& cuit);

}  // namespace datos
