#pragma once

#include <QString>

class TData1;

// Rows for tests, stored through the data module so that its rules run.

// A complete person of the registry (address in Rosario, Santa Fe).
void agregarPersona(TData1& dm, const QString& cuit, const QString& nombre);
// A stored declaration of the period; it becomes the current one.
void agregarDeclaracion(TData1& dm, int anio, int mes, int rectificativa = 0);
