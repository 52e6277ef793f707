/*
 * Keeps one SQLite connection per session, with a throwaway file as its main database, and
 * attaches the table files of the session's folder to it on demand. acquire and release count uses
 * per file, always over the whole group of files joined by links, so linked files are attached and
 * detached together. Temporary triggers refuse master deletions or key changes that would orphan
 * detail rows, and detail updates that name a missing master. Statements are cached by their text,
 * and every detach or close finalizes them all, first signalling statementsExpiring. Transactions
 * nest through savepoints, and touch bumps a table's version and signals tableChanged.
 */
#include "platform/engine/session.h"

#include "platform/engine/alias_registry.h"
#include "platform/engine/engine_error.h"
#include "platform/engine/sqlite_util.h"
#include "platform/engine/table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

namespace engine {

namespace {
// Numbers each connection opened in the process, so two sessions of the same name never share a
// main file.
std::atomic<int> sessionCounter{0};

QString sessionFolder()
{
    // Main files live in a 'sesiones' folder beside the alias configuration file.
    return QFileInfo(AliasRegistry::configFile()).absolutePath() + QStringLiteral("/sesiones");
}
} // namespace

Session::Session(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

Session::~Session()
{
    try {
        closeConnection();
    } catch (...) {
    }
}

// An explicit directory wins; otherwise the folder registered for the alias is used.
QString Session::folder() const { return directory_.isEmpty() ? AliasRegistry::folder(alias_) : directory_; }

void Session::setActive(bool on)
{
    // Deactivation emits aboutToDeactivate before closing, so queries close and drop their
    // statements while the connection still exists. Activation only sets the flag, and the
    // connection opens at the first acquire or transaction.
    if (on == active_)
        return;
    if (!on) {
        Q_EMIT aboutToDeactivate();
        closeConnection();
    }
    active_ = on;
}

void Session::addPassword(const QString& password)
{
    if (!passwords_.contains(password))
        passwords_ << password;
}

void Session::removeAllPasswords() { passwords_.clear(); }

void Session::openConnection()
{
    if (db_)
        return;
    const QString dir = sessionFolder();
    QDir().mkpath(dir);
    // The name joins session name, process id and counter: a session called S in process 1234
    // opens S-1234-0.db first. Any leftover file of that name is removed before opening.
    mainPath_ = QStringLiteral("%1/%2-%3-%4.db")
                    .arg(dir, name_)
                    .arg(QCoreApplication::applicationPid())
                    .arg(sessionCounter.fetch_add(1));
    QFile::remove(mainPath_);
    const int rc = sqlite3_open_v2(mainPath_.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        sqlite3_close(db_);
        db_ = nullptr;
        throw EngineError(kGeneralError, QStringLiteral("No se puede abrir la sesión %1: %2").arg(name_, msg));
    }
    // Extended codes let callers tell results such as SQLITE_NOTADB apart by masking with 0xff.
    // The busy timeout makes a locked file wait up to two seconds before failing.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
}

void Session::closeConnection()
{
    if (!db_)
        return;
    // Statements are finalized and any open transaction is rolled back before sqlite3_close, which
    // refuses to close a connection with unfinalized statements. The main file and its journal are
    // deleted afterwards.
    finalizeStatements();
    if (depth_ > 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        depth_ = 0;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    attached_.clear();
    staleSchemas_.clear();
    QFile::remove(mainPath_);
    QFile::remove(mainPath_ + QStringLiteral("-journal"));
}

void Session::finalizeStatements()
{
    // Emitted before finalizing, so inactive queries finalize their own statements too.
    Q_EMIT statementsExpiring();
    for (sqlite3_stmt* st : std::as_const(statements_))
        sqlite3_finalize(st);
    statements_.clear();
}

// An attached file answers with the table name found in it; otherwise the file's base name is
// returned.
QString Session::tableOf(const QString& fileName) const
{
    const auto it = attached_.find(lowerName(fileName));
    if (it != attached_.end())
        return it->second.schema;
    return QFileInfo(fileName).completeBaseName();
}

bool Session::isAttached(const QString& fileName) const { return attached_.count(lowerName(fileName)) > 0; }

const QString& Session::lowerName(const QString& name) const
{
    // Lower-cased forms are cached in lower_, so repeated lookups of the same name do not rebuild
    // the string.
    auto it = lower_.find(name);
    if (it == lower_.end())
        it = lower_.insert(name, name.toLower());
    return *it;
}

const QStringList& Session::closure(const QString& fileName) const
{
    // The links never change while files are in use: each file's group is computed once.
    auto cached = closures_.find(fileName);
    if (cached != closures_.end())
        return *cached;
    // Breadth-first over the links: each file added is scanned in turn, so a chain A-B-C gives A,
    // B and C from any of them. The cache key is the name exactly as given.
    QStringList out{fileName};
    for (int i = 0; i < out.size(); ++i) {
        for (const LinkDef& l : links_) {
            QString other;
            if (l.detailFile.compare(out[i], Qt::CaseInsensitive) == 0)
                other = l.masterFile;
            else if (l.masterFile.compare(out[i], Qt::CaseInsensitive) == 0)
                other = l.detailFile;
            if (!other.isEmpty() && !out.contains(other, Qt::CaseInsensitive))
                out << other;
        }
    }
    return *closures_.insert(fileName, out);
}

QString Session::acquire(const QString& fileName)
{
    if (!active_)
        throw EngineError(kGeneralError, QStringLiteral("La sesión %1 no está activa.").arg(name_));
    openConnection();
    const QStringList group = closure(fileName);
    // Fast path: the whole group is attached already.
    bool all = true;
    for (const QString& f : group)
        all = all && isAttached(f);
    // Every file of the group gets one more reference on each acquire, so for linked A and B,
    // acquiring A and then B leaves both with two.
    if (all) {
        for (const QString& f : group)
            ++attached_[lowerName(f)].refs;
        return attached_[lowerName(fileName)].schema;
    }
    QStringList added;
    try {
        for (const QString& f : group)
            if (!isAttached(f)) {
                attachOne(f);
                added << f;
            }
    } catch (...) {
        // Only files attached by this call are detached again; files attached earlier keep their
        // state and references.
        for (const QString& f : added)
            detachOne(lowerName(f));
        throw;
    }
    // Triggers are created only when something new was attached, and IF NOT EXISTS leaves existing
    // ones in place.
    if (!added.isEmpty())
        createTriggers();
    for (const QString& f : group)
        ++attached_[lowerName(f)].refs;
    return attached_[lowerName(fileName)].schema;
}

void Session::release(const QString& fileName)
{
    if (!db_)
        return;
    const QStringList group = closure(fileName);
    QStringList free;
    for (const QString& f : group) {
        auto it = attached_.find(lowerName(f));
        if (it == attached_.end())
            continue;
        // Every group member loses one reference, and those at zero or below are candidates for
        // detaching.
        if (--it->second.refs <= 0)
            free << it->first;
    }
    // Files of a link group stay together: detach only when the whole group is free.
    bool allFree = true;
    for (const QString& f : group) {
        auto it = attached_.find(lowerName(f));
        if (it != attached_.end() && it->second.refs > 0)
            allFree = false;
    }
    // With A and B linked and each acquired once, both hold two references. Releasing A leaves
    // both at one, so nothing is detached until B is released too.
    if (allFree)
        for (const QString& key : free)
            detachOne(key);
}

void Session::attachOne(const QString& fileName)
{
    const QString dir = folder();
    const QString path = table_file::find(dir, fileName);
    if (path.isEmpty())
        throw EngineError(kTableNotFound,
                          QStringLiteral("No se encuentra la tabla %1 en la carpeta %2.")
                              .arg(fileName, QDir::toNativeSeparators(dir)));
    const QString schema = QFileInfo(path).completeBaseName();
    // A schema left over from a failed detach is detached before attaching again under the same
    // name.
    if (staleSchemas_.removeAll(schema) > 0)
        sqlite3_exec(db_, QStringLiteral("DETACH DATABASE %1").arg(sqlite::quoteId(schema)).toUtf8().constData(), nullptr,
                     nullptr, nullptr);
    // With no password to try, the attach fails at once.
    if (passwords_.isEmpty())
        throw EngineError(kInvalidPassword,
                          QStringLiteral("No se puede abrir la tabla %1: la sesión no tiene contraseña.").arg(fileName));
    QString quotedPath = path;
    quotedPath.replace(QLatin1Char('\''), QStringLiteral("''"));
    for (const QString& pw : std::as_const(passwords_)) {
        // Quotes are doubled because path and key go inside single-quoted SQL literals.
        QString key = QString::fromLatin1(table_file::keyLiteral(pw));
        key.replace(QLatin1Char('\''), QStringLiteral("''"));
        try {
            sqlite::exec(db_, QStringLiteral("ATTACH DATABASE '%1' AS %2 KEY '%3'")
                                  .arg(quotedPath, sqlite::quoteId(schema), key));
        } catch (const EngineError& e) {
            // An EngineError with kInvalidPassword from the attach moves on to the next password;
            // any other error stops the loop.
            if (e.code() == kInvalidPassword)
                continue; // try the next password
            throw;
        }
        sqlite3_stmt* st = nullptr;
        // The first read of the file also tests the key: it looks for a table named like the file,
        // without regard to case.
        const QString probe = QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE")
                                  .arg(sqlite::quoteId(schema));
        int rc = sqlite3_prepare_v2(db_, probe.toUtf8().constData(), -1, &st, nullptr);
        QString table;
        if (rc == SQLITE_OK) {
            const QByteArray n = schema.toUtf8();
            sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        // The probe ran, so the key is right. The file must still hold a table named like itself,
        // or it is detached and refused.
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            if (table.isEmpty()) {
                sqlite::exec(db_, QStringLiteral("DETACH DATABASE %1").arg(sqlite::quoteId(schema)));
                throw EngineError(kTableNotFound,
                                  QStringLiteral("El archivo %1 no contiene la tabla %2.")
                                      .arg(QDir::toNativeSeparators(path), schema));
            }
            sqlite::exec(db_, QStringLiteral("PRAGMA %1.cache_size = -32000").arg(sqlite::quoteId(schema)));
            Attached a;
            // The schema recorded is the table's name as stored in the file, which equals the
            // file's base name apart from letter case.
            a.schema = table;
            a.path = path;
            attached_[lowerName(fileName)] = a;
            return;
        }
        sqlite3_exec(db_, QStringLiteral("DETACH DATABASE %1").arg(sqlite::quoteId(schema)).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        // With SQLCipher a wrong key surfaces on the first read as SQLITE_NOTADB, so that result
        // tries the next password; any other failure is raised.
        if ((rc & 0xff) != SQLITE_NOTADB)
            sqlite::fail(db_, rc, fileName);
    }
    // Every password was tried and none opened the file.
    throw EngineError(kInvalidPassword,
                      QStringLiteral("No se puede abrir la tabla %1: la contraseña no es válida o el archivo está dañado.")
                          .arg(fileName));
}

void Session::detachOne(const QString& key)
{
    auto it = attached_.find(key);
    if (it == attached_.end())
        return;
    // Triggers naming this file and every cached statement go first, since they refer to the
    // schema about to be detached.
    dropTriggers(key);
    finalizeStatements();
    const QString schema = it->second.schema;
    // The entry is removed before DETACH, so even a failed detach leaves the file out of
    // attached_.
    attached_.erase(it);
    const int rc = sqlite3_exec(db_, QStringLiteral("DETACH DATABASE %1").arg(sqlite::quoteId(schema)).toUtf8().constData(),
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The file is still held by the connection; it is dropped with the connection when
        // nothing else is attached, and attaching it again starts by detaching it.
        staleSchemas_ << schema;
        // When nothing is attached and no transaction is open, closing the connection lets go of
        // the file entirely.
        if (attached_.empty() && depth_ == 0)
            closeConnection();
    }
}

namespace {
QString triggerName(const LinkDef& l, const char* kind)
{
    return sqlite::quoteId(QStringLiteral("vinculo_%1_%2").arg(l.name, QLatin1String(kind)));
}

// Pairs detail field i with master field i, so the two lists of a link must have the same length;
// the conditions are joined with AND.
QString matchDetail(const LinkDef& l, const QString& masterRef, const QString& detailTable)
{
    QStringList c;
    for (int i = 0; i < l.detailFields.size(); ++i)
        c << QStringLiteral("%1.%2 = %3.%4")
                 .arg(detailTable, sqlite::quoteId(l.detailFields[i]), masterRef, sqlite::quoteId(l.masterFields[i]));
    return c.join(QStringLiteral(" AND "));
}
} // namespace

void Session::createTriggers()
{
    for (const LinkDef& l : links_) {
        if (!isAttached(l.detailFile) || !isAttached(l.masterFile))
            continue;
        const QString ms = attached_[lowerName(l.masterFile)].schema;
        const QString ds = attached_[lowerName(l.detailFile)].schema;
        // Each attached file holds a table with the same name as its schema, so tables are
        // addressed as schema.table with both parts equal.
        const QString mt = sqlite::quoteId(ms) + QLatin1Char('.') + sqlite::quoteId(ms);
        const QString dt = sqlite::quoteId(ds) + QLatin1Char('.') + sqlite::quoteId(ds);
        const QString hasDetail = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)")
                                      .arg(dt, matchDetail(l, QStringLiteral("OLD"), dt));
        QStringList changed, notNull, masterMatch;
        for (int i = 0; i < l.masterFields.size(); ++i) {
            changed << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(sqlite::quoteId(l.masterFields[i]));
            notNull << QStringLiteral("NEW.%1 IS NOT NULL").arg(sqlite::quoteId(l.detailFields[i]));
            masterMatch << QStringLiteral("%1.%2 = NEW.%3")
                               .arg(mt, sqlite::quoteId(l.masterFields[i]), sqlite::quoteId(l.detailFields[i]));
        }
        // Trigger messages start with the error code and a bar, so the code travels with the text
        // of the abort.
        const QString refused = QStringLiteral("%1|El registro maestro tiene registros de detalle (%2 en uso en %3).")
                                    .arg(kDetailRecordsExist)
                                    .arg(l.masterFields.join(QLatin1Char(',')), ds);
        const QString missing = QStringLiteral("%1|No existe el registro maestro en %2 para %3.")
                                    .arg(kMasterRecordMissing)
                                    .arg(ms, l.detailFields.join(QLatin1Char(',')));
        const QString noMaster = QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM %2 WHERE %3)")
                                     .arg(notNull.join(QStringLiteral(" AND ")), mt, masterMatch.join(QStringLiteral(" AND ")));
        QStringList quotedMaster, quotedDetail;
        for (const QString& f : l.masterFields)
            quotedMaster << sqlite::quoteId(f);
        for (const QString& f : l.detailFields)
            quotedDetail << sqlite::quoteId(f);
        // Single quotes are doubled because the messages go inside a quoted RAISE argument.
        auto esc = [](QString s) { return s.replace(QLatin1Char('\''), QStringLiteral("''")); };
        // Three triggers per link, each raised before the change. They cover deleting a master row
        // that has detail rows, changing a master key that detail rows still use, and updating
        // detail key fields to non-null values with no master row. Inserts are not covered by
        // these triggers.
        const QString sql =
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE DELETE ON %2 WHEN %3 "
                           "BEGIN SELECT RAISE(ABORT, '%4'); END;")
                .arg(triggerName(l, "borrar"), mt, hasDetail, esc(refused)) +
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 WHEN (%4) AND %5 "
                           "BEGIN SELECT RAISE(ABORT, '%6'); END;")
                .arg(triggerName(l, "cambiar"), quotedMaster.join(QLatin1Char(',')), mt,
                     changed.join(QStringLiteral(" OR ")), hasDetail, esc(refused)) +

            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 "
                           "BEGIN SELECT RAISE(ABORT, '%5'); END;")
                .arg(triggerName(l, "modificar"), quotedDetail.join(QLatin1Char(',')), dt, noMaster, esc(missing));
        sqlite::exec(db_, sql);
    }
}

void Session::checkMasters(const QString& fileName, const std::function<QVariant(const QString&)>& value)
{
    // Only links where this file is the detail side and the master file is attached are checked.
    for (const LinkDef& l : links_) {
        if (l.detailFile.compare(fileName, Qt::CaseInsensitive) != 0 || !isAttached(l.masterFile))
            continue;
        QVariantList vals;
        bool anyNull = false;
        for (const QString& f : l.detailFields) {
            vals << value(f);
            anyNull = anyNull || vals.back().isNull();
        }
        if (anyNull)
            continue; // a missing value is the required-field check's business
        const QString& ms = attached_[lowerName(l.masterFile)].schema;
        // The query text is built once per link name, and the prepared statement comes from the
        // session's cache.
        auto sql = masterChecks_.find(l.name);
        if (sql == masterChecks_.end()) {
            QStringList conds;
            for (const QString& f : l.masterFields)
                conds << sqlite::quoteId(f) + QStringLiteral(" = ?");
            sql = masterChecks_.insert(l.name, QStringLiteral("SELECT 1 FROM %1.%1 WHERE %2")
                                                   .arg(sqlite::quoteId(ms), conds.join(QStringLiteral(" AND "))));
        }
        sqlite3_stmt* st = prepare(*sql);
        // Dates are bound as ISO year-month-day text; other values go to sqlite::bind as they are.
        for (int i = 0; i < vals.size(); ++i)
            sqlite::bind(db_, st, i + 1, vals[i].typeId() == QMetaType::QDate ? QVariant(vals[i].toDate().toString(Qt::ISODate)) : vals[i]);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        // No row means no master row matches every key value, so the detail values are refused.
        if (rc == SQLITE_DONE)
            throw EngineError(kMasterRecordMissing, QStringLiteral("No existe el registro maestro en %1 para %2.")
                                                        .arg(ms, l.detailFields.join(QLatin1Char(','))));
        if (rc != SQLITE_ROW)
            sqlite::fail(db_, rc, fileName);
    }
}

void Session::dropTriggers(const QString& key)
{
    for (const LinkDef& l : links_) {
        // Keys are lower-cased file names, so the link's file names are lowered before comparing.
        if (l.detailFile.toLower() != key && l.masterFile.toLower() != key)
            continue;
        for (const char* kind : {"borrar", "cambiar", "modificar"})
            sqlite3_exec(db_, QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(l, kind)).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
    }
}

sqlite3_stmt* Session::prepare(const QString& sql)
{
    if (!db_)
        throw EngineError(kGeneralError, QStringLiteral("La sesión %1 no tiene tablas abiertas.").arg(name_));
    // Statements are cached by their exact SQL text. A cached one is reset and its bindings
    // cleared, so it starts fresh.
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        sqlite::fail(db_, rc);
    }
    statements_.insert(sql, st);
    return st;
}

void Session::beginTransaction()
{
    openConnection();
    // Depth 0 starts a real transaction; deeper levels use savepoints named by the depth before
    // the call, so beginning twice gives BEGIN then SAVEPOINT grupo1.
    sqlite::exec(db_, depth_ == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT grupo%1").arg(depth_));
    ++depth_;
}

void Session::commit()
{
    if (depth_ == 0)
        return;
    --depth_;
    // Commits unwind in reverse: from depth 2, the first commit releases grupo1 and the second
    // commits.
    sqlite::exec(db_, depth_ == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE grupo%1").arg(depth_));
}

void Session::rollback()
{
    if (depth_ == 0)
        return;
    --depth_;
    // Rolling back to a savepoint also releases it, keeping the savepoint stack in step with
    // depth_.
    sqlite::exec(db_, depth_ == 0 ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO grupo%1; RELEASE grupo%1").arg(depth_));
    // Any attached table may have been changed by the undone work, so each one is signalled as
    // changed.
    for (const auto& [key, a] : attached_)
        touch(a.schema);
}

void Session::touch(const QString& schema)
{
    // Versions are kept by lower-cased schema, so names that differ only in letter case count as
    // one table.
    ++versions_[lowerName(schema)];
    Q_EMIT tableChanged(schema);
}

} // namespace engine
