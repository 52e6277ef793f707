/*
 * Sets up the declarations data module: one session with the table datasets, the SQL queries over
 * them and the data sources that show them. The constructor first attaches field definitions,
 * labels, validation hooks and lookups to each dataset, then makes sure the database alias exists,
 * adds the session password and opens the first tables. Detail lines follow the current
 * declaration in TAnticipo as their master. Posting or deleting a line recomputes that
 * declaration's totals through QTotales unless a bulk load is running, and scrolling through
 * declarations can refilter the rate table by period. Every rejection shows a warning and then
 * throws.
 */
#include "data/data_module.h"

#include "data/cuit.h"
#include "data/esquema.h"
#include "data/formatos.h"
#include "data/redondeo.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/engine/alias_registry.h"
#include "platform/engine/table_file.h"

#include <QDir>

using engine::Dataset;
using engine::EngineError;
using engine::ErrorAction;
using engine::Field;
using engine::FieldType;

const QString TData1::kTitulo = QStringLiteral("Agentes de Percepción de IIBB");
const QString TData1::kTituloCorto = QStringLiteral("Agentes de Percepción IIBB");

namespace {

// These are the allowed characters for the CUIT and Ingresos Brutos number fields.
const QString kDigitos = QStringLiteral("0123456789");

// The warning is shown first, and then engine::Abort is thrown, so the hook that called this never
// resumes. Every validation rule in this file rejects through this function.
[[noreturn]] void rechazar(const QString& texto, const QString& titulo)
{
    dialogs::inform(texto, titulo, dialogs::Icon::Warning);
    throw engine::Abort();
}

// This tests only isNull. noVacio below also refuses empty text when a value is entered.
bool vacio(const Dataset& ds, const char* campo) { return ds.fieldByName(QString::fromLatin1(campo)).isNull(); }

bool esCapitalFederal(const QString& localidad)
{
    // Case is ignored, so "CAPITAL FEDERAL" matches, but any extra blank makes the comparison
    // fail.
    return localidad.compare(QStringLiteral("capital federal"), Qt::CaseInsensitive) == 0;
}

// A province may stay empty only for the federal capital.
bool provinciaValida(const Dataset& ds, const char* provincia, const char* localidad)
{
    // The result is true when the province is filled in, or when the matching locality is the
    // federal capital.
    return !vacio(ds, provincia) || esCapitalFederal(ds.fieldByName(QString::fromLatin1(localidad)).asString());
}

void noVacio(Field& f)
{
    f.onValidate = [](Field& campo, const QVariant& v) {
        // The message is the field's label followed by " Inválido".
        if (v.isNull() || v.toString().isEmpty())
            rechazar(campo.label() + QStringLiteral(" Inválido"), TData1::kTitulo);
    };
}

void codigoPostal(Field& f)
{
    f.onValidate = [](Field&, const QVariant& v) {
        // A null value passes, because beforePost checks for presence. 999 is refused and 1000 is
        // accepted; non-numeric text converts to 0 and is refused.
        if (!v.isNull() && v.toLongLong() < 1000)
            rechazar(QStringLiteral("C.P. Inválido"), TData1::kTitulo);
    };
}

void cuit(Field& f)
{
    f.setValidChars(kDigitos);
    f.onValidate = [](Field&, const QVariant& v) {
        // An empty string passes ValidarCuit, so a cleared CUIT is caught only by the beforePost
        // checks.
        if (!datos::ValidarCuit(v.toString()))
            rechazar(QStringLiteral("C.U.I.T. Inválido"), TData1::kTitulo);
    };
}

void sinAsterisco(Dataset& ds, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        ds.fieldByName(QString::fromLatin1(c)).setValidChars(QStringLiteral("*"), true);
}

void preparar(Dataset& ds, const QString& archivo, const QString& orden)
{
    ds.setTableName(archivo);
    ds.setFieldDefs(esquema::tabla(archivo).fields);
    // An empty orden skips setIndexFieldNames completely.
    if (!orden.isEmpty())
        ds.setIndexFieldNames(orden);
}

} // namespace

TData1::TData1(const QString& programFolder, QObject* parent)
    : QObject(parent), Session1(esquema::kSessionName), TAgente(Session1, QStringLiteral("TAgente")),
      TRetenido(Session1, QStringLiteral("TRetenido")), Tretenido2(Session1, QStringLiteral("Tretenido2")),
      TAnticipo(Session1, QStringLiteral("TAnticipo")), TDetalle(Session1, QStringLiteral("TDetalle")),
      TDetalleN(Session1, QStringLiteral("TDetalleN")), TAlicuotas(Session1, QStringLiteral("TAlicuotas")),
      TTipo_Sujeto(Session1, QStringLiteral("TTipo_Sujeto")), TComprobantes(Session1, QStringLiteral("TComprobantes")),
      TParametros_carga(Session1, QStringLiteral("TParametros_carga")), Qid(Session1, QStringLiteral("Qid")),
      QTotales(Session1, QStringLiteral("QTotales")), QActPend(Session1, QStringLiteral("QActPend")),
      QBorrarP(Session1, QStringLiteral("QBorrarP")), QCUIT(Session1, QStringLiteral("QCUIT")),
      DAgente(QStringLiteral("DAgente"), &TAgente), DDetalle(QStringLiteral("DDetalle"), &TDetalle),
      DAnticipo(QStringLiteral("DAnticipo"), &TAnticipo), DRetenido2(QStringLiteral("DRetenido2"), &Tretenido2),
      DDetalleN(QStringLiteral("DDetalleN"), &TDetalleN), DTipo_Sujeto(QStringLiteral("DTipo_Sujeto"), &TTipo_Sujeto),
      DComprobantes(QStringLiteral("DComprobantes"), &TComprobantes), DAlicuotas(QStringLiteral("DAlicuotas"), &TAlicuotas),
      DParametros_Carga(QStringLiteral("DParametros_Carga"), &TParametros_carga)
{
    // The alias and the table links are set on the session before any dataset is defined or
    // opened.
    Session1.setDatabaseName(esquema::kAlias);
    Session1.setLinks(esquema::vinculos());
    // The field definitions and rules belong to the module, whether or not the files open now:
    // a database restored later gets the same rules.
    definirAgente();
    // One file, Retenido.DB, backs two datasets. TRetenido is in CUIT order and gets labels only;
    // Tretenido2 is in name order, carries the rules, and is the one detail lines look up.
    definirPadron(TRetenido, false);
    definirPadron(Tretenido2, true);
    definirTablasDeCodigos();
    definirDeclaraciones();
    definirDetalle();
    definirConsultas();

    // The alias is created only when it is missing. Its folder is programFolder with a trailing
    // slash added, then "Base": "C:/Prog" becomes "C:/Prog/Base".
    if (!engine::AliasRegistry::exists(esquema::kAlias)) {
        try {
            engine::AliasRegistry registro;
            QString carpeta = programFolder;
            if (!carpeta.endsWith(QLatin1Char('/')))
                carpeta += QLatin1Char('/');
            registro.create(esquema::kAlias, carpeta + QStringLiteral("Base"), esquema::kDriver);
            registro.save();
        } catch (const std::exception&) {
            dialogs::service().message(QStringLiteral("Error creando el Alias: Rodoru2007"), QStringLiteral("Error"),
                                       dialogs::Buttons::Ok, dialogs::Icon::Error);
            // Returning here leaves aliasOk_ without being set by this constructor and opens no
            // tables; the rules defined above are still in place.
            return;
        }
    }
    aliasOk_ = true;
    // The password is added before abrirIniciales opens any table.
    Session1.addPassword(esquema::kPassword);
    abrirIniciales();
}

TData1::~TData1()
{
    // Any exception from closing is swallowed, so the destructor never throws, and the passwords
    // are removed even when closing fails.
    try {
        for (Dataset* ds : {&TAgente, &TRetenido, &Tretenido2, &TAnticipo, &TDetalle})
            ds->close();
        CerrarTablas();
    } catch (...) {
    }
    Session1.removeAllPasswords();
}

void TData1::abrirIniciales()
{
    try {
        // The first table that fails to open ends the loop, so the tables after it stay closed.
        for (Dataset* ds : {&TAgente, &TRetenido, &Tretenido2, &TAnticipo, &TDetalle, &TAlicuotas})
            ds->open();
    } catch (const std::exception& e) {
        // A missing or unreadable file: the main window's check tells the user what is missing.
        dialogs::reportError(e);
    }
}

// This can throw EngineError; ExisteBaseDeDatos treats that as no database.
QString TData1::carpetaBase() const { return engine::AliasRegistry::folder(esquema::kAlias); }

double TData1::Redondear(double x) { return datos::Redondear(x); }

bool TData1::ValidarCuit(const QString& cuit) { return datos::ValidarCuit(cuit); }

// --- definitions ---------------------------------------------------------------------------

void TData1::definirAgente()
{
    preparar(TAgente, QStringLiteral("AGENTE.db"), {});
    auto f = [this](const char* n) -> Field& { return TAgente.fieldByName(QString::fromLatin1(n)); };
    f("InscripcionIIBB").displayLabel = QStringLiteral("Nº de Ingresos Brutos");
    f("DomicilioFiscal").displayLabel = QStringLiteral("Domicilio Fiscal");
    f("LocalidadFiscal").displayLabel = QStringLiteral("Localidad");
    f("CPFiscal").displayLabel = QStringLiteral("CP  ");
    f("ProvinciaFiscal").displayLabel = QStringLiteral("Provincia");
    f("DomicilioComercial").displayLabel = QStringLiteral("Domicilio Comercial");
    f("LocalidadComercial").displayLabel = QStringLiteral("Localidad");
    f("CPComercial").displayLabel = QStringLiteral("CP");
    f("ProvinciaComercial").displayLabel = QStringLiteral("Provincia");

    cuit(f("CUIT"));
    f("InscripcionIIBB").setValidChars(kDigitos);
    for (const char* n : {"InscripcionIIBB", "DomicilioFiscal", "LocalidadFiscal", "DomicilioComercial", "LocalidadComercial"})
        noVacio(f(n));
    codigoPostal(f("CPFiscal"));
    codigoPostal(f("CPComercial"));
    sinAsterisco(TAgente, {"DomicilioFiscal", "LocalidadFiscal", "ProvinciaFiscal", "DomicilioComercial",
                           "LocalidadComercial", "ProvinciaComercial"});

    // All nine fields must be non-null and both provinces must pass provinciaValida. One message
    // covers every missing item.
    TAgente.beforePost = [](Dataset& ds) {
        bool ok = true;
        for (const char* n : {"Razon_Social", "CUIT", "InscripcionIIBB", "DomicilioFiscal", "LocalidadFiscal", "CPFiscal",
                              "DomicilioComercial", "LocalidadComercial", "CPComercial"})
            ok = ok && !vacio(ds, n);
        ok = ok && provinciaValida(ds, "ProvinciaFiscal", "LocalidadFiscal") &&
             provinciaValida(ds, "ProvinciaComercial", "LocalidadComercial");
        if (!ok)
            rechazar(QStringLiteral("Faltan datos obligatorios"), kTituloCorto);
    };
}

void TData1::definirPadron(Dataset& ds, bool conReglas)
{
    preparar(ds, QStringLiteral("Retenido.DB"), conReglas ? QStringLiteral("Razon_Social_R") : QStringLiteral("CUIT"));
    auto f = [&ds](const char* n) -> Field& { return ds.fieldByName(QString::fromLatin1(n)); };
    f("InscripcionIIBB_R").displayLabel = QStringLiteral("Nº de Ingresos Brutos");
    f("Domicilio_R").displayLabel = QStringLiteral("Domicilio");
    if (!conReglas)
        return;
    cuit(f("CUIT"));
    f("InscripcionIIBB_R").setValidChars(kDigitos);
    noVacio(f("Razon_Social_R"));
    codigoPostal(f("CodigoPostal"));
    sinAsterisco(ds, {"Razon_Social_R", "Domicilio_R", "Localidad", "Provincia"});

    ds.beforePost = [](Dataset& d) {
        bool ok = true;
        for (const char* n : {"Razon_Social_R", "CUIT", "Domicilio_R", "Localidad", "CodigoPostal"})
            ok = ok && !vacio(d, n);
        // The CUIT is checked again here because the field rule lets an empty string through.
        ok = ok && datos::ValidarCuit(d.fieldByName(QStringLiteral("CUIT")).asString()) &&
             provinciaValida(d, "Provincia", "Localidad");
        if (!ok)
            rechazar(QStringLiteral("Faltan datos Obligatorios"), kTitulo);
    };
    // rechazar throws, so the two known codes never reach the return. Any other code makes the
    // post fail with the engine's own error.
    ds.onPostError = [](Dataset&, const EngineError& e) {
        if (e.code() == engine::kKeyViolation)
            rechazar(QStringLiteral("Ya existe un Contribuyente con ese C.U.I.T."), kTituloCorto);
        if (e.code() == engine::kDetailRecordsExist)
            rechazar(QStringLiteral("No puede modificar este C.U.I.T., esta asociado a una Declaración"), kTituloCorto);
        return ErrorAction::Fail;
    };
}

void TData1::definirTablasDeCodigos()
{
    preparar(TAlicuotas, QStringLiteral("Alicuotas.db"), QStringLiteral("CODIGO"));
    TAlicuotas.setAutoCalcFields(false);
    preparar(TTipo_Sujeto, QStringLiteral("TIPO_SUJETO.db"), QStringLiteral("CODIGO"));
    preparar(TComprobantes, QStringLiteral("Tipo_Comprobante.DB"), QStringLiteral("CODIGO"));
    preparar(TParametros_carga, QStringLiteral("Parametros_carga.db"), QStringLiteral("Codigo"));
    preparar(TDetalleN, QStringLiteral("detalle1.DB"), {});
}

void TData1::definirDeclaraciones()
{
    preparar(TAnticipo, QStringLiteral("ANTICIPOS.DB"), QStringLiteral("Anio;Anticipo;Rectificativa"));
    TAnticipo.setAutoCalcFields(false);
    TAnticipo.fieldByName(QStringLiteral("Anticipo")).displayFormat = QStringLiteral("0#");
    TAnticipo.fieldByName(QStringLiteral("Rectificativa")).displayFormat = QStringLiteral("0#");
    for (const char* n : {"TotalCobrado", "TotalPercibido"}) {
        Field& t = TAnticipo.fieldByName(QString::fromLatin1(n));
        t.displayFormat = QStringLiteral("#,##0.00");
        // Thousands separators are shown when displaying but not when editing.
        t.editFormat = QStringLiteral("###0.00");
    }
    TAnticipo.addCalculatedField(QStringLiteral("Tipo"), FieldType::Text, 20);
    // Only the month of this date matters, because it is displayed as the month name.
    TAnticipo.addCalculatedField(QStringLiteral("mes"), FieldType::Date).displayFormat = QStringLiteral("mmmm");
    TAnticipo.onCalcFields = [](Dataset& ds) {
        const Field& rect = ds.fieldByName(QStringLiteral("Rectificativa"));
        const qint64 r = rect.asInteger();
        // "Original" is shown only for a rectification number of 0 that is not null, so a null
        // number is not taken as the original.
        ds.fieldByName(QStringLiteral("Tipo"))
            .setValue(r == 0 && !rect.isNull() ? QStringLiteral("Original") : datos::Formato::mascara(double(r), QStringLiteral("0#")));
        const qint64 m = ds.fieldByName(QStringLiteral("Anticipo")).asInteger();
        // A month out of range shows May, as the date "12/05/1999" does.
        ds.fieldByName(QStringLiteral("mes")).setValue(m >= 1 && m <= 12 ? QDate(1980, int(m), 1) : QDate(1999, 5, 12));
    };
    // No screen sets the rectification number: a new declaration is the original one.
    TAnticipo.onNewRecord = [](Dataset& ds) { ds.fieldByName(QStringLiteral("Rectificativa")).setValue(0); };
    auto seguirPeriodo = [this](Dataset&) {
        if (declaracionActiva_ && declaracionActiva_())
            aplicarFiltroPeriodo();
    };
    // This runs both before and after a scroll, and only when declaracionActiva_ is set and
    // returns true.
    TAnticipo.beforeScroll = seguirPeriodo;
    TAnticipo.afterScroll = seguirPeriodo;
}

void TData1::definirDetalle()
{
    preparar(TDetalle, QStringLiteral("Detalle.DB"), QStringLiteral("Anio;Anticipo;Rectificativa;Fecha_Retencion"));
    // Detail rows are limited to those whose year, month and rectification number match the
    // current declaration.
    TDetalle.setMasterSource(&TAnticipo, QStringLiteral("Anio;Anticipo;Rectificativa"),
                             QStringLiteral("Anio;Anticipo;Rectificativa"));
    auto f = [this](const char* n) -> Field& { return TDetalle.fieldByName(QString::fromLatin1(n)); };
    f("Fecha_Retencion").editMask = QStringLiteral("!99/99/0000;1;_");
    for (const char* n : {"Monto_brt_pgdo", "Monto_Percibido", "Monto_Operacion"})
        f(n).displayFormat = QStringLiteral("#,##0.00");
    // Amounts may contain a point and a minus sign; the rate may contain a point but no sign.
    f("Monto_brt_pgdo").setValidChars(QStringLiteral("0123456789.-"));
    f("Alicuota").setValidChars(QStringLiteral("0123456789."));

    TDetalle.addCalculatedField(QStringLiteral("MontoRetenidoCal"), FieldType::Float);
    TDetalle.addLookupField(QStringLiteral("TipoSujetodesc"), FieldType::Text, 100, QStringLiteral("Tipo_sujeto"),
                            &TTipo_Sujeto, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
    TDetalle.addLookupField(QStringLiteral("comprobante_desc"), FieldType::Text, 100, QStringLiteral("TipoComprobante"),
                            &TComprobantes, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"));
    TDetalle.addLookupField(QStringLiteral("Razon_Social"), FieldType::Text, 100, QStringLiteral("CUIT"), &Tretenido2,
                            QStringLiteral("CUIT"), QStringLiteral("Razon_Social_R"));
    // CodAlic is looked up from Cod_Alic, and MinDesc and Alic_luc are then looked up from
    // CodAlic, so each lookup depends on the one before it.
    TDetalle.addLookupField(QStringLiteral("CodAlic"), FieldType::Text, 3, QStringLiteral("Cod_Alic"), &TAlicuotas,
                            QStringLiteral("CODIGO"), QStringLiteral("CODIGO"));
    TDetalle.addLookupField(QStringLiteral("MinDesc"), FieldType::Float, 0, QStringLiteral("CodAlic"), &TAlicuotas,
                            QStringLiteral("CODIGO"), QStringLiteral("MINIMO"));
    TDetalle.addLookupField(QStringLiteral("Alic_luc"), FieldType::Float, 0, QStringLiteral("CodAlic"), &TAlicuotas,
                            QStringLiteral("CODIGO"), QStringLiteral("ALICUOTA"));

    TDetalle.onCalcFields = [](Dataset& ds) {
        const double alicuota = ds.fieldByName(QStringLiteral("Alicuota")).asFloat();
        const double base = ds.fieldByName(QStringLiteral("Monto_brt_pgdo")).asFloat();
        // Alicuota is a percentage: a rate of 2.5 on a base of 1000 gives 2.5 / 100 * 1000 = 25
        // before Redondear.
        ds.fieldByName(QStringLiteral("MontoRetenidoCal")).setValue(datos::Redondear(alicuota / 100 * base));
    };

    // A rate chosen or computed replaces the line's rate, unless the rate was set to zero.
    auto tomarAlicuota = [](Field& origen) {
        Field& alicuota = origen.dataset().fieldByName(QStringLiteral("Alicuota"));
        // A rate that is exactly zero and not null is kept; a null rate is overwritten.
        if (!alicuota.isNull() && alicuota.asFloat() == 0.0)
            return;
        alicuota.setValue(origen.value());
    };
    f("Alicalculado").onChange = tomarAlicuota;
    // Choosing a rate code through its look-up takes the code's rate.
    f("CodAlic").onChange = [tomarAlicuota](Field& codigo) {
        // The rate looked up for the newly chosen code is passed to the same rule as a calculated
        // rate.
        tomarAlicuota(codigo.dataset().fieldByName(QStringLiteral("Alic_luc")));
    };

    TDetalle.beforeInsert = [this](Dataset&) {
        // A new line needs a current declaration with a year.
        if (TAnticipo.fieldByName(QStringLiteral("Anio")).isNull())
            rechazar(QStringLiteral("Debe crear una Declaración"), kTitulo);
    };
    TDetalle.onNewRecord = [this](Dataset&) { numerarLinea(); };
    TDetalle.afterPost = [this](Dataset&) {
        if (!enCargaMasiva())
            Actualizar();
    };
    // Deleting a line runs the same handler as posting one, so the declaration totals are
    // recomputed in both cases.
    TDetalle.afterDelete = TDetalle.afterPost;
    TDetalle.onPostError = [](Dataset&, const EngineError& e) {
        if (e.code() == engine::kRequiredFieldMissing)
            rechazar(QStringLiteral("Faltan Datos Obligatorios"), kTitulo);
        if (e.code() == engine::kMasterRecordMissing)
            rechazar(e.message().contains(QStringLiteral("Retenido"), Qt::CaseInsensitive)
                         ? QStringLiteral("El C.U.I.T. no está en el Padrón de Percibidos.")
                         : QStringLiteral("No existe la Declaración Mensual de esta línea."),
                     kTitulo);
        return ErrorAction::Fail;
    };
}

void TData1::definirConsultas()
{
    // Qid and QTotales take parameters with the "P" prefix (PANIO), while the other three queries
    // take "P_" (P_ANIO). abrirConPeriodo must be given the matching prefix.
    Qid.setSql({QStringLiteral("SELECT MAX(detalle_id) As Renglon"), QStringLiteral("FROM DETALLE"),
                QStringLiteral("WHERE ANIO=:PANIO"), QStringLiteral("AND ANTICIPO=:PANTICIPO"),
                QStringLiteral("AND RECTIFICATIVA=:PRECTIFICATIVA")});
    QTotales.setSql({QStringLiteral("SELECT  SUM(Monto_brt_pgdo) AS TOTAL_COBRADO , SUM(Monto_Percibido) AS TOTAL_PERCIBIDO"),
                     QStringLiteral("FROM DETALLE"), QStringLiteral("WHERE"), QStringLiteral("DETALLE.ANIO=:PANIO"),
                     QStringLiteral("AND DETALLE.ANTICIPO=:PANTICIPO"),
                     QStringLiteral("AND DETALLE.RECTIFICATIVA=:PRECTIFICATIVA")});
    // Lines pending as 'P' in the current declaration are marked 'A'. QBorrarP below deletes those
    // same pending lines instead.
    QActPend.setSql({QStringLiteral("UPDATE DETALLE"), QStringLiteral("SET PROCESADO='A'"), QStringLiteral("WHERE ANIO=:P_ANIO"),
                     QStringLiteral("AND ANTICIPO=:P_ANTICIPO"), QStringLiteral("AND RECTIFICATIVA=:P_RECTIFICATIVA"),
                     QStringLiteral("AND PROCESADO='P'")});
    QBorrarP.setSql({QStringLiteral("DELETE FROM DETALLE.DB"), QStringLiteral("WHERE ANIO=:P_ANIO"),
                     QStringLiteral("AND ANTICIPO=:P_ANTICIPO"), QStringLiteral("AND RECTIFICATIVA=:P_RECTIFICATIVA"),
                     QStringLiteral("AND PROCESADO='P'")});
    QCUIT.setSql({QStringLiteral("SELECT DISTINCT CUIT "), QStringLiteral("FROM DETALLE.DB"), QStringLiteral("WHERE ANIO=:P_ANIO"),
                  QStringLiteral("AND ANTICIPO=:P_ANTICIPO"), QStringLiteral("AND RECTIFICATIVA=:P_RECTIFICATIVA")});
}

// --- operations ----------------------------------------------------------------------------

void TData1::AbrirTablas()
{
    for (Dataset* ds : {&TAgente, &TRetenido, &Tretenido2, &TAnticipo, &TDetalle, &TAlicuotas, &TTipo_Sujeto,
                        &TComprobantes, &TParametros_carga, &TDetalleN})
        ds->open();
    // The queries open with whatever parameter values they already hold; numerarLinea and
    // Actualizar set the parameters again before use.
    QTotales.open();
    Qid.open();
}

void TData1::CerrarTablas()
{
    // The queries first: what they hold keeps the files of their tables attached.
    QTotales.close();
    Qid.close();
    QActPend.close();
    QBorrarP.close();
    QCUIT.close();
    for (Dataset* ds : {&TAgente, &TRetenido, &Tretenido2, &TAnticipo, &TDetalle, &TAlicuotas, &TTipo_Sujeto,
                        &TComprobantes, &TParametros_carga, &TDetalleN})
        ds->close();
}

bool TData1::ExisteBaseDeDatos() const
{
    QString carpeta;
    try {
        carpeta = carpetaBase();
    } catch (const EngineError&) {
        return false;
    }
    bool todos = true;
    for (const QString& archivo : esquema::archivos())
        todos = !engine::table_file::find(carpeta, archivo).isEmpty() && todos;
    return todos;
}

void TData1::numerarLinea()
{
    // If the current declaration has lines up to 7, the new line gets 8.
    abrirConPeriodo(Qid, QStringLiteral("P"));
    TDetalle.fieldByName(QStringLiteral("Detalle_id")).setValue(Qid.fieldByName(QStringLiteral("Renglon")).asInteger() + 1);
}

void TData1::abrirConPeriodo(engine::Query& q, const QString& prefijo)
{
    // The query is closed first so that the new parameters take effect when it is reopened.
    q.close();
    q.setParam(prefijo + QStringLiteral("ANIO"), TAnticipo.fieldByName(QStringLiteral("Anio")).value());
    q.setParam(prefijo + QStringLiteral("ANTICIPO"), TAnticipo.fieldByName(QStringLiteral("Anticipo")).value());
    q.setParam(prefijo + QStringLiteral("RECTIFICATIVA"), TAnticipo.fieldByName(QStringLiteral("Rectificativa")).value());
    q.open();
}

void TData1::Actualizar()
{
    if (!TAnticipo.active() || TAnticipo.fieldByName(QStringLiteral("Anio")).isNull())
        return; // no current declaration: nothing to total
    abrirConPeriodo(QTotales, QStringLiteral("P"));
    const double cobrado = QTotales.fieldByName(QStringLiteral("TOTAL_COBRADO")).asFloat();
    const double percibido = QTotales.fieldByName(QStringLiteral("TOTAL_PERCIBIDO")).asFloat();
    // The rounded totals are written into the current declaration row and posted.
    TAnticipo.edit();
    TAnticipo.fieldByName(QStringLiteral("TotalCobrado")).setValue(datos::Redondear(cobrado));
    TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).setValue(datos::Redondear(percibido));
    TAnticipo.post();
}

void TData1::aplicarFiltroPeriodo()
{
    TAlicuotas.setFiltered(false);
    // Year and month become one number with the month in the last two digits, so month 3 adds 03
    // after the year.
    const qint64 p = TAnticipo.fieldByName(QStringLiteral("Anio")).asInteger() * 100 +
                     TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger();
    const QString P = QString::number(p);
    // The filter keeps the rates whose validity range covers the period: they start at or before
    // it and have no end, or end at or after it.
    TAlicuotas.setFilter(QStringLiteral(" PERIODO_DESDE <= ") + P +
                         QStringLiteral(" AND ((PERIODO_HASTA IS NULL) OR (PERIODO_HASTA IS NOT NULL AND PERIODO_HASTA >= ") + P +
                         QStringLiteral("))"));
    TAlicuotas.setFiltered(true);
    TAlicuotas.refresh();
}

void TData1::comenzarCargaMasiva()
{
    // The counter lets loads nest; only the first call disables the detail controls.
    if (cargaMasiva_++ == 0)
        TDetalle.disableControls();
}

void TData1::terminarCargaMasiva()
{
    // An end with no matching start is ignored, so the counter never goes below zero.
    if (cargaMasiva_ == 0)
        return;
    // Only the last end re-enables the controls and recomputes the totals once, covering the lines
    // whose afterPost skipped Actualizar during the load.
    if (--cargaMasiva_ == 0) {
        TDetalle.enableControls();
        Actualizar();
    }
}
