#pragma once

#include <QString>
#include <QtGlobal>

namespace datos {

// Importes en letras, para la línea "Son Pesos: ..." del formulario resumen.
//
// Las piezas conservan sus blancos ("CIENTO  DIECISEIS", " CIEN ",
// " VEINTE "): el texto impreso es exactamente el que resulta de pegarlas.

// Palabras de un número de 1 a 999, en mayúsculas y sin acentos
// (100 -> " CIEN ", 116 -> "CIENTO  DIECISEIS", 31 -> " TREINTA Y UNO").
// Fuera de 1..999 no hay palabras: devuelve el texto vacío.
QString xxIntToLletres(int n);

// Palabras de un entero con signo, por grupos de millones, miles y unidades
// (0 -> "Cero", -5 -> "MENOS CINCO", 1000 -> " MIL ",
// 2500000 -> "DOS MILLONES QUINIENTOS  MIL ").
// Las tablas de palabras llegan a 999 999 999; una magnitud mayor se
// escribe con sus dígitos decimales y "-" si es negativa ("1000000000").
QString xIntToLletres(qint32 n);

// "Son Pesos: " + las palabras de la parte entera (truncada hacia cero) en
// minúsculas con la primera letra en mayúscula y sin blancos iniciales
// + " con " + los centavos redondeados con empate al par, sin ceros a la
// izquierda + "/100.".
// 1234.50 -> "Son Pesos: Mil doscientos  treinta y cuatro con 50/100."
//
// Los centavos son los de la fracción tal cual: una fracción a menos de
// medio centavo del peso siguiente da "100/100." y un importe negativo da
// centavos negativos. El formulario recibe siempre totales ya redondeados y
// no negativos, donde eso no ocurre.
//
// Una parte entera de 1 000 000 000 o más en magnitud, que no tiene
// palabras, se escribe con sus dígitos ("Son Pesos: 1234567890 con 0/100.").
// Un importe no finito (infinito o NaN) no tiene texto: devuelve vacío.
QString ImporteEnLetras(double x);

}  // namespace datos
