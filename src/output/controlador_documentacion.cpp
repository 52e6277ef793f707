/*
 * Checks that the current declaration has its period fields and the agent's CUIT, and only then
 * calls the open or print function the screen installed. Printing runs under a busy cursor, and
 * any message the print function returns or any std::exception it throws is shown to the user in a
 * dialog.
 */
#include "output/controlador_documentacion.h"

#include "data/data_module.h"
#include "output/archivo_declaracion.h"
#include "platform/dialogs/dialog_service.h"

namespace salida {

namespace {

// Lo que devolvió una impresión: dónde quedaron las hojas, si no salieron por la impresora.
void avisar(const QString& aviso)
{
    // An empty message means the sheets went to the printer or nothing was printed, so no dialog
    // appears.
    if (!aviso.isEmpty())
        dialogs::inform(aviso, TData1::kTitulo, dialogs::Icon::Information);
}

} // namespace

ControladorDocumentacion::ControladorDocumentacion(TData1& dm, drives::Drives& unidades) : dm_(dm), unidades_(unidades)
{
}

bool ControladorDocumentacion::periodoCompleto() const
{
    const engine::Dataset& a = dm_.TAnticipo;
    if (!a.active())
        return false;
    // A null value in any one of the three fields makes the period incomplete, and so does an
    // inactive dataset.
    for (const char* campo : {"Anio", "Anticipo", "Rectificativa"})
        if (a.fieldByName(QString::fromLatin1(campo)).isNull())
            return false;
    return true;
}

bool ControladorDocumentacion::declaracionCompleta() const
{
    const engine::Dataset& ag = dm_.TAgente;
    // The && short-circuits, so the CUIT is read only once the period is known to be complete.
    return periodoCompleto() && ag.active() && !ag.fieldByName(QStringLiteral("CUIT")).asString().isEmpty();
}

void ControladorDocumentacion::abrirDestino(bool imprimeFormularios)
{
    // An incomplete declaration or an unset callback turns the action into a silent no-op.
    if (!declaracionCompleta() || !abrirDestino_)
        return;
    abrirDestino_(imprimeFormularios);
}

void ControladorDocumentacion::generarDisketteYFormularios() { abrirDestino(true); }

void ControladorDocumentacion::generaDiskette() { abrirDestino(false); }

bool ControladorDocumentacion::generaFormulario()
{
    if (!declaracionCompleta() || !imprimirCopias_)
        return false;
    try {
        // The message is declared outside the inner block so the BusyCursor is destroyed, and the
        // cursor restored, before the dialog opens.
        QString aviso;
        {
            dialogs::BusyCursor reloj;
            const QString codigo = GeneradorDeclaracion(dm_, unidades_).codigoDeControl();
            aviso = imprimirCopias_(codigo);
        }
        avisar(aviso);
        // True tells the screen the copies were printed and it should close.
        return true;
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        return false;
    }
}

void ControladorDocumentacion::imprimirDetalle()
{
    // The control detail needs only the period, not the agent's CUIT.
    if (!periodoCompleto() || !imprimirDetalle_)
        return;
    try {
        QString aviso;
        {
            dialogs::BusyCursor reloj;
            aviso = imprimirDetalle_();
        }
        avisar(aviso);
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
}

} // namespace salida
