#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace shell {

// The program's colours.
inline const QColor kVerdeAzulado(0, 128, 128); // teal
inline const QColor kAzulMarino(0, 0, 128);     // navy

// The program icon: a sworn-declaration sheet and the provincial sun on a teal rounded
// square, drawn at the size asked for (`lado` pixels a side).
QPixmap iconoPrograma(int lado);

// The icon in the sizes window managers ask for.
QIcon iconoAplicacion();

} // namespace shell
