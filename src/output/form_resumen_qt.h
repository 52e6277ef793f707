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

// El formulario resumen: la declaración jurada que se presenta ante la V.E.L.Q., una hoja por
// copia, sobre el agente y la declaración actuales del módulo de datos y la consulta de totales.
class TFormResumen {
public:
    explicit TFormResumen(TData1& dm);
    TFormResumen(const TFormResumen&) = delete;
    TFormResumen& operator=(const TFormResumen&) = delete;

    static const QString kParaVelq;   // "Para la V.E.L.Q."
    static const QString kParaAgente; // "Para el Agente"
    static const QString kLeyendaSinPercepciones;

    // Las dos copias de presentación de la declaración actual con `codigoControl`: vuelve a
    // ejecutar la consulta de totales y después imprime la copia "Para la V.E.L.Q." y la copia
    // "Para el Agente", cada una como una corrida de una hoja. Los títulos de columna "CUIT" y
    // "Razon Social" se ocultan en ambas y se vuelven a mostrar al terminar, aunque la impresión
    // falle. Lanza report::PrintError si el destino falla.
    void imprimirCopias(const QString& codigoControl, report::PageTarget& destino);

    // La fecha que se imprime como "Fecha:"; una fecha inválida (lo normal) imprime la de hoy.
    QDate fechaImpresion;

    report::Report& reporte() { return reporte_; }

    // Los elementos que las acciones de impresión cambian.
    report::Label* lblCopia = nullptr;
    report::Label* lblCodigoControl = nullptr;
    report::Label* lblCuit = nullptr;
    report::Label* lblRazonSocial = nullptr;
    report::Label* lblSonPesos = nullptr;
    report::Label* lblLeyenda = nullptr;

private:
    void armarEncabezado();
    void armarTotales();
    void armarPie();

    TData1& dm_;
    report::Report reporte_;
    report::DatasetSource agente_;
    report::DatasetSource anticipo_;
    report::QuerySource totales_;
};
