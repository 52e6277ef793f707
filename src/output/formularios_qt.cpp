/*
 * Entry points that print or save the forms of the current declaration. The two printing functions
 * check the period fields, build a TFormResumen or a TFormulario, and pass ServicioImpresion a
 * path function and a printing lambda that both capture locals by reference. This works because
 * `servicio.imprimir` calls them before it returns. `escribirFormulariosEnPdf` skips the service
 * and writes one PdfFileTarget directly. The file name comes from GeneradorDeclaracion and the
 * data module's base folder.
 */
#include "output/formularios_qt.h"

#include "data/data_module.h"
#include "output/archivo_declaracion.h"
#include "output/error_de_salida.h"
#include "output/form_resumen_qt.h"
#include "output/formulario_qt.h"
#include "platform/drives/system_drives.h"
#include "report/page_target.h"
#include "report/print_error.h"

#include <QDir>

namespace salida {

namespace {

// This looks up a field by a Latin-1 C-string name.
engine::Field& campo(engine::Dataset& ds, const char* nombre) { return ds.fieldByName(QString::fromLatin1(nombre)); }

} // namespace

QString raizDeLaDeclaracion(TData1& dm)
{
    // GeneradorDeclaracion is given a local SystemDrives that exists only for this call.
    drives::SystemDrives unidades;
    return GeneradorDeclaracion(dm, unidades).raizDelNombre();
}

QString archivoPdfDeLaDeclaracion(TData1& dm, const QString& sufijo)
{
    const QDir base(dm.carpetaBase());
    QString carpeta = QStringLiteral("ddjj");
    // A case-insensitive match keeps an existing folder's own spelling, so a folder named "DDJJ"
    // is reused rather than a new "ddjj" being created. If no folder matches, "ddjj" is used.
    for (const QString& existente : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (existente.compare(carpeta, Qt::CaseInsensitive) == 0)
            carpeta = existente;
    return QDir(base.filePath(carpeta)).filePath(raizDeLaDeclaracion(dm) + sufijo);
}

bool declaracionCompleta(TData1& dm)
{
    // Both tables must be open before any of their fields are read.
    if (!dm.TAnticipo.active() || !dm.TAgente.active())
        return false;
    for (const char* c : {"Anio", "Anticipo", "Rectificativa"})
        if (campo(dm.TAnticipo, c).isNull())
            return false;
    return !campo(dm.TAgente, "CUIT").asString().isEmpty();
}

std::optional<ResultadoImpresion> imprimirCopiasDePresentacion(TData1& dm, const QString& codigoControl,
                                                                ServicioImpresion& servicio, const QDate& fecha)
{
    if (!declaracionCompleta(dm))
        return std::nullopt;
    // The form is built only after the checks pass. The path lambda is called only when no printer
    // is found.
    TFormResumen formulario(dm);
    formulario.fechaImpresion = fecha;
    return servicio.imprimir(QStringLiteral("Declaración Jurada - Formularios de Presentación"),
                             [&dm] { return archivoPdfDeLaDeclaracion(dm, kSufijoFormularios); },
                             [&](report::PageTarget& destino) { formulario.imprimirCopias(codigoControl, destino); });
}

std::optional<ResultadoImpresion> imprimirDetalleDeControl(TData1& dm, ServicioImpresion& servicio, const QDate& fecha)
{
    // Unlike declaracionCompleta, this check does not look at the agent's CUIT.
    if (!dm.TAnticipo.active())
        return std::nullopt;
    for (const char* c : {"Anio", "Anticipo", "Rectificativa"})
        if (campo(dm.TAnticipo, c).isNull())
            return std::nullopt;
    if (dm.TDetalle.isEmpty())
        return std::nullopt;
    // The totals are recalculated before the listing is built and printed.
    dm.Actualizar();
    TFormulario listado(dm);
    listado.fechaImpresion = fecha;
    return servicio.imprimir(QStringLiteral("Declaración Jurada - Detalle para control"),
                             [&dm] { return archivoPdfDeLaDeclaracion(dm, kSufijoDetalle); },
                             [&](report::PageTarget& destino) { listado.imprimir(destino); });
}

QString escribirFormulariosEnPdf(TData1& dm, const QString& archivo, bool detalle, const QDate& fecha)
{
    // All checks run before the PdfFileTarget exists, so bad input produces no file.
    if (!declaracionCompleta(dm))
        throw ErrorDeSalida(QStringLiteral("Faltan el período de la Declaración o el C.U.I.T. del Agente."));
    if (detalle && dm.TDetalle.isEmpty())
        throw ErrorDeSalida(QStringLiteral("La Declaración no tiene líneas de detalle: no hay nada que imprimir."));
    report::PdfFileTarget pdf(archivo, detalle ? QStringLiteral("Declaración Jurada - Detalle para control")
                                               : QStringLiteral("Declaración Jurada - Formularios de Presentación"));
    if (detalle) {
        // Only the detail path recalculates. The summary forms rely on the totals that are already
        // stored.
        dm.Actualizar();
        TFormulario listado(dm);
        listado.fechaImpresion = fecha;
        listado.imprimir(pdf);
    } else {
        drives::SystemDrives unidades;
        // Here the control code is computed from the current declaration, whereas
        // imprimirCopiasDePresentacion receives it from its caller.
        const QString codigo = GeneradorDeclaracion(dm, unidades).codigoDeControl();
        TFormResumen formulario(dm);
        formulario.fechaImpresion = fecha;
        formulario.imprimirCopias(codigo, pdf);
    }
    // The file is finished only after the printing call returns. If that call throws, `finish` is
    // not reached.
    pdf.finish();
    return pdf.path();
}

} // namespace salida
