#pragma once

#include "screens/controlador_declaraciones.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class TData1;
namespace widgets {
class DbComboBox;
}

// "Declaración Mensual": year and month of a new declaration. The list of declarations starts
// the new row and opens this dialog; however it closes, a row not stored is discarded.
class TFNuevoAnticipo : public QDialog {
    Q_OBJECT
public:
    explicit TFNuevoAnticipo(TData1& dm, QWidget* parent = nullptr);

    widgets::DbComboBox* anio() const { return anio_; }
    QComboBox* mes() const { return mes_; }
    QPushButton* botonGrabar() const { return grabar_; }
    QPushButton* botonCancelar() const { return cancelar_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onGrabar();

    TData1& dm_;
    ControladorDeclaraciones controlador_;
    widgets::DbComboBox* anio_;
    QComboBox* mes_;
    QPushButton* grabar_;
    QPushButton* cancelar_;
};
