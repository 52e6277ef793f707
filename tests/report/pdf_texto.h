#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// Reading a PDF back with poppler's tools, as a person checking the forms would.
namespace pdf {

// The text of the whole file, or of page `pagina` (1-based), laid out as on the page.
QString texto(const QString& archivo, int pagina = 0);
// The text of each page, in order.
QStringList paginas(const QString& archivo);
// Number of pages, 0 when the file cannot be read.
int cantidadDePaginas(const QString& archivo);
// Size of page `pagina` in points (A4 portrait: 595 x 842).
QSizeF tamanio(const QString& archivo, int pagina);
// Runs of blanks turned into one blank, to compare texts whatever the layout spacing.
QString simple(const QString& t);

} // namespace pdf
