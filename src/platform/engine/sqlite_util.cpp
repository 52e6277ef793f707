/*
 * Maps failed SQLite calls to EngineError and converts values between QVariant and SQLite. fail
 * decides the error in a fixed order: a code carried in a link trigger's message, then the
 * extended constraint code, then SQLITE_NOTADB, and otherwise a general error naming the engine
 * text and the context. check and exec send their failures through it. bind and column are the two
 * directions of value conversion, with dates stored as ISO text.
 */
#include "platform/engine/sqlite_util.h"

#include <QDate>

namespace engine::sqlite {

void fail(sqlite3* db, int rc, const QString& context)
{
    // Without a connection only rc is known, so the switch below compares rc itself; an extended
    // code passed directly as rc still matches there.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Refusals raised by the store's link triggers carry their code: "9734|text".
    const int bar = text.indexOf(QLatin1Char('|'));
    // The low byte of an extended code is its primary code, so every constraint variant qualifies;
    // bar > 0 needs at least one character before the bar. "9734|text" throws code 9734 with
    // message "text", while a non-numeric prefix falls through to the checks below.
    if ((rc & 0xff) == SQLITE_CONSTRAINT && bar > 0) {
        bool ok = false;
        const int code = text.left(bar).toInt(&ok);
        if (ok)
            throw EngineError(code, text.mid(bar + 1));
    }
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw EngineError(kKeyViolation, QStringLiteral("Violación de clave: ya existe un registro con esa clave."));
    case SQLITE_CONSTRAINT_NOTNULL: {
        // The engine's not-null message ends in table.column, so the last dot-separated section is
        // the column name; it also goes out as the error's field.
        QString field = text.section(QLatin1Char('.'), -1);
        throw EngineError(kRequiredFieldMissing,
                          QStringLiteral("Falta un valor obligatorio: %1.").arg(field), field);
    }
    default:
        break;
    }
    // A wrong key and a damaged file both surface as SQLITE_NOTADB, so both get the password
    // error.
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw EngineError(kInvalidPassword,
                          QStringLiteral("La contraseña no es válida o el archivo de la tabla está dañado%1")
                              .arg(context.isEmpty() ? QString() : QStringLiteral(": ") + context));
    QString msg = QStringLiteral("Error del motor de base de datos: %1").arg(text);
    if (!context.isEmpty())
        msg += QStringLiteral(" (%1)").arg(context);
    throw EngineError(kGeneralError, msg);
}

void exec(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    // Semicolon-separated statements run in order until the first failure; the returned error text
    // is freed unread because fail takes the message from the connection.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(db, rc);
}

QString quoteId(const QString& id)
{
    QString q = id;
    // Embedded quotes are doubled, so a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void bind(sqlite3* db, sqlite3_stmt* st, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    // Invalid and null variants both bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::Bool:
            // Integral types, bool included, bind as 64-bit integers; true binds 1.
            rc = sqlite3_bind_int64(st, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, index, v.toDouble());
            break;
        case QMetaType::QDate: {
            const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the byte array
            // dies at the end of this scope; the text is yyyy-MM-dd.
            rc = sqlite3_bind_text(st, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every type not listed above, including other integer types, binds as its toString
            // text.
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    check(db, rc);
}

QVariant column(sqlite3_stmt* st, int i)
{
    // The result follows the stored value's storage class, not the declared column type, so a DATE
    // column comes back as QString and every integer as qlonglong.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_NULL:
        return QVariant();
    // The remaining storage class is BLOB, returned as a QByteArray.
    default:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    }
}

} // namespace engine::sqlite
