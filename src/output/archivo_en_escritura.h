#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>

namespace salida {

// Un archivo de texto en Windows-1252 que se escribe bajo un nombre provisorio en su misma carpeta
// (el nombre definitivo seguido de ".tmp") y toma su nombre definitivo sólo en terminar(), cuando
// todo su contenido se escribió, se asentó en el disco y se cerró sin error. Así un error de
// entrada/salida nunca deja con el nombre definitivo un archivo a medias: un archivo anterior con
// ese nombre queda como estaba y el provisorio se borra.
//
// Los errores se lanzan como ErrorDeSalida, con la ruta y la causa.
class ArchivoEnEscritura {
public:
    // Crea (o vacía) el archivo provisorio de `destino`.
    explicit ArchivoEnEscritura(QString destino);
    // Sin terminar(), descarta lo escrito: cierra y borra el archivo provisorio.
    ~ArchivoEnEscritura();
    ArchivoEnEscritura(const ArchivoEnEscritura&) = delete;
    ArchivoEnEscritura& operator=(const ArchivoEnEscritura&) = delete;

    // Agrega el texto, pasado a Windows-1252. Un carácter que esa página de códigos no tiene es
    // un error: el archivo no se escribe con un carácter cambiado.
    void escribir(const QString& texto);
    // Entrega al sistema lo que espera en memoria, para que el espacio libre del volumen lo refleje.
    void vaciar();
    // Escribe lo pendiente, lo asienta en el disco, cierra y da al archivo su nombre definitivo.
    void terminar();

    const QString& destino() const { return destino_; }
    // Bytes escritos hasta ahora (entregados o pendientes).
    qint64 bytes() const { return entregados_ + pendiente_.size(); }

private:
    [[noreturn]] void fallar(const QString& que, const QString& causa);
    void descartar() noexcept;

    QString destino_;
    QString provisorio_;
    QFile archivo_;
    QByteArray pendiente_;
    qint64 entregados_ = 0;
    QStringEncoder codificador_;
    bool terminado_ = false;
};

} // namespace salida
