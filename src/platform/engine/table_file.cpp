/*
 * Locates, keys and creates the encrypted table files. find resolves a file name without regard to
 * case, rawKey and keyLiteral derive the key from a password, and sqlType and fromSqlType map
 * field types to declared column types and back. create uses these to build a new file holding one
 * table and its indexes, and removes the file again if any step fails.
 */
#include "platform/engine/table_file.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/sqlite_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace engine::table_file {

QString find(const QString& folder, const QString& name)
{
    // The exact path is tried first, so the folder is listed only on a case mismatch; there the
    // first case-insensitive match in listing order wins.
    const QString direct = folder + QLatin1Char('/') + name;
    if (QFileInfo(direct).isFile())
        return direct;
    const QDir dir(folder);
    // Only files qualify, hidden ones included; directories are never returned.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return {};
}

QByteArray rawKey(const QString& password)
{
    // A 32-byte SHA-256 digest of the UTF-8 password; an empty password still yields a key.
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray keyLiteral(const QString& password)
{
    // The x'…' blob form makes SQLCipher use the 64 hex digits as the raw key instead of deriving
    // one from a passphrase.
    return "x'" + rawKey(password).toHex() + "'";
}

QString sqlType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Int16:
        return QStringLiteral("SMALLINT");
    case FieldType::Int32:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Text:
        // The size is written as given, so a size of 0 gives VARCHAR(0).
        return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the enumeration.
    return QStringLiteral("TEXT");
}

FieldDef fromSqlType(const QString& name, const QString& declared, bool notNull, bool primaryKey)
{
    // Memo is the default, so TEXT and any unrecognised declared type read back as Memo; required
    // comes from notNull.
    FieldDef f{name, FieldType::Memo, 0, notNull};
    const QString t = declared.toUpper();
    static const QRegularExpression sizeRe(QStringLiteral("\\((\\d+)\\)"));
    // INTEGER counts as AutoInc only when it is the primary key; otherwise it falls to the INT
    // prefix test and becomes Int32.
    if (t.startsWith(QLatin1String("INTEGER")) && primaryKey)
        f.type = FieldType::AutoInc;
    else if (t == QLatin1String("SMALLINT"))
        f.type = FieldType::Int16;
    else if (t.startsWith(QLatin1String("INT")))
        f.type = FieldType::Int32;
    else if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL") || t == QLatin1String("DOUBLE"))
        f.type = FieldType::Float;
    else if (t.startsWith(QLatin1String("VARCHAR"))) {
        f.type = FieldType::Text;
        const auto m = sizeRe.match(t);
        // VARCHAR(40) reads back with size 40; a VARCHAR with no parenthesised size gets 255.
        f.size = m.hasMatch() ? m.captured(1).toInt() : 255;
    } else if (t == QLatin1String("DATE"))
        f.type = FieldType::Date;
    return f;
}

void create(const QString& folder, const TableDef& def, const QString& password)
{
    // An existing file that differs only in letter case also blocks creation.
    if (!find(folder, def.fileName).isEmpty())
        throw EngineError(kGeneralError,
                          QStringLiteral("La tabla %1 ya existe en %2; no se reemplaza.").arg(def.fileName, folder));
    if (!QDir().mkpath(folder))
        throw EngineError(kGeneralError, QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    const QString path = folder + QLatin1Char('/') + def.fileName;
    sqlite3* db = nullptr;
    // The handle may be set even when opening fails, so check throws inside the try and the catch
    // closes it.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        sqlite::check(db, rc, path);
        // The key is set before any other statement, so the new file is encrypted from its first
        // page.
        sqlite::exec(db, QStringLiteral("PRAGMA key = \"%1\"").arg(QString::fromLatin1(keyLiteral(password))));
        QStringList cols;
        for (const FieldDef& f : def.fields) {
            QString c = sqlite::quoteId(f.name) + QLatin1Char(' ') + sqlType(f);
            if (f.required)
                c += QStringLiteral(" NOT NULL");
            cols << c;
        }
        const QString table = sqlite::quoteId(def.tableName());
        // The table and all its indexes are created in one transaction, so a committed file never
        // holds the table without its indexes.
        QString sql = QStringLiteral("BEGIN; CREATE TABLE %1 (%2);").arg(table, cols.join(QStringLiteral(", ")));
        for (const IndexDef& ix : def.indexes) {
            QStringList fs;
            for (const QString& f : ix.fields)
                fs << sqlite::quoteId(f);
            // Index names are prefixed with the table name and an underscore: index Date on table
            // Orders becomes "Orders_Date".
            sql += QStringLiteral("CREATE %1INDEX %2 ON %3 (%4);")
                       .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                            sqlite::quoteId(def.tableName() + QLatin1Char('_') + ix.name), table,
                            fs.join(QStringLiteral(", ")));
        }
        sql += QStringLiteral("COMMIT;");
        sqlite::exec(db, sql);
    } catch (...) {
        // On any failure the connection is closed and the partial file deleted before the error is
        // rethrown.
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
}

} // namespace engine::table_file
