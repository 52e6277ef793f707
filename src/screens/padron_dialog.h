#pragma once

#include "screens/controlador_padron.h"

#include <QDialog>

class QPushButton;
class TData1;
class TFARetenido;
namespace widgets {
class DbGrid;
}

// "Padron de Percibidos": the registry in name order, with the buttons that maintain it.
class TFRetenido : public QDialog {
    Q_OBJECT
public:
    TFRetenido(TData1& dm, TFARetenido& edicion, QWidget* parent = nullptr);

    widgets::DbGrid* grilla() const { return grilla_; }
    QPushButton* boton(const QString& texto) const;

private:
    void editar(bool nuevo);

    TData1& dm_;
    TFARetenido& edicion_;
    ControladorPadron controlador_;
    widgets::DbGrid* grilla_;
};

// "Percibido": adds or changes one person of the registry.
class TFARetenido : public QDialog {
    Q_OBJECT
public:
    explicit TFARetenido(TData1& dm, QWidget* parent = nullptr);

    QPushButton* botonAceptar() const { return aceptar_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void onAceptar();

    ControladorPadron controlador_;
    QWidget* primero_;
    QPushButton* aceptar_;
};
