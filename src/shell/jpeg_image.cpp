#include "shell/jpeg_image.h"

#include "shell/program_resources.h"

#include <QFile>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

namespace shell {

namespace {

// Pictures larger than this are refused instead of trying to allocate them.
constexpr qint64 kMaximoPixeles = 64LL * 1024 * 1024;

// libjpeg reports a fatal error by calling error_exit, which must not return: we jump back to
// the decoder, which then gives up. The jump only crosses libjpeg's C frames and the decoder's
// own plain variables; everything that needs a destructor lives outside it.
struct ErrorJpeg {
    jpeg_error_mgr base;
    std::jmp_buf salto;
};

[[noreturn]] void salirPorError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJpeg*>(info->err)->salto, 1);
}

void sinMensajes(j_common_ptr) {}

QRgb pixelCmyk(const JSAMPLE* p, bool adobeInvertido)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!adobeInvertido) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // With inverted values, "c" is the amount of red left, and so on.
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Decodes into `imagen`; false on any error or warning about damaged data. Kept free of
// objects with destructors between setjmp and the last libjpeg call.
bool decodificar(const unsigned char* bytes, unsigned long largo, QImage* imagen)
{
    jpeg_decompress_struct info;
    ErrorJpeg error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = salirPorError;
    error.base.output_message = sinMensajes;
    if (setjmp(error.salto)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, largo);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int ancho = static_cast<int>(info.output_width);
    const int alto = static_cast<int>(info.output_height);
    const int componentes = info.output_components;
    if (ancho <= 0 || alto <= 0 || static_cast<qint64>(ancho) * alto > kMaximoPixeles ||
        componentes != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *imagen = QImage(ancho, alto, QImage::Format_RGB32);
    if (imagen->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool adobeInvertido = cmyk && info.saw_Adobe_marker;
    // The row buffer comes from libjpeg's own pool, released by jpeg_destroy_decompress.
    JSAMPARRAY fila = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                 static_cast<JDIMENSION>(ancho * componentes), 1);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        if (jpeg_read_scanlines(&info, fila, 1) != 1)
            break;
        QRgb* destino = reinterpret_cast<QRgb*>(imagen->scanLine(y));
        const JSAMPLE* origen = fila[0];
        for (int x = 0; x < ancho; ++x, origen += componentes)
            destino[x] = cmyk ? pixelCmyk(origen, adobeInvertido) : qRgb(origen[0], origen[1], origen[2]);
    }
    const bool completa = info.output_scanline == info.output_height;
    if (completa)
        jpeg_finish_decompress(&info);
    // libjpeg goes on over damaged or missing data with a warning (and grey rows); such a
    // picture is as good as unreadable.
    const bool sinDanos = error.base.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return completa && sinDanos;
}

} // namespace

QImage decodificarJpeg(const QByteArray& datos)
{
    if (datos.isEmpty())
        return {};
    QImage imagen;
    if (!decodificar(reinterpret_cast<const unsigned char*>(datos.constData()),
                     static_cast<unsigned long>(datos.size()), &imagen))
        return {};
    return imagen;
}

QImage cargarJpeg(const QString& ruta)
{
    if (ruta.startsWith(QLatin1Char(':')))
        registrarRecursos();
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return decodificarJpeg(archivo.readAll());
}

} // namespace shell
