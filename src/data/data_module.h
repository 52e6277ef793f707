#pragma once

#include "platform/engine/dataset.h"
#include "platform/engine/query.h"
#include "platform/engine/session.h"

#include <QObject>
#include <QString>
#include <functional>

// The data module: owns the session, every dataset, data source and query of the program for
// the whole run, and the rules attached to them (field checks, checks before a row is stored,
// line numbering, declaration totals, calculated and look-up fields, the rate period filter).
// Screens, imports and outputs all work through it, so its rules hold everywhere.
class TData1 : public QObject {
    Q_OBJECT
public:
    // Creates the module for the program kept in `programFolder`: makes sure the alias exists
    // (on the folder "Base" beside the program), gives the session the table password and opens
    // the first six tables. Failures are told to the user and leave the module without tables.
    explicit TData1(const QString& programFolder, QObject* parent = nullptr);
    ~TData1() override;

    engine::Session Session1;

    engine::Dataset TAgente;
    engine::Dataset TRetenido;
    engine::Dataset Tretenido2;
    engine::Dataset TAnticipo;
    engine::Dataset TDetalle;
    engine::Dataset TDetalleN;
    engine::Dataset TAlicuotas;
    engine::Dataset TTipo_Sujeto;
    engine::Dataset TComprobantes;
    engine::Dataset TParametros_carga;

    engine::Query Qid;
    engine::Query QTotales;
    engine::Query QActPend;
    engine::Query QBorrarP;
    engine::Query QCUIT;

    engine::DataSource DAgente;
    engine::DataSource DDetalle;
    engine::DataSource DAnticipo;
    engine::DataSource DRetenido2;
    engine::DataSource DDetalleN;
    engine::DataSource DTipo_Sujeto;
    engine::DataSource DComprobantes;
    engine::DataSource DAlicuotas;
    engine::DataSource DParametros_Carga;

    // Whether the alias existed or could be created.
    bool aliasDisponible() const { return aliasOk_; }
    // The database folder: the physical folder of the alias.
    QString carpetaBase() const;

    void AbrirTablas();
    void CerrarTablas();
    bool ExisteBaseDeDatos() const;
    // Recomputes the current declaration's totals from its lines.
    void Actualizar();
    // Reopens `q` with its period parameters (`prefijo` + "ANIO", "ANTICIPO", "RECTIFICATIVA")
    // taken from the current declaration.
    void abrirConPeriodo(engine::Query& q, const QString& prefijo);

    static double Redondear(double x);
    static bool ValidarCuit(const QString& cuit);

    // The declaration screen says through this whether it exists and is the active window;
    // the rate table follows the current declaration's period only while it is.
    void setDeclaracionActiva(std::function<bool()> activa) { declaracionActiva_ = std::move(activa); }
    // Restricts the rate table to the codes valid for the current declaration's period.
    void aplicarFiltroPeriodo();

    // Bulk loading of detail lines (imports): lines are numbered one by one, but the totals are
    // computed once when the load ends. Pair every call with `terminarCargaMasiva`.
    void comenzarCargaMasiva();
    void terminarCargaMasiva();
    bool enCargaMasiva() const { return cargaMasiva_ > 0; }

    // Captions of the module's messages.
    static const QString kTitulo;     // "Agentes de Percepción de IIBB"
    static const QString kTituloCorto; // "Agentes de Percepción IIBB"

private:
    void definirAgente();
    void definirPadron(engine::Dataset& ds, bool conReglas);
    void definirDeclaraciones();
    void definirDetalle();
    void definirTablasDeCodigos();
    void definirConsultas();
    void abrirIniciales();
    void numerarLinea();

    bool aliasOk_ = false;
    std::function<bool()> declaracionActiva_;
    int cargaMasiva_ = 0;
};
