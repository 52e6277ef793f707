#pragma once

#include <QString>
#include <functional>

class TData1;

namespace drives {
class Drives;
}

namespace salida {

// Lo que hace la pantalla "Generación de Documentación", sin controles. Lo que abre o imprime lo
// hace por medio de funciones que le da la pantalla (las pruebas dan las suyas):
//
// - abrirDestino(imprimeFormularios): la pantalla de destino, con o sin las copias de
//   presentación después del archivo;
// - imprimirCopias(codigo): las dos copias de presentación con ese código de control;
// - imprimirDetalle(): el detalle para control.
//
// Las dos de impresión devuelven lo que hay que decirle al usuario sobre adónde fueron las hojas
// (vacío si salieron por la impresora o no se imprimió nada) y lanzan una excepción con su texto
// en castellano si la impresión falla.
class ControladorDocumentacion {
public:
    using AbrirDestino = std::function<void(bool imprimeFormularios)>;
    using ImprimirCopias = std::function<QString(const QString& codigoControl)>;
    using ImprimirDetalle = std::function<QString()>;

    ControladorDocumentacion(TData1& dm, drives::Drives& unidades);

    void setAbrirDestino(AbrirDestino f) { abrirDestino_ = std::move(f); }
    void setImprimirCopias(ImprimirCopias f) { imprimirCopias_ = std::move(f); }
    void setImprimirDetalle(ImprimirDetalle f) { imprimirDetalle_ = std::move(f); }

    // Si la declaración actual tiene año, mes y rectificativa, y el agente su C.U.I.T.: sin
    // alguno de los cuatro, las acciones no hacen nada.
    bool declaracionCompleta() const;
    // Si la declaración actual tiene año, mes y rectificativa.
    bool periodoCompleto() const;

    // "&Generar Diskette y Formularios de Presentación": el destino, con las copias.
    void generarDisketteYFormularios();
    // "Genera Diskette": el destino, sólo el archivo.
    void generaDiskette();
    // "Genera Formulario": las copias de presentación con el código de control de la declaración.
    // True cuando se imprimieron y la pantalla se cierra.
    bool generaFormulario();
    // "&Imprimir Detalle para control".
    void imprimirDetalle();

private:
    void abrirDestino(bool imprimeFormularios);

    TData1& dm_;
    drives::Drives& unidades_;
    AbrirDestino abrirDestino_;
    ImprimirCopias imprimirCopias_;
    ImprimirDetalle imprimirDetalle_;
};

} // namespace salida
