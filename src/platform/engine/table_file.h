#pragma once

#include "platform/engine/table_def.h"

#include <QByteArray>
#include <QString>

namespace engine {

// Table files on disk: where they are, how they are keyed, how a new one is made.
namespace table_file {

// The file of `name` inside `folder`, matched without regard to letter case; empty when absent.
QString find(const QString& folder, const QString& name);

// The raw key that a table password stands for (the files are keyed with it directly).
QByteArray rawKey(const QString& password);

// The PRAGMA key text for the sqlcipher shell and for attaching: x'<64 hex digits>'.
QByteArray keyLiteral(const QString& password);

// Creates a new, empty keyed table file with its columns and indexes; refuses to replace an
// existing file. Throws EngineError on failure.
void create(const QString& folder, const TableDef& def, const QString& password);

// SQL column type that stores a field type, and back (size from "VARCHAR(n)").
QString sqlType(const FieldDef& f);
FieldDef fromSqlType(const QString& name, const QString& declared, bool notNull, bool primaryKey);

} // namespace table_file
} // namespace engine
