#pragma once

#include "report/band.h"
#include "report/elements.h"

#include <QDate>
#include <QString>

class TData1;

namespace report {
class RecordSource;
}

// Partes comunes del formulario resumen y del detalle para control.
namespace salida {

inline const QString kLineaMinisterio = QStringLiteral("MINISTERIO DE HACIENDA Y FINANZAS");
inline const QString kLineaDireccion = QStringLiteral("DIRECCION DE RENTAS VELQ");
inline const QString kLineaProvincia = QStringLiteral("PROVINCIA DE VALDORIA");
inline const QString kTituloAgente = QStringLiteral("Agente de Percepción sobre los Ingresos Brutos");

// Las tres líneas centradas de la autoridad (Times New Roman 12 pt) desde `y`, a lo ancho de
// `ancho` milímetros. Devuelve dónde puede ir lo siguiente.
double agregarAutoridad(report::Band& banda, double y, double ancho);

// Un título centrado en Arial 10 pt. Devuelve dónde puede ir lo siguiente.
double agregarTitulo(report::Band& banda, double y, double ancho, const QString& texto);

// El cuadro del agente: nombre; C.U.I.T. y número de Ingresos Brutos. Valores en Times New Roman.
double agregarCuadroAgente(report::Band& banda, double y, double ancho, const report::RecordSource& agente);

// El cuadro del domicilio fiscal: domicilio y código postal; localidad y provincia.
double agregarCuadroDomicilio(report::Band& banda, double y, double ancho, const report::RecordSource& agente);

// Un rótulo ("Año:") en Arial 8 pt negrita; el valor va a su lado.
report::Label& agregarRotulo(report::Band& banda, double x, double y, double ancho, const QString& texto);

// Vuelve a ejecutar la consulta de totales para la declaración actual.
void abrirTotales(TData1& dm);

// La fecha de impresión: `fijada` si es válida, si no la de hoy.
QString fechaDeImpresion(const QDate& fijada);

} // namespace salida
