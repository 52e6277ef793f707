#pragma once

#include "shell/main_controller.h"
#include "shell/main_menu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QDialog;
class QMenu;
class TData1;

// The main window: the banner, the emblem and the menu bar, the only way into the other
// screens. Its behaviour (the activation check, what each entry does) is the controller's.
//
// The activation check runs when the window first becomes the active window and each time it
// is active again after a screen shown from its menu closes. Message boxes shown from the
// window (the check's own among them) do not count as a new activation.
class TFPrincipal : public QMainWindow, public shell::MenuPrincipal {
    Q_OBJECT
public:
    explicit TFPrincipal(TData1& datos, QWidget* parent = nullptr);
    ~TFPrincipal() override;

    static QString titulo(); // "Declaraciones Juradas de Agentes de Percepción"

    // Makes `pantalla` the screen of class `clase` (as "TFAgente", "TCargar", "TOKBottomDlg").
    // A screen without a parent becomes a child of the main window and is destroyed with it,
    // before the data module. Registering a class again replaces its screen.
    void registrarPantalla(const QString& clase, QDialog* pantalla);
    // The registered screen of a class; nullptr if none.
    QDialog* pantalla(const QString& clase) const;

    // The menu entry with this text: a menu of the bar ("&Agente", "&Padrón", ...), an item
    // ("Reparación", "Recuperar desde copia de Respaldo", ...) or a top-level item ("&Salir",
    // "Ac&erca"); nullptr if there is none.
    QAction* accion(const QString& texto) const;
    // Every entry text, menus first, in menu-bar order.
    QStringList entradas() const;

    shell::ControladorPrincipal& controlador() { return controlador_; }

    // Shows the window maximized over the whole screen.
    void mostrar();

    // shell::MenuPrincipal. habilitar() also serves the restore screen, which enables the
    // entries again after a successful restore.
    void habilitar(const QString& entrada, bool habilitada) override;
    bool tienePantalla(const QString& clase) const override;
    void mostrarPantalla(const QString& clase) override;
    void cerrar() override;

Q_SIGNALS:
    // After each activation check, with its outcome.
    void activacionComprobada(shell::ControladorPrincipal::Resultado resultado);

protected:
    void changeEvent(QEvent* event) override;

private:
    void crearMenus();
    void crearFrente();
    QAction* agregar(QMenu* menu, const QString& texto);
    QAction* agregarEnBarra(const QString& texto);
    void elegir(const QString& texto);
    void recuperarActivacion();
    void pedirComprobacion();
    void comprobar();

    shell::ControladorPrincipal controlador_;
    QHash<QString, QAction*> acciones_;
    QStringList orden_;
    QHash<QString, QPointer<QDialog>> pantallas_;
    // The check is due at the first activation and after each modal screen closes; the
    // activation given back by the check's own message boxes does not count.
    bool comprobacionPendiente_ = true;
    bool comprobacionEnCola_ = false;
};
