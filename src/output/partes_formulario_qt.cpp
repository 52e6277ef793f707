/*
 * Layout helpers shared by both forms. Each adds labels, boxes and data fields to a band at
 * millimetre positions and returns the y below what it added, so callers can chain them down the
 * page. Values are shown in 5 mm rows in Times 10 pt. The functions that re-run the totals query
 * and choose the print date are also here.
 */
#include "output/partes_formulario_qt.h"

#include "data/data_module.h"
#include "data/formatos.h"

namespace salida {

using report::Align;
using report::DataField;
using report::FontStyle;
using report::Label;

namespace {

constexpr double kFila = 5.0;    // alto de una fila de un cuadro
constexpr double kMargen = 2.0;  // del borde de un cuadro a su texto

// A value cell is one row high and has no display format.
DataField& valor(report::Band& banda, double x, double y, double ancho, const report::RecordSource& src,
                 const char* campo)
{
    return banda.add<DataField>(QRectF(x, y, ancho, kFila), src, QString::fromLatin1(campo), QString(),
                                FontStyle::times(10));
}

} // namespace

double agregarAutoridad(report::Band& banda, double y, double ancho)
{
    // Three rows of 5.5 mm each, so the returned value is y + 16.5.
    for (const QString& linea : {kLineaMinisterio, kLineaDireccion, kLineaProvincia}) {
        banda.add<Label>(QRectF(0, y, ancho, 5.5), linea, FontStyle::times(12), Align::Center);
        y += 5.5;
    }
    return y;
}

double agregarTitulo(report::Band& banda, double y, double ancho, const QString& texto)
{
    banda.add<Label>(QRectF(0, y, ancho, 5), texto, FontStyle::arial(10), Align::Center);
    return y + 5;
}

Label& agregarRotulo(report::Band& banda, double x, double y, double ancho, const QString& texto)
{
    return banda.add<Label>(QRectF(x, y, ancho, kFila), texto, FontStyle::arial(8, true));
}

double agregarCuadroAgente(report::Band& banda, double y, double ancho, const report::RecordSource& agente)
{
    // The box holds two rows plus a margin above and below: 2·5 + 2·2 = 14 mm.
    banda.add<report::Rect>(QRectF(0, y, ancho, 2 * kFila + 2 * kMargen));
    const double f1 = y + kMargen, f2 = f1 + kFila;
    agregarRotulo(banda, kMargen, f1, 36, QStringLiteral("Agente de Percepción:"));
    valor(banda, 38, f1, ancho - 40, agente, "Razon_Social");
    agregarRotulo(banda, kMargen, f2, 16, QStringLiteral("C.U.I.T.:"));
    valor(banda, 18, f2, 40, agente, "CUIT");
    // The second row is split at the middle. With ancho 277, the IIBB value starts at 172.5, is
    // 102.5 mm wide and ends 2 mm before the right edge.
    const double mitad = ancho / 2;
    agregarRotulo(banda, mitad, f2, 34, QStringLiteral("Nro. Ingresos Brutos:"));
    valor(banda, mitad + 34, f2, mitad - 36, agente, "InscripcionIIBB");
    return y + 2 * kFila + 2 * kMargen;
}

double agregarCuadroDomicilio(report::Band& banda, double y, double ancho, const report::RecordSource& agente)
{
    banda.add<report::Rect>(QRectF(0, y, ancho, 2 * kFila + 2 * kMargen));
    const double f1 = y + kMargen, f2 = f1 + kFila;
    const double mitad = ancho / 2;
    // The postal code takes the last 40 mm: a 10 mm label and a 28 mm value that ends 2 mm before
    // the edge. The address value ends 2 mm before the postal code label.
    const double cp = ancho - 40;
    agregarRotulo(banda, kMargen, f1, 28, QStringLiteral("Domicilio Fiscal:"));
    valor(banda, 30, f1, cp - 32, agente, "DomicilioFiscal");
    agregarRotulo(banda, cp, f1, 10, QStringLiteral("C.P.:"));
    valor(banda, cp + 10, f1, 28, agente, "CPFiscal");
    agregarRotulo(banda, kMargen, f2, 28, QStringLiteral("Localidad:"));
    valor(banda, 30, f2, mitad - 32, agente, "LocalidadFiscal");
    agregarRotulo(banda, mitad, f2, 18, QStringLiteral("Provincia:"));
    valor(banda, mitad + 18, f2, mitad - 20, agente, "ProvinciaFiscal");
    return y + 2 * kFila + 2 * kMargen;
}

void abrirTotales(TData1& dm)
{
    // This reopens QTotales through the data module's `abrirConPeriodo` with the argument "P".
    dm.abrirConPeriodo(dm.QTotales, QStringLiteral("P"));
}

QString fechaDeImpresion(const QDate& fijada)
{
    // A default-constructed QDate is invalid, so the default arguments of the callers print
    // today's date.
    return datos::Formato::fecha(fijada.isValid() ? fijada : QDate::currentDate());
}

} // namespace salida
