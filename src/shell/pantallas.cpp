#include "shell/pantallas.h"

#include "data/data_module.h"
#include "screens/agente_dialog.h"
#include "screens/padron_dialog.h"
#include "shell/about_dialog.h"
#include "shell/import_help_dialog.h"
#include "shell/main_window.h"

void crearPantallas(TData1& datos, TFPrincipal& principal)
{
    // Start-up order; the data module and the main window come before (main.cpp). Each screen
    // is registered under its class name; the main window shows it modally from its menu.

    principal.registrarPantalla(QStringLiteral("TFAgente"), new TFAgente(datos, &principal));
    // The registry list opens the person dialog, created right after it.
    auto* persona = new TFARetenido(datos);
    auto* padron = new TFRetenido(datos, *persona, &principal);
    principal.registrarPantalla(QStringLiteral("TFRetenido"), padron);
    persona->setParent(padron, persona->windowFlags());
    principal.registrarPantalla(QStringLiteral("TFARetenido"), persona);
    // TFAnticipo         "Declaración Mensual"                     (declarations)
    // TEjecutaReporte    "Generación de Documentación"             (documentation)
    // TFAltaAnticipo     "Declaraciones Mensuales"                 (declaration list)
    // TFNuevoAnticipo    "Declaración Mensual"                     (new declaration)
    // TCargar            "Importación de Declaración Mensual"      (declaration import)
    // TFormulario        printed form                              (not a window)

    principal.registrarPantalla(QStringLiteral("TAyCarga"), new TAyCarga(&principal));
    principal.registrarPantalla(QStringLiteral("TOKBottomDlg"), new TOKBottomDlg(&principal));

    // TFormResumen       printed summary                           (not a window)
    // TFCargarcont       "Importación de Padrón de Percibidos"     (registry import)
    // TFDetalle1         "Detalles"                                (detail entry)
    // TFCopia_Respaldo   "Copia de Respaldo"                       (backup)
    // TFRecuperar_Backup "Recuperación de la Copia de Respaldo"    (restore)
    // TFReparacion       "Reparación de Tablas"                    (repair)
    // TFDestinoDDJJ      "Destino de la Declaración Jurada"        (destination)
}
