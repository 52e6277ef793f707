/*
 * Carries out the main window's menu behaviour through the MenuPrincipal interface and the data
 * module. A static table gives, for each menu text, the screen class it opens, whether that screen
 * needs the agent's data and whether the tables must be closed while it is shown; elegir() looks
 * entries up in this table. comprobarActivacion() enables or disables entries depending on whether
 * the database files and the zip tools are present. It then either opens the tables or warns the
 * user and, without tools, closes the program. A scope-guarded flag makes any call that arrives
 * while the check is running return Omitida.
 */
#include "shell/main_controller.h"

#include "data/data_module.h"
#include "platform/dialogs/dialog_service.h"

#include <exception>

namespace shell {

namespace {

struct Entrada {
    // Refers to one of the entrada constants rather than holding a copy; buscar compares texts by
    // content.
    const QString& texto;
    const char* pantalla;
    bool requiereAgente;
    bool tablasCerradas; // the tables are closed while the screen is shown
};

// The menu entries that open a screen.
const Entrada kEntradas[] = {
    {entrada::kDatosAgente, "TFAgente", false, false},
    {entrada::kPadronPercibidos, "TFRetenido", true, false},
    {entrada::kDeclaracionMensual, "TFAnticipo", true, false},
    {entrada::kImportarPadron, "TFCargarcont", true, false},
    {entrada::kImportarDeclaracion, "TCargar", true, false},
    {entrada::kReparacion, "TFReparacion", false, true},
    {entrada::kCopiaRespaldo, "TFCopia_Respaldo", false, true},
    // The restore screen closes and reopens the tables itself.
    {entrada::kRecuperar, "TFRecuperar_Backup", false, false},
    {entrada::kAcerca, "TOKBottomDlg", false, false},
};

// Linear search that returns the first match. Texts outside the table, such as kSalir or the menu
// titles, give nullptr.
const Entrada* buscar(const QString& texto)
{
    for (const Entrada& e : kEntradas)
        if (e.texto == texto)
            return &e;
    return nullptr;
}

// The entries that need every table file.
const QString* const kEntradasDeDatos[] = {&entrada::kAgente,       &entrada::kPadron,        &entrada::kCopiaRespaldo,
                                           &entrada::kDeclaraciones, &entrada::kImportacion, &entrada::kReparacion};

// Resets a flag when the scope ends, however it ends.
class Bandera {
public:
    explicit Bandera(bool& b) : b_(b) { b_ = true; }
    ~Bandera() { b_ = false; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

private:
    bool& b_;
};

} // namespace

ControladorPrincipal::ControladorPrincipal(TData1& datos, MenuPrincipal& menu, dialogs::DialogService* dialogos)
    : datos_(datos), menu_(menu), dialogos_(dialogos)
{
}

// The service is looked up on every call, so a service installed after construction is still used.
dialogs::DialogService& ControladorPrincipal::dialogos() const { return dialogos_ ? *dialogos_ : dialogs::service(); }

QString ControladorPrincipal::mensajeFaltanArchivos()
{
    return QStringLiteral("No se ha/n Encontrado el/los Archivo/s de la Base de Datos.\r\r"
                          "Se habilitará solo la opción de Recuperación de Copia de Respaldo.");
}

QString ControladorPrincipal::tituloFaltanArchivos() { return QStringLiteral("  Atención"); }

QStringList ControladorPrincipal::lineasErrorGrave()
{
    return {
        QStringLiteral("Ud. no posee Instaladas las Aplicaciones Necesarias para poder Efectuar"),
        QStringLiteral("la Recuperación de la Base de Datos de un Archivo de Respaldo."),
        QString(),
        QStringLiteral("Remitirse al Instructivo al Punto \"Reestablecer Base de Datos de la"),
        QStringLiteral("Copia efectuada por la Reparación\". (si Ud. ha Reparado la Base de Datos)."),
        QString(),
        QStringLiteral("Caso contrario deberá instalar nuevamente la Aplicación."),
        QString(),
        QStringLiteral("Está Aplicación será cerrada."),
    };
}

QString ControladorPrincipal::tituloErrorGrave() { return QStringLiteral(" Error Grave"); }

QString ControladorPrincipal::mensajeFaltaAgente() { return QStringLiteral("Debe completar los Datos del Agente de Percepción."); }

ControladorPrincipal::Resultado ControladorPrincipal::comprobarActivacion()
{
    // The check's own message boxes take the activation away from the main window and give
    // it back; that must not start the check again.
    if (comprobando_)
        return Resultado::Omitida;
    Bandera enCurso(comprobando_);

    // Entries that depend on the tools are set first, whatever the state of the database.
    // kRecuperar keeps this value in both branches below, because it is not in kEntradasDeDatos.
    if (herramientas_) {
        menu_.habilitar(entrada::kSoftwareAuxiliar, false);
        menu_.habilitar(entrada::kCopiaRespaldo, true);
        menu_.habilitar(entrada::kRecuperar, true);
    } else {
        menu_.habilitar(entrada::kCopiaRespaldo, false);
        menu_.habilitar(entrada::kRecuperar, false);
    }

    if (datos_.ExisteBaseDeDatos()) {
        for (const QString* e : kEntradasDeDatos)
            menu_.habilitar(*e, true);
        menu_.habilitar(entrada::kCopiaRespaldo, herramientas_);
        menu_.habilitar(entrada::kRecuperar, herramientas_);
        // If opening the tables fails, the error is reported but the result is still BaseCompleta.
        try {
            datos_.AbrirTablas();
        } catch (const std::exception& e) {
            dialogs::reportError(e);
        }
        return Resultado::BaseCompleta;
    }

    // Missing files always produce the warning. With tools, the restore entry stays enabled from
    // above and the result is SoloRecuperacion.
    dialogos().message(mensajeFaltanArchivos(), tituloFaltanArchivos(), dialogs::Buttons::Ok, dialogs::Icon::Warning);
    Resultado resultado = Resultado::SoloRecuperacion;
    if (!herramientas_) {
        dialogos().beep();
        dialogos().beep();
        dialogos().message(lineasErrorGrave().join(QLatin1Char('\r')), tituloErrorGrave(), dialogs::Buttons::Ok,
                           dialogs::Icon::Error);
        menu_.cerrar();
        resultado = Resultado::Cierre;
    }
    // Runs even after menu_.cerrar(), so the data entries end up disabled in both outcomes.
    for (const QString* e : kEntradasDeDatos)
        menu_.habilitar(*e, false);
    return resultado;
}

bool ControladorPrincipal::agenteCompleto() const
{
    engine::Dataset& agente = datos_.TAgente;
    // The agent counts as complete only when the table is open, has a row, and that row's
    // Razon_Social is not blank after trimming; a name made only of spaces counts as missing.
    if (!agente.active() || agente.isEmpty())
        return false;
    return !agente.fieldByName(QStringLiteral("Razon_Social")).asString().trimmed().isEmpty();
}

QString ControladorPrincipal::pantallaDe(const QString& texto)
{
    const Entrada* e = buscar(texto);
    return e ? QString::fromLatin1(e->pantalla) : QString();
}

bool ControladorPrincipal::requiereAgente(const QString& texto)
{
    const Entrada* e = buscar(texto);
    return e && e->requiereAgente;
}

void ControladorPrincipal::elegir(const QString& texto)
{
    // Salir and Software Auxiliar are not in the table, so they are handled before the lookup.
    if (texto == entrada::kSalir) {
        menu_.cerrar();
        return;
    }
    if (texto == entrada::kSoftwareAuxiliar) {
        instalarSoftwareAuxiliar();
        return;
    }
    const Entrada* e = buscar(texto);
    if (!e)
        return;
    // Gated entries are refused until the agent's name is stored. Datos del Agente is not gated,
    // so the name can always be entered.
    if (e->requiereAgente && !agenteCompleto()) {
        dialogos().message(mensajeFaltaAgente(), TData1::kTitulo, dialogs::Buttons::Ok, dialogs::Icon::Warning);
        return;
    }
    const QString clase = QString::fromLatin1(e->pantalla);
    if (e->tablasCerradas)
        mostrarConTablasCerradas(clase);
    else
        mostrar(clase);
}

void ControladorPrincipal::mostrar(const QString& clase)
{
    // A class with no registered screen does nothing.
    if (menu_.tienePantalla(clase))
        menu_.mostrarPantalla(clase);
}

void ControladorPrincipal::mostrarConTablasCerradas(const QString& clase)
{
    if (!menu_.tienePantalla(clase))
        return;
    // The tables are closed only after confirming the screen exists. Reabrir's destructor reopens
    // them even if mostrarPantalla throws, and reports a reopening error instead of letting it
    // leave the destructor.
    datos_.CerrarTablas();
    // The tables are opened again however the screen ends.
    struct Reabrir {
        TData1& datos;
        ~Reabrir()
        {
            try {
                datos.AbrirTablas();
            } catch (const std::exception& e) {
                dialogs::reportError(e);
            }
        }
    } reabrir{datos_};
    menu_.mostrarPantalla(clase);
}

void ControladorPrincipal::instalarSoftwareAuxiliar()
{
    // The zip tools are part of the program (libzip): there is nothing to install, and the
    // entry stays disabled as the activation check leaves it.
    if (herramientas_)
        menu_.habilitar(entrada::kSoftwareAuxiliar, false);
}

} // namespace shell
