/*
 * Runs an SQL text with named parameters against the session's connection, after attaching every
 * table file the text names. setSql collects the parameter names and setParam fills them. open or
 * execSql then acquire the tables from the session, prepare or reuse the one statement, bind the
 * parameters and run it. open reads every row at once into rows_ and keeps the tables until close
 * hands them back; execSql runs one step, marks each table as changed and releases the tables at
 * once. Session deactivation closes the query and drops its statement; statement expiry drops the
 * statement of an idle query.
 */
#include "platform/engine/query.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/session.h"
#include "platform/engine/sqlite_util.h"
#include "platform/engine/table_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace engine {

namespace {
// Splits the text into pieces outside and inside quotes, so that names are only rewritten
// outside string literals.
template <typename Fn>
QString rewriteOutsideQuotes(const QString& sql, Fn fn)
{
    // Text between single quotes is copied untouched and only the pieces outside go through fn. A
    // doubled quote inside a literal simply closes and reopens it, and an unclosed quote copies
    // the rest of the text as is.
    QString out;
    QString chunk;
    QChar quote;
    for (QChar c : sql) {
        if (quote.isNull()) {
            if (c == QLatin1Char('\'')) {
                out += fn(chunk);
                chunk.clear();
                quote = c;
                out += c;
            } else {
                chunk += c;
            }
        } else {
            out += c;
            if (c == quote)
                quote = QChar();
        }
    }
    out += fn(chunk);
    return out;
}

const QRegularExpression& paramRe()
{
    static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    return re;
}

const QRegularExpression& identRe()
{
    // Matches each identifier with an optional '.db' suffix in any case; group 1 is the name
    // without it.
    static const QRegularExpression re(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)(\\.[Dd][Bb]\\b)?"));
    return re;
}
} // namespace

Query::Query(Session& session, QString name, QObject* parent) : QObject(parent), session_(session), name_(std::move(name))
{
    setObjectName(name_);
    // Deactivation can change the session's folder and connection, so the statement is dropped and
    // the table list is worked out again on the next opening.
    connect(&session_, &Session::aboutToDeactivate, this, [this] {
        close();
        finalize();
        tablesKnown_ = false;
    });
    // An open query keeps its statement; an idle one lets it go, so the session can finalize
    // before detaching files.
    connect(&session_, &Session::statementsExpiring, this, [this] {
        if (!active_)
            finalize();
    });
}

Query::~Query()
{
    // close releases tables through the session, which may throw, and a destructor must not let
    // that escape.
    try {
        close();
    } catch (...) {
    }
    finalize();
}

void Query::finalize()
{
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

void Query::setSql(const QStringList& lines)
{
    close();
    finalize();
    lines_ = lines;
    tablesKnown_ = false;
    paramOrder_.clear();
    const QString text = lines_.join(QLatin1Char('\n'));
    // Only parameter names outside string literals count. Names are upper-cased and kept once, in
    // order of first appearance, so ':panio' and ':PANIO' are one parameter.
    rewriteOutsideQuotes(text, [this](const QString& part) {
        auto it = paramRe().globalMatch(part);
        while (it.hasNext()) {
            const QString p = it.next().captured(1).toUpper();
            if (!paramOrder_.contains(p))
                paramOrder_ << p;
        }
        return part;
    });
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Only names found in the text are accepted, matched without regard to case.
    if (!paramOrder_.contains(name.toUpper()))
        throw EngineError(kDatasetError, QStringLiteral("%1: parámetro '%2' no encontrado.").arg(name_, name));
    params_.insert(name.toUpper(), value);
}

QStringList Query::tablesOf(const QString& sql) const
{
    QStringList tables;
    const QString folder = session_.folder();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    rewriteOutsideQuotes(sql, [&](const QString& part) {
        auto it = identRe().globalMatch(part);
        while (it.hasNext()) {
            const QString ident = it.next().captured(1);
            // Any identifier outside literals that equals the base name of a .db file in the
            // folder adds that file, including a column name. The list holds each file name once,
            // as it is on disk.
            for (const QString& f : files) {
                if (QFileInfo(f).completeBaseName().compare(ident, Qt::CaseInsensitive) == 0 &&
                    QFileInfo(f).suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 &&
                    !tables.contains(f, Qt::CaseInsensitive))
                    tables << f;
            }
        }
        return part;
    });
    return tables;
}

QString Query::translated() const
{
    // "DETALLE.DB" names the table Detalle: drop the extension of table names.
    const QString text = lines_.join(QLatin1Char('\n'));
    // Each identifier is replaced by its capture without the suffix, so 'DETALLE.DB' becomes
    // 'DETALLE'; identifiers without the suffix come out unchanged.
    return rewriteOutsideQuotes(text, [&](const QString& part) {
        QString out;
        int last = 0;
        auto it = identRe().globalMatch(part);
        while (it.hasNext()) {
            const auto m = it.next();
            out += part.mid(last, m.capturedStart() - last);
            out += m.captured(1);
            last = m.capturedEnd();
        }
        out += part.mid(last);
        return out;
    });
}

void Query::acquireTables()
{
    // The table list is computed once per text and reused until setSql or deactivation resets
    // tablesKnown_.
    if (!tablesKnown_) {
        tables_ = tablesOf(lines_.join(QLatin1Char('\n')));
        tablesKnown_ = true;
    }
    for (const QString& t : std::as_const(tables_)) {
        session_.acquire(t);
        // Each acquired name is recorded, so releaseTables gives back exactly what was taken, even
        // when an acquire partway through throws.
        acquired_ << t;
    }
}

void Query::releaseTables()
{
    for (const QString& t : std::as_const(acquired_))
        session_.release(t);
    acquired_.clear();
}

sqlite3_stmt* Query::prepareBound()
{
    // The query owns its statement and keeps it prepared between openings, until the session
    // detaches a file or the text changes.
    sqlite3_stmt* st = stmt_;
    // A kept statement is reset and its bindings cleared, so values from the previous run never
    // carry into this one.
    if (st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    } else {
        const QByteArray text = translated().toUtf8();
        const int prc = sqlite3_prepare_v2(session_.connection(), text.constData(), int(text.size()), &st, nullptr);
        if (prc != SQLITE_OK) {
            sqlite3_finalize(st);
            sqlite::fail(session_.connection(), prc, name_);
        }
    }
    for (const QString& p : std::as_const(paramOrder_)) {
        const QByteArray n = (QLatin1Char(':') + p).toUtf8();
        int idx = sqlite3_bind_parameter_index(st, n.constData());
        // SQLite looks the name up as written in the text, while paramOrder_ holds it upper-cased,
        // so a miss falls back to comparing every parameter name without case.
        if (idx == 0) {
            // Parameter written in another letter case in the text.
            for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
                if (QString::fromUtf8(sqlite3_bind_parameter_name(st, i)).compare(QLatin1Char(':') + p, Qt::CaseInsensitive) == 0)
                    idx = i;
        }
        // A name with no position in the statement is skipped; one never set with setParam binds
        // the empty variant that params_ returns.
        if (idx > 0)
            sqlite::bind(session_.connection(), st, idx, params_.value(p));
    }
    return st;
}

void Query::step()
{
    // Rows are read ahead when the query opens: no statement of the session stays half read,
    // so tables can be closed, detached and written at any moment.
    ++pos_;
    // After readAll, pos_ is size_t(-1), so the first step wraps it to 0. Past the last row, every
    // column reads as an invalid variant.
    eof_ = pos_ >= rows_.size();
    for (size_t i = 0; i < row_.size(); ++i)
        row_[i] = eof_ ? QVariant() : rows_[pos_][i];
}

void Query::readAll()
{
    rows_.clear();
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        std::vector<QVariant> r(row_.size());
        for (size_t i = 0; i < r.size(); ++i)
            r[i] = sqlite::column(stmt_, int(i));
        rows_.push_back(std::move(r));
    }
    // The statement is reset once all rows are read, so it does not stay in progress; the final
    // step's code is checked afterwards.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, name_);
    pos_ = size_t(-1);
}

void Query::open()
{
    if (active_)
        return;
    acquireTables();
    try {
        stmt_ = prepareBound();
        const int n = sqlite3_column_count(stmt_);
        // Each QueryField keeps a pointer into row_. So row_ is sized before columns_ is built and
        // must not be resized while columns_ exists; close clears columns_ before row_.
        row_.assign(size_t(n), QVariant());
        columns_.clear();
        for (int i = 0; i < n; ++i)
            columns_.emplace_back(QString::fromUtf8(sqlite3_column_name(stmt_, i)), &row_[size_t(i)]);
        readAll();
        step();
        empty_ = eof_;
        // active_ is set last: a failure anywhere above leaves the query closed, its statement
        // finalized and its tables released.
        active_ = true;
    } catch (...) {
        finalize();
        releaseTables();
        throw;
    }
}

void Query::close()
{
    if (!active_)
        return;
    if (stmt_)
        sqlite3_reset(stmt_);
    active_ = false;
    eof_ = empty_ = true;
    columns_.clear();
    row_.clear();
    rows_.clear();
    releaseTables();
}

void Query::next()
{
    if (!active_ || eof_)
        return;
    step();
}

void Query::first()
{
    if (!active_)
        return;
    close();
    // Reopening reruns the statement with the current parameters, so rows changed since the last
    // opening are seen.
    open();
}

const QueryField& Query::fieldByName(const QString& name) const
{
    for (const QueryField& f : columns_)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    throw EngineError(kDatasetError, QStringLiteral("%1: campo '%2' no encontrado.").arg(name_, name));
}

int Query::execSql()
{
    close();
    acquireTables();
    try {
        stmt_ = prepareBound();
        const int rc = sqlite3_step(stmt_);
        // Only the first step runs, and a statement that yields a row also counts as success.
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            sqlite::fail(session_.connection(), rc, name_);
        const int changed = sqlite3_changes(session_.connection());
        for (const QString& t : std::as_const(acquired_))
            session_.touch(session_.tableOf(t));
        releaseTables();
        return changed;
    } catch (...) {
        releaseTables();
        throw;
    }
}

} // namespace engine
