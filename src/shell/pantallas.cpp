#include "shell/pantallas.h"

#include "data/data_module.h"
#include "output/destino_ddjj_dialog.h"
#include "output/ejecuta_reporte_dialog.h"
#include "screens/agente_dialog.h"
#include "screens/declaracion_dialog.h"
#include "screens/detalle_dialog.h"
#include "screens/lista_declaraciones_dialog.h"
#include "screens/nueva_declaracion_dialog.h"
#include "screens/padron_dialog.h"
#include "shell/about_dialog.h"
#include "shell/import_help_dialog.h"
#include "shell/main_window.h"
#include "widgets/exec_modal.h"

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
    auto* anticipo = new TFAnticipo(datos, &principal);
    principal.registrarPantalla(QStringLiteral("TFAnticipo"), anticipo);
    auto* documentacion = new TEjecutaReporte(datos, &principal);
    principal.registrarPantalla(QStringLiteral("TEjecutaReporte"), documentacion);
    auto* altaAnticipo = new TFAltaAnticipo(datos, &principal);
    principal.registrarPantalla(QStringLiteral("TFAltaAnticipo"), altaAnticipo);
    auto* nuevoAnticipo = new TFNuevoAnticipo(datos, &principal);
    principal.registrarPantalla(QStringLiteral("TFNuevoAnticipo"), nuevoAnticipo);
    altaAnticipo->setNuevaDeclaracion(nuevoAnticipo);
    anticipo->setListaDeclaraciones(altaAnticipo);
    // TCargar            "Importación de Declaración Mensual"      (declaration import)
    // TFormulario        printed form                              (not a window)

    principal.registrarPantalla(QStringLiteral("TAyCarga"), new TAyCarga(&principal));
    principal.registrarPantalla(QStringLiteral("TOKBottomDlg"), new TOKBottomDlg(&principal));

    // TFormResumen       printed summary                           (not a window)
    // TFCargarcont       "Importación de Padrón de Percibidos"     (registry import)
    // The detail entry belongs to the declaration screen, centred on it.
    auto* detalle = new TFDetalle1(datos, anticipo);
    principal.registrarPantalla(QStringLiteral("TFDetalle1"), detalle);
    anticipo->setDetalle(detalle);
    // "&Percibidos" and "&Generar Formularios" open whatever screen is registered then.
    anticipo->setAbrirPadron([&principal] {
        if (QDialog* d = principal.pantalla(QStringLiteral("TFRetenido")))
            widgets::execModal(*d);
    });
    anticipo->setAbrirDocumentacion([&principal] {
        if (QDialog* d = principal.pantalla(QStringLiteral("TEjecutaReporte")))
            widgets::execModal(*d);
    });
    // TFCopia_Respaldo   "Copia de Respaldo"                       (backup)
    // TFRecuperar_Backup "Recuperación de la Copia de Respaldo"    (restore)
    // TFReparacion       "Reparación de Tablas"                    (repair)
    auto* destino = new TFDestinoDDJJ(datos, &principal);
    principal.registrarPantalla(QStringLiteral("TFDestinoDDJJ"), destino);
    // The documentation screen opens the destination with the print-forms flag of its button.
    documentacion->setAbrirDestino([destino](bool imprimeFormularios) {
        destino->setImprimeFormularios(imprimeFormularios);
        widgets::execModal(*destino);
    });
}
