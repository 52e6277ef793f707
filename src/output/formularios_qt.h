#pragma once

#include "output/impresion_qt.h"

#include <QDate>
#include <QString>
#include <optional>

class TData1;

namespace salida {

// Lo que se imprime de una declaración: las dos copias de presentación del formulario resumen
// y el detalle para control. Todo trabaja sobre la declaración actual del módulo de datos.

// Sufijos de los archivos PDF que reemplazan a la impresora cuando no hay ninguna.
inline const QString kSufijoFormularios = QStringLiteral("-formularios.pdf");
inline const QString kSufijoDetalle = QStringLiteral("-detalle.pdf");

// La raíz del nombre de los archivos de la declaración actual: C.U.I.T. del agente, año, mes con
// dos cifras y rectificativa con dos cifras ("2000000000120070500").
QString raizDeLaDeclaracion(TData1& dm);

// Dónde quedan las páginas cuando no hay impresora: la carpeta "ddjj" de la carpeta de la base
// (la que ya existe con ese nombre en mayúsculas o minúsculas, o una nueva) y la raíz del nombre
// seguida de `sufijo`. La carpeta se crea recién cuando se escribe el archivo.
QString archivoPdfDeLaDeclaracion(TData1& dm, const QString& sufijo);

// Si la declaración actual tiene año, mes y rectificativa, y el agente su C.U.I.T.
bool declaracionCompleta(TData1& dm);

// Las copias de presentación ("Para la V.E.L.Q." y "Para el Agente") con `codigoControl`, en la
// impresora predeterminada o, sin impresora, en el archivo PDF de la declaración con el sufijo
// "-formularios.pdf". Sin año, mes, rectificativa o C.U.I.T. del agente no hace nada y devuelve
// nullopt. Una impresión fallida lanza report::PrintError.
std::optional<ResultadoImpresion> imprimirCopiasDePresentacion(TData1& dm, const QString& codigoControl,
                                                                ServicioImpresion& servicio,
                                                                const QDate& fecha = {});

// El detalle para control: primero recalcula los totales de la declaración (Actualizar) y lo
// imprime apaisado, o lo guarda en el PDF con el sufijo "-detalle.pdf". Sin año, mes o
// rectificativa, o sin líneas de detalle, no hace nada y devuelve nullopt. Una impresión fallida
// lanza report::PrintError; sin impresora y sin el C.U.I.T. del agente (el nombre del archivo lo
// lleva), ErrorDeSalida.
std::optional<ResultadoImpresion> imprimirDetalleDeControl(TData1& dm, ServicioImpresion& servicio,
                                                           const QDate& fecha = {});

// Para la orden "formularios" de la herramienta de línea de órdenes: las dos copias de
// presentación de la declaración actual, con su código de control, o con `detalle` el detalle
// para control, en el archivo PDF `archivo` (reemplazado sólo cuando se escribió entero).
// Devuelve su ruta completa. Los totales guardados deben estar al día. Lanza ErrorDeSalida si
// faltan datos o, con `detalle`, si la declaración no tiene líneas; report::PrintError si el
// archivo no se puede escribir.
QString escribirFormulariosEnPdf(TData1& dm, const QString& archivo, bool detalle, const QDate& fecha = {});

} // namespace salida
