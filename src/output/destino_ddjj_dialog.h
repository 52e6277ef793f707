#pragma once

#include "output/controlador_destino.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class TData1;

namespace drives {
class Drives;
}

namespace salida {
class ServicioImpresion;
}

// "Destino de la Declaración Jurada": el período de la declaración actual, la unidad y la carpeta
// adonde va su archivo ".per", "Directorio por Defecto", "&Comenzar" y "&Volver". Cada vez que se
// abre vuelve a la unidad "C:" y a la carpeta "ddjj" de la base. Lo que hace "&Comenzar" es del
// controlador; la pantalla sólo muestra y pasa lo elegido.
class TFDestinoDDJJ : public QDialog {
    Q_OBJECT
public:
    // Con las unidades de la máquina y su impresora predeterminada.
    explicit TFDestinoDDJJ(TData1& dm, QWidget* parent = nullptr);
    // Con otras unidades y otro servicio de impresión (no son de la pantalla; deben vivir más).
    TFDestinoDDJJ(TData1& dm, drives::Drives& unidades, salida::ServicioImpresion& impresion, QWidget* parent = nullptr);
    ~TFDestinoDDJJ() override;

    // Lo fija quien abre la pantalla: si después del archivo se imprimen las copias de
    // presentación.
    void setImprimeFormularios(bool on) { controlador_.setImprimeFormularios(on); }
    bool imprimeFormularios() const { return controlador_.imprimeFormularios(); }

    salida::ControladorDestino& controlador() { return controlador_; }
    QComboBox* listaDeUnidades() const { return unidades_; }
    QTreeView* listaDeCarpetas() const { return arbol_; }
    // La carpeta de destino elegida, tal como se va a usar.
    QLineEdit* carpetaElegida() const { return carpeta_; }
    QPushButton* botonComenzar() const { return comenzar_; }
    QPushButton* botonVolver() const { return volver_; }
    QPushButton* botonPorDefecto() const { return porDefecto_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFDestinoDDJJ(TData1& dm, std::unique_ptr<drives::Drives> propias, drives::Drives* unidades,
                  std::unique_ptr<salida::ServicioImpresion> propio, salida::ServicioImpresion* impresion, QWidget* parent);
    void mostrarDestino();
    void seleccionarCarpeta();
    void alCargarCarpeta(const QString& ruta);
    void onUnidad(int indice);
    void onCarpeta();
    void onPorDefecto();
    void onComenzar();

    TData1& dm_;
    std::unique_ptr<drives::Drives> unidadesPropias_;
    std::unique_ptr<salida::ServicioImpresion> impresionPropia_;
    salida::ServicioImpresion& impresion_;
    salida::ControladorDestino controlador_;
    QComboBox* unidades_ = nullptr;
    QLineEdit* carpeta_ = nullptr;
    QTreeView* arbol_ = nullptr;
    QLabel* sinDisquete_ = nullptr;
    QFileSystemModel* modelo_ = nullptr;
    QPushButton* porDefecto_ = nullptr;
    QPushButton* comenzar_ = nullptr;
    QPushButton* volver_ = nullptr;
    bool sincronizando_ = false;
};
