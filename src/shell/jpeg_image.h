#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The program's pictures are JPEG files decoded with libjpeg, so that showing them does not
// depend on which image plug-ins the Qt installation carries.
namespace shell {

// Decodes a JPEG held in memory. A damaged or truncated file, or anything that is not a JPEG,
// gives a null image; nothing is written to the console.
QImage decodificarJpeg(const QByteArray& datos);

// Reads and decodes a JPEG file (a path on disk or a resource path such as ":/imagenes/x.jpg").
// A file that cannot be read gives a null image.
QImage cargarJpeg(const QString& ruta);

} // namespace shell
