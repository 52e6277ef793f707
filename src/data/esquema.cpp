/*
 * Builds the database layout once, as a list of table definitions, and serves it three ways:
 * lookup by file name, the list of file names and the two referential links. crearBase uses the
 * same list to create a new database. It first tests every table file for an existing copy, then
 * creates the folder and its subfolders, then each table file with the password. Only then does it
 * hand the folder to filas_iniciales::cargar, which opens those files to write the first rows.
 * Because every table is checked before anything is created, a folder holding even one table file
 * is left exactly as it was.
 */
#include "data/esquema.h"

#include "data/filas_iniciales.h"
#include "platform/engine/engine_error.h"
#include "platform/engine/table_file.h"

#include <QDir>

namespace esquema {

using engine::FieldDef;
using engine::FieldType;
using engine::IndexDef;
using engine::TableDef;

namespace {
// Field builders: only text fields carry a size, the others pass 0. Float, memo and autoinc fields
// can never be marked required.
FieldDef txt(const char* n, int size, bool req = false) { return {QString::fromLatin1(n), FieldType::Text, size, req}; }
FieldDef i16(const char* n, bool req = false) { return {QString::fromLatin1(n), FieldType::Int16, 0, req}; }
FieldDef i32(const char* n, bool req = false) { return {QString::fromLatin1(n), FieldType::Int32, 0, req}; }
FieldDef flt(const char* n) { return {QString::fromLatin1(n), FieldType::Float, 0, false}; }
FieldDef fecha(const char* n, bool req = false) { return {QString::fromLatin1(n), FieldType::Date, 0, req}; }
FieldDef memo(const char* n) { return {QString::fromLatin1(n), FieldType::Memo, 0, false}; }
FieldDef autoinc(const char* n) { return {QString::fromLatin1(n), FieldType::AutoInc, 0, false}; }
// Indexes are non-unique unless `unique` is passed as true.
IndexDef ix(const char* name, QStringList fields, bool unique = false) { return {QString::fromLatin1(name), fields, unique}; }

std::vector<TableDef> build()
{
    // Anio, Anticipo and Rectificativa identify one declaration and lead every period index below.
    const QStringList periodo{QStringLiteral("Anio"), QStringLiteral("Anticipo"), QStringLiteral("Rectificativa")};
    std::vector<TableDef> t;
    t.push_back({QStringLiteral("Actualiza.DB"), {txt("Version", 10), fecha("Fecha")}, {}});
    t.push_back({QStringLiteral("Agente.DB"),
                 {autoinc("Agente_id"), txt("Razon_Social", 50), txt("CUIT", 13), txt("InscripcionIIBB", 15),
                  txt("DomicilioFiscal", 30), txt("LocalidadFiscal", 30), i16("CPFiscal"), txt("ProvinciaFiscal", 30),
                  txt("DomicilioComercial", 30), txt("LocalidadComercial", 30), i16("CPComercial"),
                  txt("ProvinciaComercial", 30)},
                 {}});
    t.push_back({QStringLiteral("Alicuotas.DB"),
                 {txt("CODIGO", 3), flt("ALICUOTA"), flt("MINIMO"), memo("DESCRIPCION"), i32("PERIODO_DESDE"),
                  i32("PERIODO_HASTA")},
                 {ix("INDX_AL_COD", {QStringLiteral("CODIGO")})}});
    // The unique "periodo" index allows each year, advance and rectification triple only once.
    t.push_back({QStringLiteral("Anticipos.DB"),
                 {i16("Anio", true), i16("Anticipo", true), i16("Rectificativa", true), flt("TotalCobrado"),
                  flt("TotalPercibido")},
                 {ix("periodo", periodo, true)}});
    // "renglon" is unique, so Detalle_id may repeat across declarations but never within one
    // period.
    t.push_back({QStringLiteral("Detalle.DB"),
                 {i16("Anio", true), i16("Anticipo", true), i16("Rectificativa", true), i32("Detalle_id", true),
                  txt("CUIT", 13, true), fecha("Fecha_Retencion", true), flt("Monto_brt_pgdo"), flt("Alicuota"),
                  flt("Monto_Percibido"), txt("Procesado", 1), txt("Tipo_sujeto", 3), txt("TipoComprobante", 3),
                  flt("N_comprobante"), txt("Inscripto", 1), flt("Alicalculado"), flt("Minimo"), txt("Cod_Alic", 4),
                  flt("Monto_Operacion")},
                 {ix("renglon", periodo + QStringList{QStringLiteral("Detalle_id")}, true),
                  ix("fecha", periodo + QStringList{QStringLiteral("Fecha_Retencion")}),
                  ix("cuit", {QStringLiteral("CUIT")}),
                  // Covers the declaration totals, recomputed after every stored or deleted line.
                  ix("totales", periodo + QStringList{QStringLiteral("Monto_brt_pgdo"), QStringLiteral("Monto_Percibido")})}});
    // Unlike Detalle.DB, none of these fields is required and its "renglon" index is not unique.
    t.push_back({QStringLiteral("Detalle1.DB"),
                 {i16("Anio"), i16("Anticipo"), i16("Rectificativa"), i32("Detalle_id"), txt("Cuit", 13),
                  fecha("Fecha_Retencion"), flt("Monto_Brt_Pgdo"), flt("Alicuota"), flt("Monto_Percibido"),
                  txt("Procesado", 1)},
                 {ix("renglon", periodo + QStringList{QStringLiteral("Detalle_id")})}});
    t.push_back({QStringLiteral("Meses.DB"), {i16("Mes"), txt("Nombre", 15)}, {ix("mes", {QStringLiteral("Mes")}, true)}});
    t.push_back({QStringLiteral("Retenido.DB"),
                 {txt("CUIT", 13), txt("Razon_Social_R", 50), txt("InscripcionIIBB_R", 15), txt("Domicilio_R", 50),
                  txt("Localidad", 30), i16("CodigoPostal"), txt("Provincia", 30)},
                 {ix("cuit", {QStringLiteral("CUIT")}, true), ix("nombre", {QStringLiteral("Razon_Social_R")})}});
    t.push_back({QStringLiteral("Tipo_Comprobante.DB"),
                 {txt("CODIGO", 3), txt("DESCRIPCION", 30), txt("SIGNO", 1)},
                 {ix("INDX_TC_COD", {QStringLiteral("CODIGO")})}});
    t.push_back({QStringLiteral("Tipo_Sujeto.DB"), {txt("CODIGO", 3), txt("DESCRIPCION", 60)},
                 {ix("INDX_TS_COD", {QStringLiteral("CODIGO")})}});
    // Parametros_carga holds a three-character code plus thirty Int32 position columns named with
    // two digits, so i = 7 gives "Col07".
    std::vector<FieldDef> params{txt("Codigo", 3)};
    for (int i = 1; i <= 30; ++i)
        params.push_back({QStringLiteral("Col%1").arg(i, 2, 10, QLatin1Char('0')), FieldType::Int32, 0, false});
    t.push_back({QStringLiteral("Parametros_carga.DB"), params, {ix("codigo", {QStringLiteral("Codigo")}, true)}});
    return t;
}
} // namespace

const std::vector<TableDef>& tablas()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for every caller.
    static const std::vector<TableDef> all = build();
    return all;
}

// The search is linear and ignores case, so "detalle.db" finds "Detalle.DB". An unknown name
// throws kTableNotFound instead of returning anything.
const TableDef& tabla(const QString& fileName)
{
    for (const TableDef& t : tablas())
        if (t.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return t;
    throw engine::EngineError(engine::kTableNotFound, QStringLiteral("Tabla desconocida: %1").arg(fileName));
}

// Names come out in the same order as tablas().
QStringList archivos()
{
    QStringList out;
    for (const TableDef& t : tablas())
        out << t.fileName;
    return out;
}

// Each link names a child table and fields, then a parent table and fields. A detail CUIT must
// exist in Retenido.DB, and a detail period must exist in Anticipos.DB.
std::vector<engine::LinkDef> vinculos()
{
    const QStringList periodo{QStringLiteral("Anio"), QStringLiteral("Anticipo"), QStringLiteral("Rectificativa")};
    return {
        {QStringLiteral("detalle_percibido"), QStringLiteral("Detalle.DB"), {QStringLiteral("CUIT")},
         QStringLiteral("Retenido.DB"), {QStringLiteral("CUIT")}},
        {QStringLiteral("detalle_declaracion"), QStringLiteral("Detalle.DB"), periodo, QStringLiteral("Anticipos.DB"),
         periodo},
    };
}

void crearBase(const QString& carpeta)
{
    // All tables are checked before any folder or file is created, so a refusal changes nothing on
    // disk.
    for (const TableDef& t : tablas())
        if (!engine::table_file::find(carpeta, t.fileName).isEmpty())
            throw engine::EngineError(engine::kGeneralError,
                                      QStringLiteral("La carpeta %1 ya tiene una base de datos (%2); no se reemplaza.")
                                          .arg(QDir::toNativeSeparators(carpeta), t.fileName));
    QDir dir;
    // mkpath also creates missing parent folders, and it succeeds if the folder already exists.
    if (!dir.mkpath(carpeta))
        throw engine::EngineError(engine::kGeneralError,
                                  QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(carpeta)));
    // A subfolder that cannot be created does not stop the build; its result is not checked.
    for (const QString& sub : kSubcarpetas)
        dir.mkpath(carpeta + QLatin1Char('/') + sub);
    for (const TableDef& t : tablas())
        engine::table_file::create(carpeta, t, kPassword);
    // The rows go in last, because cargar opens the table files that the loop above has just
    // created.
    filas_iniciales::cargar(carpeta);
}

} // namespace esquema
