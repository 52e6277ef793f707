#pragma once

#include "platform/engine/table_def.h"

#include <QString>
#include <QStringList>
#include <vector>

// The database: its alias, password, the eleven table files and the links between them.
namespace esquema {

inline const QString kAlias = QStringLiteral("Rodoru2007");
inline const QString kDriver = QStringLiteral("PARADOX");
inline const QString kPassword = QStringLiteral("QXWVTZ");
inline const QString kSessionName = QStringLiteral("Session1_1");
inline const QStringList kSubcarpetas = {QStringLiteral("Util"), QStringLiteral("Respaldo"), QStringLiteral("back"),
                                         QStringLiteral("ddjj")};

// The table files in the order the start-up check tests them.
const std::vector<engine::TableDef>& tablas();
const engine::TableDef& tabla(const QString& fileName);
QStringList archivos();

// Referential links the store enforces: a detail line names a registry CUIT and a declaration.
std::vector<engine::LinkDef> vinculos();

// Lays out a new delivered database in `carpeta`: the subfolders, the eleven table files and
// their initial rows. Refuses to touch a folder that already holds any table file.
void crearBase(const QString& carpeta);

} // namespace esquema
