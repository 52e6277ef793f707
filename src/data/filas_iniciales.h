#pragma once

#include <QString>

// The rows delivered with a new database: subject types, voucher types, rates with their
// validity periods, and the import layouts "001" and "002".
namespace filas_iniciales {

// Fills the freshly created, empty tables of `carpeta`.
void cargar(const QString& carpeta);

} // namespace filas_iniciales
