#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TData1;

namespace drives {
class Drives;
}

namespace salida {

// Lo que hace la pantalla "Destino de la Declaración Jurada", sin controles: la unidad y la
// carpeta elegidas, la carpeta por defecto ("ddjj" en la carpeta de la base) y "&Comenzar", que
// escribe el archivo ".per" de la declaración actual en la carpeta o en disquetes y, si se pidió,
// imprime las copias de presentación.
//
// Las unidades se llaman como en el resto del programa: "C:" es la raíz del sistema de archivos y
// "A:" la disquetera. La carpeta elegida en la unidad "A:" se escribe "A:\..." (así la reconoce
// GeneradorDeclaracion::GenerarArchivo); la de otra unidad es la ruta real.
class ControladorDestino {
public:
    // Imprime las dos copias de presentación con el código de control dado y devuelve lo que hay
    // que decirle al usuario sobre adónde fueron (vacío si salieron por la impresora). Un fallo se
    // lanza como excepción con su texto en castellano.
    using ImprimirCopias = std::function<QString(const QString& codigoControl)>;

    enum class Resultado {
        Declinado,   // el usuario no quiso seguir (advertencia de la disquetera, disquete vacío)
        Generado,    // el archivo se escribió (y las copias se imprimieron, si se pidieron)
        NoGenerado,  // el escritor devolvió false ("No se ha podido generar la Declaración Jurada")
        Error,       // un error de escritura, de los datos o de la impresión, ya mostrado
    };

    ControladorDestino(TData1& dm, drives::Drives& unidades);

    void setImprimirCopias(ImprimirCopias imprimir) { imprimir_ = std::move(imprimir); }
    // Si "&Comenzar" imprime las copias de presentación después de escribir el archivo. Lo fija
    // quien abre la pantalla y queda así hasta que lo cambie.
    void setImprimeFormularios(bool on) { imprimeFormularios_ = on; }
    bool imprimeFormularios() const { return imprimeFormularios_; }

    // Al mostrarse la pantalla: lee la carpeta de la base, elige la unidad "C:" y la carpeta por
    // defecto (que se crea si falta).
    void alActivar();
    // "Directorio por Defecto": la unidad "C:" y la carpeta por defecto.
    void directorioPorDefecto();

    // Las unidades que se pueden elegir ("A:", "C:").
    QStringList unidades() const;
    const QString& unidad() const { return unidad_; }
    // Cambia de unidad: la carpeta pasa a ser la raíz de esa unidad.
    void elegirUnidad(const QString& unidad);
    // La carpeta de la unidad donde está la raíz de su volumen; vacía si no tiene uno legible.
    QString raizDeUnidad(const QString& unidad) const;

    // La carpeta de destino, tal como se la pasa al escritor ("A:\" en la disquetera).
    const QString& carpeta() const { return carpeta_; }
    // La carpeta del sistema de archivos que se muestra elegida; vacía en una unidad sin volumen.
    QString carpetaEnDisco() const;
    // Elige una carpeta del sistema de archivos. En la disquetera, una carpeta dentro de su
    // volumen se anota como "A:\...".
    void elegirCarpeta(const QString& ruta);

    const QString& carpetaBase() const { return carpetaBase_; }
    // La carpeta "ddjj" de la carpeta de la base (la que existe con ese nombre sin distinguir
    // mayúsculas, o "ddjj").
    QString carpetaPorDefecto() const;

    // "&Comenzar", paso por paso. Muestra los mensajes; Generado significa que la pantalla se
    // cierra.
    Resultado comenzar();
    // Los archivos que escribió el último "&Comenzar".
    const QStringList& archivosEscritos() const { return escritos_; }

    static const QString kAdvertenciaDisquetera;
    static const QString kTituloAdvertencia;
    static const QString kInserteDisqueteVacio;
    static const QString kTituloRotulo;
    static const QString kGenerada;
    static const QString kGeneradaConFormularios;
    static const QString kNoGenerada;

private:
    // Pide el primer disquete vacío; false si el usuario no quiso seguir.
    bool prepararDisquetera();
    void reposicionar(int anio, int mes, int rectificativa);

    TData1& dm_;
    drives::Drives& unidades_;
    ImprimirCopias imprimir_;
    bool imprimeFormularios_ = false;
    QString carpetaBase_;
    QString unidad_;
    QString carpeta_;
    QStringList escritos_;
};

} // namespace salida
