#pragma once

#include "shell/main_menu.h"

#include <QString>
#include <QStringList>

class TData1;

namespace dialogs {
class DialogService;
}

namespace shell {

// The behaviour of the main window, without widgets: the activation check of the database
// files and the zip tools, and what each menu entry does.
class ControladorPrincipal {
public:
    // `dialogos` null: the dialog service installed at the time of each message.
    ControladorPrincipal(TData1& datos, MenuPrincipal& menu, dialogs::DialogService* dialogos = nullptr);

    // Backup and restore write and read zip archives with libzip, inside the program: the zip
    // tools are always there, and the program never changes this. The absent case stays part
    // of the rule (and of its tests) for a build that would use external tools.
    void setHerramientasPresentes(bool presentes) { herramientas_ = presentes; }
    bool herramientasPresentes() const { return herramientas_; }

    enum class Resultado {
        BaseCompleta,     // every table file is there: every entry enabled, tables opened
        SoloRecuperacion, // files are missing: only the restore stays reachable
        Cierre,           // files and tools missing: the program ends
        Omitida,          // asked for while the check itself was running
    };

    // The activation check, run each time the main window becomes the active window. While
    // it runs (its messages are on screen) a second call does nothing.
    Resultado comprobarActivacion();
    bool comprobando() const { return comprobando_; }

    // Does what the menu entry with this text does. Entries whose screen is not registered
    // open nothing.
    void elegir(const QString& entrada);

    // Whether the agent's name is stored (the agent table's current row).
    bool agenteCompleto() const;

    // Class of the screen an entry opens; empty for entries that open none.
    static QString pantallaDe(const QString& entrada);
    // Entries whose screen needs the agent's data.
    static bool requiereAgente(const QString& entrada);

    // Messages.
    static QString mensajeFaltanArchivos();
    static QString tituloFaltanArchivos();
    static QStringList lineasErrorGrave();
    static QString tituloErrorGrave();
    static QString mensajeFaltaAgente();

private:
    dialogs::DialogService& dialogos() const;
    void instalarSoftwareAuxiliar();
    void mostrarConTablasCerradas(const QString& clase);
    void mostrar(const QString& clase);

    TData1& datos_;
    MenuPrincipal& menu_;
    dialogs::DialogService* dialogos_;
    bool herramientas_ = true;
    bool comprobando_ = false;
};

} // namespace shell
