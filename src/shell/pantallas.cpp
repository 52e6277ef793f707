#include "shell/pantallas.h"

#include "data/data_module.h"
#include "shell/about_dialog.h"
#include "shell/import_help_dialog.h"
#include "shell/main_window.h"

void crearPantallas(TData1& datos, TFPrincipal& principal)
{
    (void)datos; // the data screens below bind to it

    // Start-up order; the data module and the main window come before (main.cpp). Each screen
    // is registered under its class name; the main window shows it modally from its menu.

    // TFAgente           "Agente de Percepción"                    (agent data)
    // TFRetenido         "Padron de Percibidos"                    (registry)
    // TFARetenido        "Percibido"                               (registry, one person)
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
