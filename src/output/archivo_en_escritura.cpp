/*
 * Writes a Windows-1252 text file through a temporary file in the same folder, named after the
 * destination plus ".tmp". escribir encodes text into the in-memory pendiente_ buffer, and vaciar
 * hands that buffer to the unbuffered QFile once it reaches kBloque. terminar flushes, syncs,
 * closes and renames the temporary file onto the destination, then syncs the folder. Every failure
 * goes through fallar or descartar, which delete the temporary file and mark the object finished,
 * so any later escribir or terminar throws.
 */
#include "output/archivo_en_escritura.h"

#include "output/error_de_salida.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace salida {

namespace {

// Lo que se junta en memoria antes de entregarlo al sistema de una vez.
constexpr qsizetype kBloque = 256 * 1024;

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QString causaDelSistema(int codigo) { return QString::fromLocal8Bit(std::strerror(codigo)); }

std::filesystem::path rutaDelSistema(const QString& ruta)
{
    // QFile::encodeName gives the same name bytes QFile used to create the file, so
    // std::filesystem addresses that same file.
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

// Asienta en el disco la entrada de la carpeta (el cambio de nombre). Donde el sistema de
// archivos no lo permite no hay nada más que hacer; el archivo ya está asentado.
void asentarCarpeta(const QString& carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// provisorio_ and archivo_ are built from earlier members, which works only because the header
// declares destino_, provisorio_ and archivo_ in that order. The encoder is checked before the
// open, so an unusable code page leaves no temporary file behind.
ArchivoEnEscritura::ArchivoEnEscritura(QString destino)
    : destino_(std::move(destino)), provisorio_(destino_ + QStringLiteral(".tmp")), archivo_(provisorio_),
      codificador_("windows-1252")
{
    if (!codificador_.isValid())
        throw ErrorDeSalida(QStringLiteral("Este sistema no puede escribir texto en la página de códigos Windows-1252."));
    if (!archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ErrorDeSalida(QStringLiteral("No se pudo crear el archivo %1 (%2).").arg(nativa(destino_), archivo_.errorString()));
    // The extra 64 KiB above kBloque is there because the buffer is flushed only after a call has
    // already pushed it to kBloque or beyond.
    pendiente_.reserve(kBloque + 64 * 1024);
}

ArchivoEnEscritura::~ArchivoEnEscritura()
{
    if (!terminado_)
        descartar();
}

void ArchivoEnEscritura::descartar() noexcept
{
    // close and remove run inside try so that nothing escapes this noexcept function, which the
    // destructor and the error paths both call.
    try {
        archivo_.close();
        QFile::remove(provisorio_);
    } catch (...) {
    }
    terminado_ = true; // nada más que hacer con este archivo
}

// The message can say the file was not generated because descartar deletes the temporary file and
// the destination name was never touched.
void ArchivoEnEscritura::fallar(const QString& que, const QString& causa)
{
    const QString texto = QStringLiteral("No se pudo %1 el archivo %2 (%3). El archivo no quedó generado.")
                              .arg(que, nativa(destino_), causa);
    descartar();
    throw ErrorDeSalida(texto);
}

void ArchivoEnEscritura::escribir(const QString& texto)
{
    if (terminado_)
        throw ErrorDeSalida(QStringLiteral("El archivo %1 ya está cerrado.").arg(nativa(destino_)));
    // Windows-1252 coincide con Latin-1 en 0x00-0x7F y 0xA0-0xFF; el resto pasa por el
    // codificador. Cada carácter ocupa exactamente un byte.
    const qsizetype n = texto.size();
    const qsizetype antes = pendiente_.size();
    // The buffer grows by exactly n bytes, one per UTF-16 unit, and is filled in place.
    pendiente_.resize(antes + n);
    char* salida = pendiente_.data() + antes;
    const QChar* entrada = texto.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = entrada[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            salida[i] = char(u);
            continue;
        }
        // Only units outside the Latin-1 ranges reach the encoder, one at a time. For example,
        // U+20AC becomes a single byte, while a unit with no Windows-1252 byte fails the check
        // below.
        const QByteArray byte = codificador_.encode(QStringView(entrada + i, 1));
        if (codificador_.hasError() || byte.size() != 1) {
            // This drops the bytes this call already wrote, so bytes() never counts text that was
            // rejected.
            pendiente_.resize(antes);
            const QString mensaje =
                QStringLiteral("El carácter «%1» (U+%2) no se puede escribir en el archivo %3, que usa la página de "
                               "códigos Windows-1252.")
                    .arg(QString(entrada[i]), QStringLiteral("%1").arg(unsigned(u), 4, 16, QLatin1Char('0')).toUpper(),
                         nativa(destino_));
            descartar();
            throw ErrorDeSalida(mensaje);
        }
        salida[i] = byte.at(0);
    }
    if (pendiente_.size() >= kBloque)
        vaciar();
}

void ArchivoEnEscritura::vaciar()
{
    if (pendiente_.isEmpty() || terminado_)
        return;
    // archivo_ was opened Unbuffered, so write hands the bytes straight to the system. A short
    // count is treated as a failure, and the whole file is discarded.
    const qint64 escritos = archivo_.write(pendiente_);
    if (escritos != pendiente_.size())
        fallar(QStringLiteral("escribir"), archivo_.errorString());
    entregados_ += escritos;
    pendiente_.resize(0);
}

void ArchivoEnEscritura::terminar()
{
    if (terminado_)
        throw ErrorDeSalida(QStringLiteral("El archivo %1 ya está cerrado.").arg(nativa(destino_)));
    vaciar();
    // EINVAL is tolerated because fsync reports it for descriptors that cannot be synced. Any
    // other error aborts before the rename.
    if (::fsync(archivo_.handle()) != 0 && errno != EINVAL)
        fallar(QStringLiteral("asentar en el disco"), causaDelSistema(errno));
    archivo_.close();
    // close can fail while flushing, so its error is checked before the temporary file takes the
    // final name.
    if (archivo_.error() != QFileDevice::NoError)
        fallar(QStringLiteral("cerrar"), archivo_.errorString());
    std::error_code error;
    // rename replaces an existing destination in one step. If it fails, fallar deletes the
    // temporary file and any earlier destination file stays as it was.
    std::filesystem::rename(rutaDelSistema(provisorio_), rutaDelSistema(destino_), error);
    if (error)
        fallar(QStringLiteral("renombrar"), QString::fromLocal8Bit(error.message().c_str()));
    // The object is marked finished before the folder sync, so the destructor never tries to
    // remove a temporary file that has already been renamed.
    terminado_ = true;
    asentarCarpeta(QFileInfo(destino_).absolutePath());
}

} // namespace salida
