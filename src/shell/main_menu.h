#pragma once

#include <QString>
#include <QStringList>

// What the main window's behaviour needs of the window itself: menu entries reached by their
// text, the screens registered by their class name, and closing the program.
namespace shell {

// Texts of the menu entries, as they appear in the menu bar (with their access letters).
namespace entrada {
inline const QString kAgente = QStringLiteral("&Agente");
inline const QString kDatosAgente = QStringLiteral("&Datos del Agente de Percepción");
inline const QString kPadron = QStringLiteral("&Padrón");
inline const QString kPadronPercibidos = QStringLiteral("&Padrón de Percibidos");
inline const QString kDeclaraciones = QStringLiteral("&Declaraciones");
inline const QString kDeclaracionMensual = QStringLiteral("&Declaración Mensual");
inline const QString kImportacion = QStringLiteral("&Importación");
inline const QString kImportarPadron = QStringLiteral("Importación de &Padrón de Percibidos");
inline const QString kImportarDeclaracion = QStringLiteral("Importación de &Declaración Mensual");
inline const QString kAdministracion = QStringLiteral("Administración Base de Datos");
inline const QString kReparacion = QStringLiteral("Reparación");
inline const QString kCopiaRespaldo = QStringLiteral("Generar Copia de Respaldo");
inline const QString kRecuperar = QStringLiteral("Recuperar desde copia de Respaldo");
inline const QString kSoftwareAuxiliar = QStringLiteral("Software Auxiliar");
inline const QString kSalir = QStringLiteral("&Salir");
inline const QString kAcerca = QStringLiteral("Ac&erca");
} // namespace entrada

class MenuPrincipal {
public:
    virtual ~MenuPrincipal() = default;

    // Enables or disables the menu entry (a menu of the bar or an item) with this text.
    virtual void habilitar(const QString& entrada, bool habilitada) = 0;
    // Whether a screen of this class has been registered.
    virtual bool tienePantalla(const QString& clase) const = 0;
    // Shows the screen modally; returns when it closes.
    virtual void mostrarPantalla(const QString& clase) = 0;
    // Closes the main window, which ends the program.
    virtual void cerrar() = 0;
};

} // namespace shell
