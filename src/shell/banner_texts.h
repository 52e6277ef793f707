#pragma once

#include <QString>

// Texts shared by the main window and the About box.
namespace shell {

inline const QString kLineaResolucion =
    QStringLiteral("(Resolución General Nº 15/2007 - Régimen de Agentes de Percepción)");
inline const QString kLineaGobierno = QStringLiteral("Gobierno de la Provincia de VALDORIA");
inline const QString kLineaMinisterio = QStringLiteral("Ministerio de Hacienda y Finanzas");
inline const QString kLineaDireccion = QStringLiteral("Dirección de Rentas VELQ");

// Pictures of the program, kept in its resources.
inline const QString kImagenEscudo = QStringLiteral(":/imagenes/escudo.jpg");
inline const QString kImagenAcercaDe = QStringLiteral(":/imagenes/acerca.jpg");

} // namespace shell
