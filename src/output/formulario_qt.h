#pragma once

#include "report/elements.h"
#include "report/record_source.h"
#include "report/report.h"

#include <QDate>
#include <QString>

class TData1;

namespace report {
class PageTarget;
}

// El detalle de una declaración para control del agente (no válido para presentar): apaisado,
// una línea por cada línea de detalle de la declaración actual con su monto percibido calculado,
// y al final los totales de la consulta de totales. El encabezado se repite en cada hoja.
class TFormulario {
public:
    explicit TFormulario(TData1& dm);
    TFormulario(const TFormulario&) = delete;
    TFormulario& operator=(const TFormulario&) = delete;

    static const QString kCopiaNoValida; // "Copia No Válida para Presentación ante la V.E.L.Q."

    // Imprime el detalle de la declaración actual en una corrida, después de volver a ejecutar la
    // consulta de totales. Devuelve la cantidad de hojas; lanza report::PrintError si el destino
    // falla.
    int imprimir(report::PageTarget& destino);

    // La fecha que se imprime como "Fecha:"; una fecha inválida (lo normal) imprime la de hoy.
    QDate fechaImpresion;

    report::Report& reporte() { return reporte_; }
    report::Label* lblCopia = nullptr;

private:
    void armarEncabezado();
    void armarDetalle();
    void armarTotales();

    TData1& dm_;
    report::Report reporte_;
    report::DatasetSource agente_;
    report::DatasetSource anticipo_;
    report::DatasetSource detalle_;
    report::QuerySource totales_;
};
