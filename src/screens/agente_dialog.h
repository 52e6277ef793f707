#pragma once

#include "screens/controlador_agente.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TData1;

// "Agente de Percepción": the agent's own data, the single row of the agent table.
class TFAgente : public QDialog {
    Q_OBJECT
public:
    explicit TFAgente(TData1& dm, QWidget* parent = nullptr);

    QPushButton* botonGrabar() const { return grabar_; }
    QPushButton* botonSalir() const { return salir_; }
    QLabel* barraDeEstado() const { return estado_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void onGrabar();

    ControladorAgente controlador_;
    QPushButton* grabar_;
    QPushButton* salir_;
    QLabel* estado_;
};
