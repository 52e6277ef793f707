#pragma once

#include "platform/engine/engine_error.h"

#include <QString>
#include <QVariant>
#include <sqlcipher/sqlite3.h>

namespace engine::sqlite {

// Throws the EngineError that matches a failed SQLite call on `db`.
[[noreturn]] void fail(sqlite3* db, int rc, const QString& context = {});
inline void check(sqlite3* db, int rc, const QString& context = {})
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(db, rc, context);
}
void exec(sqlite3* db, const QString& sql);
QString quoteId(const QString& id);
void bind(sqlite3* db, sqlite3_stmt* st, int index, const QVariant& v);
QVariant column(sqlite3_stmt* st, int i);

} // namespace engine::sqlite
