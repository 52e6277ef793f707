/*
 * Maintains the registry through the data module's Tretenido2 cursor and shows each engine error
 * instead of throwing. nuevo and modificar leave a row pending for the editing dialog, which ends
 * with aceptar or cancelar; borrar works on its own after a confirmation.
 */
#include "screens/controlador_padron.h"

#include "data/data_module.h"
#include "platform/dialogs/dialog_service.h"

void ControladorPadron::nuevo()
{
    try {
        dm_.Tretenido2.insert();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
}

void ControladorPadron::modificar()
{
    try {
        dm_.Tretenido2.edit();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
}

void ControladorPadron::borrar()
{
    auto& padron = dm_.Tretenido2;
    // With nothing to delete, no question is asked.
    if (!padron.active() || padron.isEmpty())
        return;
    if (!dialogs::confirm(QStringLiteral("Se eliminará el registro selecionado"), TData1::kTitulo))
        return;
    try {
        padron.del();
    } catch (const engine::EngineError& e) {
        // Only the engine's kDetailRecordsExist code gets the specific warning; every other engine
        // error is reported as it comes.
        if (e.code() == engine::kDetailRecordsExist)
            dialogs::inform(QStringLiteral("No Se Puede Borrar el Contribuyente Seleccionado.\rExisten Ririzadidode asociadas."),
                            TData1::kTitulo, dialogs::Icon::Warning);
        else
            dialogs::reportError(e);
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
}

bool ControladorPadron::aceptar()
{
    try {
        dm_.Tretenido2.post();
        return true;
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        return false;
    }
}

void ControladorPadron::cancelar() { dm_.Tretenido2.cancel(); }
