/*
 * Builds a throwaway database for the report tests. The constructor creates a temporary folder,
 * opens a TData1 on its root and opens its tables. Each helper inserts and posts one record into
 * the agent, person, declaration or detail table. linea reads the year and month from whatever
 * record TAnticipo is on, so declaracion (or a cursor move) must come before the lines it should
 * belong to. lineas puts many lines inside one session transaction, between comenzarCargaMasiva
 * and terminarCargaMasiva.
 */
#include "base_de_prueba.h"

#include "platform/engine/session.h"

namespace {

// Sets a field by its name. The name goes through fromLatin1, so it must be a plain Latin-1
// literal, and the value is handed to setValue as given.
void poner(engine::Dataset& ds, const char* campo, const QVariant& v) { ds.fieldByName(QString::fromLatin1(campo)).setValue(v); }

} // namespace

BaseDePrueba::BaseDePrueba()
{
    // The folder has to exist before the data module is built on its root and opens the tables
    // there.
    tmp_.crear();
    dm_ = std::make_unique<TData1>(tmp_.root());
    dm_->AbrirTablas();
}

// Closes the data module before tmp_ and the dialogs are destroyed. If cerrar already reset the
// pointer, resetting a null unique_ptr again does nothing.
BaseDePrueba::~BaseDePrueba() { dm_.reset(); }

void BaseDePrueba::agente(const QString& cuit)
{
    auto& a = dm_->TAgente;
    a.insert();
    poner(a, "Razon_Social", QStringLiteral("COMERCIAL DEL NORTE S.A."));
    poner(a, "CUIT", cuit);
    poner(a, "InscripcionIIBB", QStringLiteral("9012345"));
    poner(a, "DomicilioFiscal", QStringLiteral("AV. LIBERTADOR 1450"));
    poner(a, "LocalidadFiscal", QStringLiteral("VILLA NORTE"));
    poner(a, "CPFiscal", 5700);
    poner(a, "ProvinciaFiscal", QStringLiteral("VALDORIA"));
    poner(a, "DomicilioComercial", QStringLiteral("BELGRANO 20"));
    poner(a, "LocalidadComercial", QStringLiteral("VILLA NORTE"));
    poner(a, "CPComercial", 5700);
    poner(a, "ProvinciaComercial", QStringLiteral("VALDORIA"));
    a.post();
}

void BaseDePrueba::persona(const QString& cuit, const QString& nombre)
{
    auto& r = dm_->Tretenido2;
    r.insert();
    poner(r, "CUIT", cuit);
    poner(r, "Razon_Social_R", nombre);
    poner(r, "Domicilio_R", QStringLiteral("MITRE 100"));
    poner(r, "Localidad", QStringLiteral("ROSARIO"));
    poner(r, "CodigoPostal", 2000);
    poner(r, "Provincia", QStringLiteral("SANTA FE"));
    r.post();
}

void BaseDePrueba::declaracion(int anio, int mes, int rectificativa)
{
    auto& a = dm_->TAnticipo;
    a.insert();
    poner(a, "Anio", anio);
    poner(a, "Anticipo", mes);
    poner(a, "Rectificativa", rectificativa);
    a.post();
}

void BaseDePrueba::linea(int dia, double base, double alicuota, double percibido, const QString& cuit)
{
    auto& d = dm_->TDetalle;
    // The date comes from the current TAnticipo record, not from an argument. After
    // declaracion(2007, 5), dia 3 gives Fecha_Retencion 2007-05-03. A day past the end of the
    // month makes an invalid QDate.
    const int anio = int(dm_->TAnticipo.fieldByName(QStringLiteral("Anio")).asInteger());
    const int mes = int(dm_->TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger());
    d.insert();
    poner(d, "CUIT", cuit);
    poner(d, "Fecha_Retencion", QDate(anio, mes, dia));
    poner(d, "Monto_brt_pgdo", base);
    poner(d, "Alicuota", alicuota);
    poner(d, "Monto_Percibido", percibido);
    d.post();
}

void BaseDePrueba::lineas(int n, const QString& cuit)
{
    engine::Transaction tx(dm_->Session1);
    dm_->comenzarCargaMasiva();
    for (int i = 0; i < n; ++i) {
        // Bases repeat every 97 lines, from 1000.0 up to 2200.0 in steps of 12.5, and days run
        // 1..28 so every month has them. For example i = 3 gives base 1037.5 on day 4, and
        // percibido Redondear(25.9375).
        const double base = 1000.0 + (i % 97) * 12.5;
        linea(1 + i % 28, base, 2.5, TData1::Redondear(base * 2.5 / 100), cuit);
    }
    dm_->terminarCargaMasiva();
    // The commit comes only after terminarCargaMasiva, so the totals computed at the end of the
    // bulk load are part of the same transaction.
    tx.commit();
}
