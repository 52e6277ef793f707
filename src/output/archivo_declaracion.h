#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TData1;

namespace drives {
class Drives;
}

namespace engine {
class Query;
}

namespace salida {

class ArchivoEnEscritura;

// Espacio libre de la disquetera, en bytes, que rige la escritura en disquetes.
inline constexpr qint64 kDisqueteVacio = 1457664;     // un disquete de 1.44 MB vacío y formateado
inline constexpr qint64 kEspacioParaComenzar = 10250; // al comenzar hace falta más que esto
inline constexpr qint64 kPuntoDeCambio = 10240;       // esto o menos antes de un registro: volumen nuevo
inline constexpr qint64 kEspacioParaSeguir = 10250;   // el disquete siguiente necesita esto o más

// La unidad de disquetes. Una carpeta de destino que empieza así se escribe en disquetes.
inline const QString kUnidadDeDisquetes = QStringLiteral("A:");

// El archivo ".per" de la declaración actual del módulo de datos: su nombre, el código de
// control, y la escritura en una carpeta (un archivo, volumen "01") o en disquetes (un volumen por
// disquete, partido donde el disquete se llena). La pantalla de destino sólo lo llama:
//
//     GeneradorDeclaracion g(datos, unidades);
//     const QString codigo = g.codigoDeControl();
//     if (g.GenerarArchivo(g.raizDelNombre(), codigo, carpeta)) ...
//
// Trabaja sobre la declaración actual de `TAnticipo`, la fila del agente de `TAgente`, las líneas
// de la declaración en `Detalle.DB` y el Padrón de Percibidos. Los totales guardados de la
// declaración deben estar al día (TData1::Actualizar) antes de llamarlo.
//
// Los errores (un archivo que no se puede crear o escribir, datos que faltan) se lanzan como
// ErrorDeSalida con su texto en castellano; un archivo a medio escribir nunca queda con su nombre
// definitivo. Usa consultas propias sobre la sesión del módulo de datos: no debe vivir más que él.
class GeneradorDeclaracion {
public:
    GeneradorDeclaracion(TData1& datos, drives::Drives& unidades);
    ~GeneradorDeclaracion();
    GeneradorDeclaracion(const GeneradorDeclaracion&) = delete;
    GeneradorDeclaracion& operator=(const GeneradorDeclaracion&) = delete;

    // El código de control de 10 cifras de la declaración actual.
    QString codigoDeControl();
    // La raíz del nombre del archivo: C.U.I.T. del agente, año, mes (dos cifras) y rectificativa
    // (dos cifras): "2000000000120070500".
    QString raizDelNombre();
    // Raíz, número de volumen con al menos dos cifras y ".per": "200000000012007050001.per".
    static QString nombreDeArchivo(const QString& raiz, int volumen);
    // La carpeta, un separador y el nombre; una carpeta que ya termina en separador no recibe otro.
    static QString rutaEnCarpeta(const QString& carpeta, const QString& nombre);

    // Con el reloj de arena puesto: si la carpeta empieza con "A:" escribe en disquetes, si no en
    // la carpeta. Devuelve lo que devuelve el escritor elegido.
    bool GenerarArchivo(const QString& raiz, const QString& codigo, const QString& carpeta);
    // Escribe el volumen "01" en la carpeta, sin mirar el espacio libre. Devuelve true cuando el
    // archivo quedó escrito y cerrado; lanza ErrorDeSalida si no.
    bool escribirEnCarpeta(const QString& raiz, const QString& codigo, const QString& carpeta);
    // Escribe los volúmenes en la raíz de la unidad A:, pidiendo un disquete nuevo cada vez que el
    // que está se llena. Devuelve true cuando el último volumen se cerró con "Eof"; false cuando el
    // primer disquete no tiene espacio o el usuario no quiso cambiar de disquete (los volúmenes ya
    // cerrados terminan con "CONT").
    bool escribirEnDisquetes(const QString& raiz, const QString& codigo);

    // Rutas completas de los archivos que dejó la última escritura, en orden de volumen.
    const QStringList& archivosEscritos() const { return escritos_; }

private:
    class Destino;
    class DestinoEnArchivo;
    class DestinoEnDisquetes;

    struct Periodo {
        int anio = 0, mes = 0, rectificativa = 0;
    };
    Periodo periodoActual();
    QString cuitDelAgente();
    QString cabecera(const QString& codigo);
    std::vector<QString> lineasDePercibidos();
    // Escribe lo que va entre la línea "D1" y el "Eof" final; false si el destino abandonó.
    bool producir(Destino& destino, const QString& codigo, const std::vector<QString>& percibidos);

    TData1& datos_;
    drives::Drives& unidades_;
    std::unique_ptr<engine::Query> detalle_;
    std::unique_ptr<engine::Query> percibidos_;
    std::unique_ptr<engine::Query> cantidad_;
    QStringList escritos_;
};

} // namespace salida
