#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace salida {

// Lo que entra en el código de control de una declaración.
struct DatosDelCodigo {
    QString cuitAgente;     // el C.U.I.T. del agente, tal como está guardado (11 cifras)
    int anio = 0;
    int mes = 0;
    int rectificativa = 0;
    double totalCobrado = 0;   // los totales guardados en la declaración
    double totalPercibido = 0;
    qint64 lineas = 0;         // cantidad de líneas de detalle de la declaración
};

// El código de control de 10 cifras que une el archivo de la declaración con el formulario
// impreso:
//   A = las 10 primeras cifras del C.U.I.T. (sin el dígito verificador);
//   K = año, mes con dos cifras y rectificativa con dos cifras, leídos como un número;
//   V = líneas × 100 + ((K × 100 + total cobrado × 100) + total percibido × 100) + A;
// V escrito como número general (15 cifras significativas), sus 10 primeros caracteres en cinco
// pares, y cada par plegado con plegarPar(). Lanza ErrorDeSalida cuando el C.U.I.T. no tiene sus
// cifras o cuando V queda fuera de lo que el código puede representar (menos de 10 cifras
// enteras, negativo, o con exponente).
QString CodigoDeControl(const DatosDelCodigo& datos);

// Pliega un par de cifras al intervalo "33".."80": mayor que "80" resta 19 ("81" -> "62",
// "99" -> "80"); menor que "33" suma 48 ("00" -> "48", "32" -> "80"); lo demás queda igual.
QString plegarPar(const QString& par);

// Desplazamientos fijos que Encriptar suma a cada uno de los cinco pares del código.
inline constexpr std::array<int, 5> kDesplazamientos{7, 2, 11, 4, 9};

// El código de control cifrado en 5 caracteres (la línea 3 del archivo): a cada par del código,
// como número, se le suma el desplazamiento de su posición y el resultado es el código del
// carácter. Con pares entre 33 y 80 los caracteres quedan entre "#" y "[". Lanza ErrorDeSalida
// si el texto no es un código de control: 10 cifras cuyos pares están entre 33 y 80.
QString Encriptar(const QString& codigo);

} // namespace salida
