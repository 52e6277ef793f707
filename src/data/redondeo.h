#pragma once

namespace datos {

// Redondeo de importes a dos decimales, el que siguen todos los importes
// percibidos y los totales de las declaraciones.
//
// entero = parte entera truncada hacia cero, fracción = x - entero (con el
// signo de x), centavos = fracción * 100 al entero más cercano con empate al
// par; resultado = entero + centavos / 100. Todo se calcula en precisión
// extendida (long double, mantisa de 64 bits) a partir del valor binario de
// x, y el resultado vuelve a double. Por eso 2.675 da 2.67 (su valor binario
// está por debajo de la mitad) y sólo las mitades exactas son empates
// (0.125 -> 0.12, 0.375 -> 0.38).
//
// Infinitos y NaN se devuelven tal cual.
double Redondear(double x);

// Centavos de una fracción de peso: fracción * 100 redondeado al entero más
// cercano con empate al par, en precisión extendida. Pensado para |fraccion|
// < 1 (la parte fraccionaria de un importe, con su signo); el resultado
// puede ser 100 o -100 cuando la fracción está a menos de medio centavo del
// peso siguiente. Un valor no finito da 0.
long long CentavosRedondeados(double fraccion);

}  // namespace datos
