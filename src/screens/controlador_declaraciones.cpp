/*
 * Runs the declaration screen's actions on the data module's TAnticipo and TDetalle cursors,
 * turning each engine exception into a shown error or warning so that no action throws to its
 * caller. The line actions first check hayDeclaraciones, so with an inactive or empty TAnticipo
 * they do nothing. A line edit takes two calls: nuevaLinea or modificarLinea leaves TDetalle
 * pending, and alCerrarDetalle then stores or discards it. Creating a declaration pairs
 * nuevaDeclaracion with grabarDeclaracion, which always ends through cerrarCreacion.
 */
#include "screens/controlador_declaraciones.h"

#include "data/data_module.h"
#include "platform/dialogs/dialog_service.h"

namespace {
// True when the named field of the dataset's current row holds no value; used to test whether the
// declaration has its year and month filled.
bool vacio(const engine::Dataset& ds, const char* campo) { return ds.fieldByName(QString::fromLatin1(campo)).isNull(); }
} // namespace

QStringList ControladorDeclaraciones::anios()
{
    QStringList out;
    // Both bounds are included, so the list holds 24 entries and index 0 is the first year.
    for (int a = 2007; a <= 2030; ++a)
        out << QString::number(a);
    return out;
}

QStringList ControladorDeclaraciones::meses()
{
    return {QStringLiteral("Enero"),   QStringLiteral("Febrero"), QStringLiteral("Marzo"),     QStringLiteral("Abril"),
            QStringLiteral("Mayo"),    QStringLiteral("Junio"),   QStringLiteral("Julio"),     QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
}

bool ControladorDeclaraciones::hayDeclaraciones() const
{
    // Both conditions must hold: an inactive cursor counts as having no declarations, whatever it
    // held before.
    return dm_.TAnticipo.active() && dm_.TAnticipo.recordCount() > 0;
}

void ControladorDeclaraciones::alActivar()
{
    if (!hayDeclaraciones())
        return;
    try {
        // The period filter is set before Actualizar runs, so the refresh works under the filter
        // of the declaration shown.
        dm_.aplicarFiltroPeriodo();
        dm_.Actualizar();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
}

bool ControladorDeclaraciones::nuevaLinea()
{
    if (!hayDeclaraciones())
        return false;
    try {
        // A line is inserted only under a declaration with both year and month. Otherwise nothing
        // is inserted, yet the result still reports a line left pending from before, and the entry
        // opens on that line.
        if (!vacio(dm_.TAnticipo, "Anio") && !vacio(dm_.TAnticipo, "Anticipo"))
            dm_.TDetalle.insert();
        return dm_.TDetalle.isEditing();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        return false;
    }
}

bool ControladorDeclaraciones::modificarLinea()
{
    if (!hayDeclaraciones())
        return false;
    try {
        dm_.TDetalle.edit(); // with no lines this starts a new one
        return dm_.TDetalle.isEditing();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        return false;
    }
}

void ControladorDeclaraciones::alCerrarDetalle(bool aceptado)
{
    if (!dm_.TDetalle.isEditing())
        return;
    try {
        if (aceptado)
            dm_.TDetalle.post();
        else
            dm_.TDetalle.cancel();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        // After a refused store the error is shown and the line is cancelled, so no pending line
        // survives the closed entry.
        dm_.TDetalle.cancel();
    }
}

void ControladorDeclaraciones::borrarLinea()
{
    if (!hayDeclaraciones() || dm_.TDetalle.isEmpty())
        return;
    if (!dialogs::confirm(QStringLiteral("Se eliminará el registro selecionado"), TData1::kTitulo))
        return;
    try {
        dm_.TDetalle.del();
    } catch (const std::exception&) {
        // A line that cannot be deleted stays; nothing is said.
    }
}

bool ControladorDeclaraciones::generarFormularios()
{
    const auto& a = dm_.TAnticipo;
    // All three fields must be present; otherwise the result is false and no message is shown.
    if (!a.active() || vacio(a, "Anio") || vacio(a, "Anticipo") || vacio(a, "Rectificativa"))
        return false;
    try {
        dm_.Actualizar();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        return false;
    }
    // The total is read after Actualizar. A total of exactly 0 passes; only a negative one stops
    // the documents.
    if (a.fieldByName(QStringLiteral("TotalPercibido")).asFloat() < 0) {
        dialogs::inform(QStringLiteral("El importe de la Declaración no puede ser menor que 0 (cero)"), TData1::kTitulo,
                        dialogs::Icon::Warning);
        return false;
    }
    return true;
}

void ControladorDeclaraciones::nuevaDeclaracion()
{
    try {
        dm_.TAnticipo.insert();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
}

bool ControladorDeclaraciones::grabarDeclaracion(int anio, int mesIndice)
{
    auto& a = dm_.TAnticipo;
    if (!a.isEditing())
        return false;
    bool guardada = false;
    try {
        if (anio > 0)
            a.fieldByName(QStringLiteral("Anio")).setValue(anio);
        // The month index is zero-based: the first month in the list gives Anticipo 1, and -1
        // (nothing picked) writes 0 just before the warning.
        a.fieldByName(QStringLiteral("Anticipo")).setValue(mesIndice + 1);
        // A new declaration starts with both totals at zero.
        a.fieldByName(QStringLiteral("TotalCobrado")).setValue(0.0);
        a.fieldByName(QStringLiteral("TotalPercibido")).setValue(0.0);
        if (anio <= 0 || mesIndice < 0) {
            dialogs::inform(QStringLiteral("Faltan Datos Obligatorios"), TData1::kTitulo, dialogs::Icon::Warning);
        } else {
            try {
                // Any exception from post is reported as the declaration already existing.
                a.post();
                guardada = true;
            } catch (const std::exception&) {
                dialogs::inform(QStringLiteral("Ya existe esa declaración"), TData1::kTitulo, dialogs::Icon::Warning);
            }
        }
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
    // Runs on every path, so a declaration that was not stored is cancelled and the cursor leaves
    // edit mode.
    cerrarCreacion();
    return guardada;
}

void ControladorDeclaraciones::cerrarCreacion()
{
    if (dm_.TAnticipo.isEditing())
        dm_.TAnticipo.cancel();
}

void ControladorDeclaraciones::borrarDeclaracion()
{
    if (!hayDeclaraciones())
        return;
    if (!dialogs::confirm(QStringLiteral("Se eliminará el registro selecionado"), TData1::kTitulo))
        return;
    try {
        dm_.TAnticipo.del();
    } catch (const std::exception&) {
        dialogs::inform(QStringLiteral("No se Puede eliminar la Declaración Selecionada.\rExisten Ririzadidode asociadas."),
                        TData1::kTitulo, dialogs::Icon::Warning);
    }
}
