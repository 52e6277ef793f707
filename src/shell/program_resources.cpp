#include "shell/program_resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares a function of the global namespace: it cannot be used inside one.
static void registrarRecursosDelPrograma() { Q_INIT_RESOURCE(recursos); }

namespace shell {

void registrarRecursos()
{
    static const bool registrados = (registrarRecursosDelPrograma(), true);
    (void)registrados;
}

} // namespace shell
