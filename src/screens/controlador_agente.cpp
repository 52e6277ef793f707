#include "screens/controlador_agente.h"

#include "data/data_module.h"
#include "platform/dialogs/dialog_service.h"

void ControladorAgente::alMostrar()
{
    dm_.TAgente.cancel();
    dm_.TAgente.first();
}

bool ControladorAgente::grabar()
{
    auto& agente = dm_.TAgente;
    try {
        if (!agente.isEditing())
            agente.edit(); // on an empty table this starts the row
        agente.post();
        return true;
    } catch (const std::exception& e) {
        dialogs::reportError(e); // a rule's refusal already spoke and is silent here
        return false;
    }
}

void ControladorAgente::salir() { dm_.TAgente.cancel(); }
