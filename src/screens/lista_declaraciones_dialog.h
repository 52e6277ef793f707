#pragma once

#include "screens/controlador_declaraciones.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class TData1;
namespace widgets {
class DbGrid;
}

// "Declaraciones Mensuales": every declaration, to choose the current one, create one or
// delete one. The row chosen is the data module's current declaration when the list closes.
class TFAltaAnticipo : public QDialog {
    Q_OBJECT
public:
    explicit TFAltaAnticipo(TData1& dm, QWidget* parent = nullptr);

    // The creation dialog "&Nuevo" opens (TFNuevoAnticipo).
    void setNuevaDeclaracion(QDialog* dialogo) { nueva_ = dialogo; }

    widgets::DbGrid* grilla() const { return grilla_; }
    QPushButton* botonNuevo() const { return nuevo_; }
    QPushButton* botonBorrar() const { return borrar_; }
    QPushButton* botonSalir() const { return salir_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onNuevo();
    void onBorrar();

    TData1& dm_;
    ControladorDeclaraciones controlador_;
    QPointer<QDialog> nueva_;
    widgets::DbGrid* grilla_;
    QPushButton* nuevo_;
    QPushButton* borrar_;
    QPushButton* salir_;
};
