#pragma once

#include "screens/controlador_declaraciones.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QGroupBox;
class QPushButton;
class TData1;
namespace widgets {
class DbEdit;
class DbGrid;
class RecordScroller;
} // namespace widgets

// "Declaración Mensual": the declaration being worked on, chosen with the scroll bar, its
// perception lines and totals, and the buttons that maintain the lines and lead to the
// registry and to the documents. The behaviour is the controller's; the screen keeps no data.
class TFAnticipo : public QDialog {
    Q_OBJECT
public:
    explicit TFAnticipo(TData1& dm, QWidget* parent = nullptr);
    ~TFAnticipo() override;

    // Screens this one opens modally: the list of declarations ("Nueva &Declaración") and the
    // detail entry ("&Nuevo", "&Modificar"; its Accepted result stores the pending line).
    void setListaDeclaraciones(QDialog* lista) { lista_ = lista; }
    void setDetalle(QDialog* detalle) { detalle_ = detalle; }
    // What "&Percibidos" opens (the registry) and what "&Generar Formularios" opens once the
    // totals allow it (the documentation screen). Nothing is opened while none is set.
    void setAbrirPadron(std::function<void()> abrir) { abrirPadron_ = std::move(abrir); }
    void setAbrirDocumentacion(std::function<void()> abrir) { abrirDocumentacion_ = std::move(abrir); }

    widgets::RecordScroller* desplazador() const { return desplazador_; }
    widgets::DbGrid* grilla() const { return grilla_; }
    widgets::DbEdit* totalCobrado() const { return totalCobrado_; }
    widgets::DbEdit* totalPercibido() const { return totalPercibido_; }
    // The button with this caption ("&Nuevo", "Nueva &Declaración", "&Salir", ...).
    QPushButton* boton(const QString& texto) const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* crearDeclaracion();
    QGroupBox* crearDetalle();
    QPushButton* agregarBoton(const QString& texto, void (TFAnticipo::*accion)());
    void activado();
    void onNuevaDeclaracion();
    void onNuevo();
    void onModificar();
    void onBorrar();
    void onPercibidos();
    void onGenerar();
    void abrirDetalle();

    TData1& dm_;
    ControladorDeclaraciones controlador_;
    QPointer<QDialog> lista_;
    QPointer<QDialog> detalle_;
    std::function<void()> abrirPadron_;
    std::function<void()> abrirDocumentacion_;
    widgets::RecordScroller* desplazador_ = nullptr;
    widgets::DbGrid* grilla_ = nullptr;
    widgets::DbEdit* totalCobrado_ = nullptr;
    widgets::DbEdit* totalPercibido_ = nullptr;
    QList<QPushButton*> botones_;
    bool activacionEnCola_ = false;
};
