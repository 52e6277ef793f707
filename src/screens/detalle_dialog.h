#pragma once

#include "screens/controlador_detalle.h"

#include <QDialog>
#include <QHash>

class QPlainTextEdit;
class QPushButton;
class TData1;
namespace widgets {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
} // namespace widgets

// "Detalles": one perception line of the current declaration, new or being changed. The
// declaration screen starts the line and opens this screen; the rules are the controller's:
// each runs as the focus leaves its control (before a clicked button acts), and "Aceptar"
// stores the line itself. The screen always ends with the Rejected result.
class TFDetalle1 : public QDialog {
    Q_OBJECT
public:
    explicit TFDetalle1(TData1& dm, QWidget* parent = nullptr);

    widgets::DbEdit* fecha() const { return fecha_; }
    widgets::DbLookupCombo* tipoComprobante() const { return tipoComprobante_; }
    widgets::DbEdit* numeroComprobante() const { return numeroComprobante_; }
    widgets::DbLookupCombo* razonSocial() const { return razonSocial_; }
    widgets::DbLookupCombo* tipoSujeto() const { return tipoSujeto_; }
    widgets::DbCheckBox* inscripto() const { return inscripto_; }
    widgets::DbEdit* montoOperacion() const { return montoOperacion_; }
    widgets::DbEdit* montoSujeto() const { return montoSujeto_; }
    widgets::DbLookupCombo* codigo() const { return codigo_; }
    QPushButton* botonAceptar() const { return aceptar_; }
    QPushButton* botonCancelar() const { return cancelar_; }
    QPushButton* botonSalir() const { return salir_; }
    widgets::DbEdit* cuit() const { return cuit_; }
    widgets::DbEdit* montoPercibido() const { return montoPercibido_; }
    widgets::DbEdit* alicuota() const { return alicuota_; }
    QPlainTextEdit* descripcionAlicuota() const { return descripcion_; }
    widgets::DbEdit* alicuotaDelCodigo() const { return alicuotaDelCodigo_; }

    // "Cancelar", "Salir", Escape and the title-bar close box: the pending line is discarded.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAceptar();
    void mostrarDescripcion();

    TData1& dm_;
    ControladorDetalle controlador_;
    QHash<QObject*, ControladorDetalle::Control> reglas_;

    widgets::DbEdit* fecha_;
    widgets::DbLookupCombo* tipoComprobante_;
    widgets::DbEdit* numeroComprobante_;
    widgets::DbLookupCombo* razonSocial_;
    widgets::DbLookupCombo* tipoSujeto_;
    widgets::DbCheckBox* inscripto_;
    widgets::DbEdit* montoOperacion_;
    widgets::DbEdit* montoSujeto_;
    widgets::DbLookupCombo* codigo_;
    QPushButton* aceptar_;
    QPushButton* cancelar_;
    QPushButton* salir_;
    widgets::DbEdit* cuit_;
    widgets::DbEdit* montoPercibido_;
    widgets::DbEdit* alicuota_;
    QPlainTextEdit* descripcion_;
    widgets::DbEdit* alicuotaDelCodigo_;
};
