#pragma once

#include "output/controlador_documentacion.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QFrame;
class QPushButton;
class TData1;

namespace drives {
class Drives;
}

namespace salida {
class ServicioImpresion;
}

// "Generación de Documentación": el período de la declaración actual y lo que se puede sacar de
// ella: el archivo con las copias de presentación o sin ellas (por la pantalla de destino), las
// copias de presentación solas y el detalle para control. Enter pasa al control siguiente.
class TEjecutaReporte : public QDialog {
    Q_OBJECT
public:
    // Con las unidades de la máquina y su impresora predeterminada.
    explicit TEjecutaReporte(TData1& dm, QWidget* parent = nullptr);
    // Con otras unidades y otro servicio de impresión (no son de la pantalla; deben vivir más).
    TEjecutaReporte(TData1& dm, drives::Drives& unidades, salida::ServicioImpresion& impresion, QWidget* parent = nullptr);
    ~TEjecutaReporte() override;

    // Lo que abre la pantalla de destino, con o sin las copias de presentación (el archivo solo).
    void setAbrirDestino(std::function<void(bool imprimeFormularios)> abrir);

    salida::ControladorDocumentacion& controlador() { return controlador_; }
    // El botón con este texto ("&Salir", "Genera Diskette", ...).
    QPushButton* boton(const QString& texto) const;
    // El panel con el año y el mes.
    QFrame* panelDeDatos() const { return panel_; }

    static const QString kGenerarTodo;
    static const QString kImprimirDetalle;
    static const QString kSalir;
    static const QString kGeneraDiskette;
    static const QString kGeneraFormulario;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TEjecutaReporte(TData1& dm, std::unique_ptr<drives::Drives> propias, drives::Drives* unidades,
                    std::unique_ptr<salida::ServicioImpresion> propio, salida::ServicioImpresion* impresion,
                    QWidget* parent);
    QPushButton* agregarBoton(const QString& texto, bool negrita);
    // Corre una acción con los botones que corresponden apagados; `accion` devuelve true cuando la
    // pantalla se cierra.
    void ejecutar(QPushButton* propio, const std::function<bool()>& accion);

    std::unique_ptr<drives::Drives> unidadesPropias_;
    std::unique_ptr<salida::ServicioImpresion> impresionPropia_;
    TData1& dm_;
    salida::ServicioImpresion& impresion_;
    salida::ControladorDocumentacion controlador_;
    QFrame* panel_ = nullptr;
    QList<QPushButton*> botones_;
    QPushButton* generarTodo_ = nullptr;
    bool enCurso_ = false;
};
