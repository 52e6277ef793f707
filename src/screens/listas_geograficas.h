#pragma once

#include <QStringList>

// The lists the address drop-downs offer: provinces and localities, upper case.
namespace listas {

// The 24 provinces in alphabetical order ("SAN JUAN " keeps its trailing blank, as stored).
const QStringList& provincias();
// 327 localities in alphabetical order, letters with and without accents sorted together.
const QStringList& localidades();
// The registry's variant: the localities followed by one empty entry.
QStringList localidadesConVacia();

} // namespace listas
