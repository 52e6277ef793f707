#pragma once

#include <QString>

namespace salida {

// El número general de datos::Formato::numeroGeneral (la forma decimal más corta con a lo sumo 15
// cifras significativas), con el mismo resultado para todo valor, pero rápido para los importes
// de todos los días: cuando la escritura decimal más corta que identifica al double ya tiene 15
// cifras significativas o menos, ésa es la que da el redondeo a 15 cifras, y se escribe directo;
// en los demás casos (más cifras, exponente, cero, infinitos) responde datos::Formato.
QString numeroGeneral(double v);

} // namespace salida
