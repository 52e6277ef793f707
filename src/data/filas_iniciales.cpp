#include "data/filas_iniciales.h"

namespace filas_iniciales {

void cargar(const QString&) {}

} // namespace filas_iniciales
