/*
 * Presents one SQLite table of a session as a navigable, editable row set. keys_ holds, in index
 * order, the rowids that match the master link and the filter. Rows are read by rowid into a
 * bounded cache, and the current row is copied into currentRecord_; inserts and edits work on
 * editBuffer_ until post writes it. Stored fields come first in fields_, followed by calculated
 * and look-up fields whose values are computed into each Record. active_ points at the record
 * being worked on: the current row, the edit buffer, or briefly the record handed to computeCalc
 * or withRecordAt.
 */
#include "platform/engine/dataset.h"

#include "platform/engine/session.h"
#include "platform/engine/sqlite_util.h"
#include "platform/engine/table_file.h"

#include <algorithm>

namespace engine {

namespace {
// Row count at which fetch empties the cache and starts over; while a withRecordAt call is running
// (pinned_), the cache grows past it instead.
constexpr size_t kCacheLimit = 4096;

// Splits a semicolon-separated list and trims each name, skipping empty parts: "a ;b;" gives ["a",
// "b"].
QStringList splitFields(const QString& s)
{
    QStringList out;
    for (const QString& p : s.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << p.trimmed();
    return out;
}

// A null stays a null QVariant; date text that is not valid ISO becomes an invalid QDate.
QVariant fromStore(const QVariant& v, FieldType t)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (t) {
    case FieldType::Date:
        return QVariant(QDate::fromString(v.toString(), Qt::ISODate));
    case FieldType::Float:
        return QVariant(v.toDouble());
    case FieldType::AutoInc:
    case FieldType::Int16:
    case FieldType::Int32:
        return QVariant(v.toLongLong());
    default:
        return QVariant(v.toString());
    }
}

// Values to bind: dates as ISO text.
QVariant toStore(const QVariant& v)
{
    // An invalid date is stored as NULL, not as empty text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    return v;
}
} // namespace

Dataset::Dataset(Session& session, QString name, QObject* parent)
    : QObject(parent), session_(session), name_(std::move(name))
{
    setObjectName(name_);
    // Deactivating the session closes the dataset first.
    connect(&session_, &Session::aboutToDeactivate, this, [this] { close(); });
    connect(&session_, &Session::tableChanged, this, [this](const QString& schema) {
        // selfChange_ is set only around this dataset's own touchTable, so its own post or delete,
        // which already updated keys_, is not reloaded a second time.
        if (!active() || schema.compare(schema_, Qt::CaseInsensitive) != 0 || selfChange_)
            return;
        keysValid_ = false;
        cache_.clear();
        lookupCache_.clear();
        notifyData();
    });
}

Dataset::~Dataset()
{
    // A destructor must not throw, so a failing release is swallowed.
    try {
        if (active())
            session_.release(tableName_);
    } catch (...) {
    }
}

// --- definition ----------------------------------------------------------------------------

void Dataset::setFieldDefs(const std::vector<FieldDef>& defs)
{
    // Only takes effect while no stored fields exist yet; see ensureFields.
    defs_ = defs;
    ensureFields();
}

// Builds fields_ from defs_ only while dataCount_ is 0. Stored fields take indexes 0..n-1, and any
// fields already present are recreated after them from their name, type, size and kind, with new
// indexes. Once dataCount_ is set, further calls do nothing.
void Dataset::ensureFields()
{
    if (dataCount_ > 0 || defs_.empty())
        return;
    std::vector<std::unique_ptr<Field>> extra = std::move(fields_);
    fields_.clear();
    byName_.clear();
    exactName_.clear();
    for (const FieldDef& d : defs_) {
        byName_.insert(d.name.toLower(), int(fields_.size()));
        exactName_.insert(d.name, int(fields_.size()));
        fields_.push_back(std::make_unique<Field>(*this, int(fields_.size()), d, FieldKind::Data));
    }
    dataCount_ = int(fields_.size());
    for (auto& f : extra) {
        auto copy = std::make_unique<Field>(*this, int(fields_.size()), FieldDef{f->name(), f->type(), f->size(), false},
                                            f->kind());
        byName_.insert(f->name().toLower(), int(fields_.size()));
        exactName_.insert(f->name(), int(fields_.size()));
        fields_.push_back(std::move(copy));
    }
}

Field& Dataset::addCalculatedField(const QString& name, FieldType type, int size)
{
    // Calculated fields are placed after the stored ones, so the stored fields must exist first;
    // onCalcFields fills them through computeCalc.
    if (dataCount_ == 0)
        throw EngineError(kDatasetError, QStringLiteral("%1: defina los campos almacenados antes que los calculados.").arg(name_));
    byName_.insert(name.toLower(), int(fields_.size()));
    exactName_.insert(name, int(fields_.size()));
    fields_.push_back(std::make_unique<Field>(*this, int(fields_.size()), FieldDef{name, type, size, false},
                                              FieldKind::Calculated));
    return *fields_.back();
}

Field& Dataset::addLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                               Dataset* lookupDataset, const QString& lookupKeyFields, const QString& resultField)
{
    if (dataCount_ == 0)
        throw EngineError(kDatasetError, QStringLiteral("%1: defina los campos almacenados antes que los de búsqueda.").arg(name_));
    byName_.insert(name.toLower(), int(fields_.size()));
    exactName_.insert(name, int(fields_.size()));
    fields_.push_back(std::make_unique<Field>(*this, int(fields_.size()), FieldDef{name, type, size, false},
                                              FieldKind::Lookup));
    Field& f = *fields_.back();
    f.keyFields = keyFields;
    f.lookupDataset = lookupDataset;
    f.lookupKeyFields = lookupKeyFields;
    f.lookupResultField = resultField;
    f.readOnly = false;
    // One dataChanged connection per source dataset. When the source changes, cached results are
    // dropped and the current record or edit buffer gets its look-ups recomputed; calculated
    // fields are recomputed only outside editing.
    if (!lookupSources_.contains(lookupDataset)) {
        lookupSources_ << lookupDataset;
        lookupConnections_.push_back(connect(lookupDataset, &Dataset::dataChanged, this, [this] {
            lookupCache_.clear();
            cache_.clear();
            if (!active())
                return;
            Record* r = isEditing() ? &editBuffer_ : &currentRecord_;
            // Skips a record that has no slot for every field.
            if (r->values.size() == fields_.size()) {
                computeLookups(*r);
                if (!isEditing())
                    computeCalc(*r);
            }
            notifyRecord();
        }));
    }
    return f;
}

void Dataset::setIndexFieldNames(const QString& fields)
{
    // An open dataset reorders at once and keeps its current row if it is still present, because
    // refresh reloads by rowid.
    indexFields_ = splitFields(fields);
    if (active())
        refresh();
}

void Dataset::setMasterSource(Dataset* master, const QString& masterFields, const QString& detailFields)
{
    master_ = master;
    masterFields_ = splitFields(masterFields);
    detailFields_ = splitFields(detailFields);
    // Any move, data change, open or close of the master reaches masterChanged, which ignores
    // signals that leave the link values as they were.
    auto follow = [this] { masterChanged(); };
    connect(master, &Dataset::recordChanged, this, follow);
    connect(master, &Dataset::dataChanged, this, follow);
    connect(master, &Dataset::activeChanged, this, follow);
}

void Dataset::setFilter(const QString& expression)
{
    // The filter text is placed verbatim inside the SQL WHERE clause. While filtering is off it is
    // only stored. If the new expression fails to load, the previous one is restored and reloaded
    // before the error goes on.
    if (expression == filter_)
        return;
    const QString previous = filter_;
    filter_ = expression;
    if (active() && filtered_) {
        // A pending edit is posted before the row set changes.
        checkBrowseMode();
        try {
            reload(true);
        } catch (...) {
            filter_ = previous; // a filter that cannot be read leaves the old one in force
            reload(true);
            throw;
        }
    }
}

void Dataset::setFiltered(bool on)
{
    if (on == filtered_)
        return;
    filtered_ = on;
    if (active()) {
        checkBrowseMode();
        reload(true);
    }
}

// --- state ---------------------------------------------------------------------------------

QString Dataset::qualifiedTable() const
{
    return sqlite::quoteId(schema_) + QLatin1Char('.') + sqlite::quoteId(schema_);
}

// Acquires the table from the session and reads its columns. It either adopts them as the field
// definitions, or, when fields were defined beforehand, checks that each stored field exists in
// the file, ignoring case. Any failure sets the dataset back to Inactive and releases the table
// before rethrowing.
void Dataset::open()
{
    if (active())
        return;
    if (tableName_.isEmpty())
        throw EngineError(kDatasetError, QStringLiteral("%1: falta el nombre de la tabla.").arg(name_));
    schema_ = session_.acquire(tableName_);
    // The cached SELECT and INSERT texts depend on the columns, so they are rebuilt after each
    // open.
    readSql_.clear();
    insertSql_.clear();
    try {
        // Stored columns of the file.
        std::vector<FieldDef> fileDefs;
        sqlite3_stmt* st = session_.prepare(QStringLiteral("PRAGMA %1.table_info(%1)").arg(sqlite::quoteId(schema_)));
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString col = sqlite::column(st, 1).toString();
            const QString type = sqlite::column(st, 2).toString();
            // Columns 1, 2, 3 and 5 of table_info are the name, declared type, not-null flag and
            // primary-key flag.
            fileDefs.push_back(table_file::fromSqlType(col, type, sqlite3_column_int(st, 3) != 0,
                                                       sqlite3_column_int(st, 5) != 0));
        }
        sqlite3_reset(st);
        if (dataCount_ == 0) {
            defs_ = fileDefs;
            ensureFields();
        } else {
            for (int i = 0; i < dataCount_; ++i) {
                const QString& n = fields_[size_t(i)]->name();
                const bool found = std::any_of(fileDefs.begin(), fileDefs.end(), [&](const FieldDef& d) {
                    return d.name.compare(n, Qt::CaseInsensitive) == 0;
                });
                if (!found)
                    throw EngineError(kGeneralError,
                                      QStringLiteral("La tabla %1 no tiene el campo %2.").arg(tableName_, n));
            }
        }
        state_ = DatasetState::Browse;
        // Records the link values the keys are loaded for, so a later masterChanged with the same
        // values does nothing.
        lastMasterValues_ = masterValues();
        loadKeys();
        setCurrent(keys_.empty() ? -1 : 0);
    } catch (...) {
        state_ = DatasetState::Inactive;
        session_.release(tableName_);
        throw;
    }
    // afterOpen runs outside the try, so an exception from it leaves the dataset open.
    if (afterOpen)
        afterOpen(*this);
    Q_EMIT activeChanged();
    notifyData();
}

void Dataset::close()
{
    if (!active())
        return;
    // beforeClose runs while the dataset is still active; if it throws, the dataset stays open.
    // After it, a pending edit is discarded, not posted.
    if (beforeClose)
        beforeClose(*this);
    state_ = DatasetState::Inactive;
    keys_.clear();
    keysValid_ = false;
    cache_.clear();
    lookupCache_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    currentRecord_ = Record{};
    editBuffer_ = Record{};
    active_ = nullptr;
    session_.release(tableName_);
    Q_EMIT activeChanged();
    notifyData();
}

void Dataset::setState(DatasetState s)
{
    if (s == state_)
        return;
    state_ = s;
    // stateChanged is held back while controls are disabled; enableControls sends one at the end.
    if (!disabled_)
        Q_EMIT stateChanged();
}

void Dataset::notifyData()
{
    if (disabled_)
        return;
    Q_EMIT dataChanged();
    Q_EMIT recordChanged();
}

void Dataset::notifyRecord()
{
    if (!disabled_)
        Q_EMIT recordChanged();
}

// --- fields --------------------------------------------------------------------------------

Field* Dataset::findField(const QString& name) const
{
    // An exact-case match wins; otherwise the lower-cased name is tried, so "Nombre" finds a field
    // defined as "NOMBRE". The result is null when neither matches.
    auto it = exactName_.find(name);
    if (it != exactName_.end())
        return fields_[size_t(*it)].get();
    it = byName_.find(name.toLower());
    return it == byName_.end() ? nullptr : fields_[size_t(*it)].get();
}

Field& Dataset::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw EngineError(kDatasetError, QStringLiteral("%1: campo '%2' no encontrado.").arg(name_, name));
    return *f;
}

// --- row set -------------------------------------------------------------------------------

std::vector<QVariant> Dataset::masterValues() const
{
    // Empty when there is no master or it has no record to read; otherwise one value per master
    // field, in list order.
    std::vector<QVariant> vals;
    if (!master_ || !master_->active() || master_->activeRecord() == nullptr)
        return vals;
    for (const QString& f : masterFields_)
        vals.push_back(master_->fieldByName(f).value());
    return vals;
}

QString Dataset::whereClause(std::vector<QVariant>& binds) const
{
    QStringList conds;
    if (master_) {
        const std::vector<QVariant> vals = masterValues();
        // With no master row, or only null link values, the condition "0" selects no rows, not
        // every row.
        if (vals.empty() || std::all_of(vals.begin(), vals.end(), [](const QVariant& v) { return v.isNull(); })) {
            conds << QStringLiteral("0");
        } else {
            // Detail and master fields are paired by position. A null link value is matched with
            // IS NULL, because "= NULL" matches nothing in SQL.
            for (int i = 0; i < detailFields_.size(); ++i) {
                if (vals[size_t(i)].isNull()) {
                    conds << sqlite::quoteId(detailFields_[i]) + QStringLiteral(" IS NULL");
                } else {
                    conds << sqlite::quoteId(detailFields_[i]) + QStringLiteral(" = ?");
                    binds.push_back(toStore(vals[size_t(i)]));
                }
            }
        }
    }
    if (filtered_ && !filter_.trimmed().isEmpty())
        conds << QLatin1Char('(') + filter_ + QLatin1Char(')');
    // With no conditions, "WHERE 1" keeps the statement's shape.
    return conds.isEmpty() ? QStringLiteral("1") : conds.join(QStringLiteral(" AND "));
}

QString Dataset::orderClause() const
{
    QStringList order;
    for (const QString& f : indexFields_)
        order << sqlite::quoteId(f);
    // rowid always comes last, so rows equal on the index fields keep a stable order, and with no
    // index fields the rows follow rowid order.
    order << QStringLiteral("rowid");
    return order.join(QStringLiteral(", "));
}

// Reads the rowids of all matching rows, in order, into keys_; the rows themselves are fetched
// later one at a time. While a non-empty filter is in force, a statement that fails to prepare is
// reported as an invalid filter expression.
void Dataset::loadKeys()
{
    std::vector<QVariant> binds;
    const QString where = whereClause(binds);
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3").arg(qualifiedTable(), where, orderClause());
    sqlite3_stmt* st = nullptr;
    try {
        st = session_.prepare(sql);
    } catch (const EngineError& e) {
        if (filtered_ && !filter_.trimmed().isEmpty())
            throw EngineError(kDatasetError,
                              QStringLiteral("%1: la expresión de filtro no es válida: %2").arg(name_, filter_.trimmed()));
        throw;
    }
    for (size_t i = 0; i < binds.size(); ++i)
        sqlite::bind(session_.connection(), st, int(i) + 1, binds[i]);
    keys_.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        keys_.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, tableName_);
    keysValid_ = true;
}

// Reloads keys_ lazily after they were invalidated, then finds the current row again by its rowid.
// If that row is gone and no edit is pending, the first row becomes current.
void Dataset::ensureKeys()
{
    if (keysValid_ || !active())
        return;
    loadKeys();
    current_ = currentRecord_.rowid ? positionOf(currentRecord_.rowid) : -1;
    if (current_ < 0 && !keys_.empty() && !isEditing())
        setCurrent(0);
}

int Dataset::positionOf(qint64 rowid)
{
    // A linear search, so its cost grows with the number of rows.
    const auto it = std::find(keys_.begin(), keys_.end(), rowid);
    return it == keys_.end() ? -1 : int(it - keys_.begin());
}

Record Dataset::readRow(qint64 rowid)
{
    // The SELECT is built once per open from the stored field names in field order, so result
    // column i belongs to field i.
    if (readSql_.isEmpty()) {
        QStringList cols;
        for (int i = 0; i < dataCount_; ++i)
            cols << sqlite::quoteId(fields_[size_t(i)]->name());
        readSql_ = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), qualifiedTable());
    }
    sqlite3_stmt* st = session_.prepare(readSql_);
    sqlite3_bind_int64(st, 1, rowid);
    Record r;
    r.rowid = rowid;
    r.values.resize(fields_.size());
    const int rc = sqlite3_step(st);
    // A rowid that no longer exists yields a record with null stored values, not an error;
    // look-ups and calculated fields are still computed into it.
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < dataCount_; ++i)
            r.values[size_t(i)] = fromStore(sqlite::column(st, i), fields_[size_t(i)]->type());
    }
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, tableName_);
    computeLookups(r);
    computeCalc(r);
    return r;
}

const std::vector<int>& Dataset::keyIndexes(const Field& f)
{
    // Resolves a look-up field's key names to field indexes once per field; a name that matches no
    // field becomes -1 and is read as null.
    auto it = keyIndexes_.find(f.index());
    if (it == keyIndexes_.end()) {
        std::vector<int> idx;
        for (const QString& k : splitFields(f.keyFields)) {
            const Field* kf = findField(k);
            idx.push_back(kf ? kf->index() : -1);
        }
        it = keyIndexes_.emplace(f.index(), std::move(idx)).first;
    }
    return it->second;
}

void Dataset::computeLookups(Record& r, const Field* changed)
{
    // Fields are in definition order, so a look-up keyed on an earlier look-up sees its new value.
    std::vector<char> dirty;
    // With changed given, only look-ups whose keys include the changed field or an earlier look-up
    // already marked dirty are recomputed. For example, if look-up B is keyed on look-up A and A's
    // key field changes, A is marked dirty before B is visited.
    if (changed) {
        dirty.assign(fields_.size(), 0);
        dirty[size_t(changed->index())] = 1;
    }
    for (const auto& fp : fields_) {
        Field& f = *fp;
        if (f.kind() != FieldKind::Lookup)
            continue;
        const std::vector<int>& keys = keyIndexes(f);
        if (changed) {
            bool affected = false;
            for (int k : keys)
                affected = affected || (k >= 0 && dirty[size_t(k)]);
            if (!affected)
                continue;
            dirty[size_t(f.index())] = 1;
        }
        // Cache by the key values only; most look-ups have a single key, whose text shares
        // the stored string.
        QString cacheKey;
        // Any null key leaves the result null without a query.
        bool anyNull = false;
        for (size_t i = 0; i < keys.size(); ++i) {
            const QVariant& v = keys[i] >= 0 ? r.values[size_t(keys[i])] : QVariant();
            anyNull = anyNull || v.isNull();
            // Key texts are joined with the unit separator, so ("a","bc") and ("ab","c") give
            // different cache keys.
            if (i > 0)
                cacheKey += QChar(0x1f);
            cacheKey += v.toString();
        }
        QVariant result;
        if (!anyNull && f.lookupDataset) {
            QHash<QString, QVariant>& cache = lookupCache_[f.index()];
            auto it = cache.constFind(cacheKey);
            if (it != cache.constEnd()) {
                result = *it;
            } else {
                QVariantList vals;
                for (int k : keys)
                    vals << (k >= 0 ? r.values[size_t(k)] : QVariant());
                result = f.lookupDataset->lookup(f.lookupKeyFields, vals, f.lookupResultField);
                cache.insert(cacheKey, result);
            }
        }
        r.values[size_t(f.index())] = result;
    }
}

void Dataset::computeCalc(Record& r)
{
    // Points active_ at the record and switches to CalcFields, so field writes in onCalcFields
    // land in that record. Both are restored afterwards, also when the handler throws.
    if (!onCalcFields)
        return;
    Record* saved = active_;
    const DatasetState savedState = state_;
    active_ = &r;
    state_ = DatasetState::CalcFields;
    try {
        onCalcFields(*this);
    } catch (...) {
        active_ = saved;
        state_ = savedState;
        throw;
    }
    active_ = saved;
    state_ = savedState;
}

const Record& Dataset::fetch(int position)
{
    // Returns a reference into cache_ that stays valid until the cache is cleared. Once the cache
    // holds kCacheLimit rows it is emptied whole, unless rows are pinned.
    const qint64 rowid = keys_[size_t(position)];
    auto it = cache_.find(rowid);
    if (it != cache_.end())
        return it->second;
    if (cache_.size() >= kCacheLimit && pinned_ == 0)
        cache_.clear();
    return cache_.emplace(rowid, readRow(rowid)).first->second;
}

void Dataset::setCurrent(int position)
{
    // An out-of-range position gives an empty record sized to all fields, so reads on an empty row
    // set get nulls. While editing, active_ stays on the edit buffer.
    if (position >= 0 && position < int(keys_.size())) {
        current_ = position;
        currentRecord_ = fetch(position);
    } else {
        current_ = -1;
        currentRecord_ = Record{};
        currentRecord_.values.resize(fields_.size());
    }
    if (!isEditing())
        active_ = &currentRecord_;
}

QVariant Dataset::lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    // Finds the first row, in index order and within this dataset's master link and filter, whose
    // key fields equal values, and returns resultField from it. Missing values are bound as null,
    // which never matches "=".
    if (!active())
        return {};
    const QStringList keys = splitFields(keyFields);
    const Field& result = fieldByName(resultField);
    std::vector<QVariant> binds;
    QString where = whereClause(binds);
    for (int i = 0; i < keys.size(); ++i) {
        where += QStringLiteral(" AND %1 = ?").arg(sqlite::quoteId(keys[i]));
        binds.push_back(toStore(i < values.size() ? values[i] : QVariant()));
    }
    // A calculated or look-up result needs the whole row, so the row is found first and then read
    // with readRow.
    if (result.kind() != FieldKind::Data) {
        // A derived result: find the row, then read the field from it.
        const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1").arg(qualifiedTable(), where, orderClause());
        sqlite3_stmt* st = session_.prepare(sql);
        for (size_t i = 0; i < binds.size(); ++i)
            sqlite::bind(session_.connection(), st, int(i) + 1, binds[i]);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        const qint64 rowid = found ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_reset(st);
        return found ? readRow(rowid).values[size_t(result.index())] : QVariant();
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                            .arg(sqlite::quoteId(result.name()), qualifiedTable(), where, orderClause());
    sqlite3_stmt* st = session_.prepare(sql);
    for (size_t i = 0; i < binds.size(); ++i)
        sqlite::bind(session_.connection(), st, int(i) + 1, binds[i]);
    QVariant v;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        v = fromStore(sqlite::column(st, 0), result.type());
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, tableName_);
    return v;
}

// --- navigation ----------------------------------------------------------------------------

int Dataset::recordCount()
{
    if (!active())
        return 0;
    // The row set is reloaded first if it was invalidated.
    ensureKeys();
    return int(keys_.size());
}

int Dataset::recNo()
{
    if (!active())
        return -1;
    ensureKeys();
    return current_;
}

void Dataset::moveTo(int position)
{
    // Posts a pending edit, then clamps the position into the row set: moveTo(99) on 5 rows goes
    // to position 4, and an empty set leaves no current row. beforeScroll runs before the move, so
    // an exception from it stops the move.
    checkBrowseMode();
    ensureKeys();
    if (beforeScroll)
        beforeScroll(*this);
    if (keys_.empty())
        setCurrent(-1);
    else
        setCurrent(std::clamp(position, 0, int(keys_.size()) - 1));
    if (afterScroll)
        afterScroll(*this);
    notifyRecord();
}

void Dataset::setRecNo(int position)
{
    if (!active())
        return;
    // Unlike first and last, a direct move sets bof at position 0 or when there is no row, and
    // sets eof only for an empty set.
    moveTo(position);
    bof_ = current_ <= 0;
    eof_ = keys_.empty();
}

void Dataset::first()
{
    if (!active())
        return;
    moveTo(0);
    bof_ = true;
    eof_ = keys_.empty();
}

void Dataset::last()
{
    if (!active())
        return;
    ensureKeys();
    // On an empty set this asks for position -1, which moveTo turns into no current row.
    moveTo(int(keys_.size()) - 1);
    eof_ = true;
    bof_ = keys_.empty();
}

void Dataset::next()
{
    if (!active())
        return;
    ensureKeys();
    checkBrowseMode();
    // At the last row next does not move and only sets eof, so a loop of next calls ends with eof
    // true.
    if (current_ + 1 < int(keys_.size())) {
        moveTo(current_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    if (!active())
        return;
    ensureKeys();
    checkBrowseMode();
    if (current_ > 0) {
        moveTo(current_ - 1);
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

bool Dataset::locate(const QString& fields, const QVariantList& values)
{
    // Searches the table with the same master link and filter, after converting each value to its
    // field's type; a null value matches with IS NULL. The row found must also be in keys_, which
    // ensureKeys has just refreshed, or the result is false.
    if (!active())
        return false;
    checkBrowseMode();
    ensureKeys();
    const QStringList names = splitFields(fields);
    std::vector<QVariant> binds;
    QString where = whereClause(binds);
    for (int i = 0; i < names.size(); ++i) {
        const Field& f = fieldByName(names[i]);
        const QVariant v = i < values.size() ? f.convert(values[i]) : QVariant();
        if (v.isNull()) {
            where += QStringLiteral(" AND %1 IS NULL").arg(sqlite::quoteId(f.name()));
        } else {
            where += QStringLiteral(" AND %1 = ?").arg(sqlite::quoteId(f.name()));
            binds.push_back(toStore(v));
        }
    }
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1").arg(qualifiedTable(), where, orderClause());
    sqlite3_stmt* st = session_.prepare(sql);
    for (size_t i = 0; i < binds.size(); ++i)
        sqlite::bind(session_.connection(), st, int(i) + 1, binds[i]);
    const int rc = sqlite3_step(st);
    const qint64 rowid = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, tableName_);
    if (rc != SQLITE_ROW)
        return false;
    const int pos = positionOf(rowid);
    if (pos < 0)
        return false;
    moveTo(pos);
    bof_ = eof_ = false;
    return true;
}

bool Dataset::findKey(const QVariantList& values)
{
    // Uses the leading index fields, one per value: two values with index fields "a;b;c" search on
    // a and b. With no index fields nothing is found.
    QStringList names = indexFields_.mid(0, int(values.size()));
    if (names.isEmpty())
        return false;
    return locate(names.join(QLatin1Char(';')), values);
}

void Dataset::reload(bool toFirst)
{
    // Clears the caches and reloads the keys, then goes to the first row or stays on the same
    // rowid. If that row is gone, the old position is kept, cut back to the new end: position 7
    // with 5 rows left becomes 4.
    cache_.clear();
    lookupCache_.clear();
    const qint64 rowid = currentRecord_.rowid;
    loadKeys();
    int pos = toFirst ? 0 : positionOf(rowid);
    if (pos < 0)
        pos = std::min(current_, int(keys_.size()) - 1);
    setCurrent(keys_.empty() ? -1 : std::max(pos, 0));
    bof_ = current_ <= 0;
    eof_ = keys_.empty();
    notifyData();
}

void Dataset::refresh()
{
    if (!active())
        return;
    checkBrowseMode();
    reload(false);
}

void Dataset::masterChanged()
{
    if (!active() || !master_)
        return;
    std::vector<QVariant> vals = masterValues();
    // Skips the reload while the link values are unchanged and the keys are still valid. A pending
    // edit on the old master row is discarded, not posted.
    if (vals == lastMasterValues_ && keysValid_)
        return;
    lastMasterValues_ = std::move(vals);
    if (isEditing())
        cancel();
    reload(true);
}

QVariant Dataset::valueAt(int position, int fieldIndex)
{
    // Reads one field of any row without moving the current row, fetching other rows through the
    // cache.
    ensureKeys();
    if (position < 0 || position >= int(keys_.size()) || fieldIndex < 0 || fieldIndex >= int(fields_.size()))
        return {};
    if (position == current_) {
        // The row being changed shows its pending values; a row being inserted is not at any
        // position yet, so the stored row there shows as stored.
        const Record& r = state_ == DatasetState::Edit ? editBuffer_ : currentRecord_;
        return size_t(fieldIndex) < r.values.size() ? r.values[size_t(fieldIndex)] : QVariant();
    }
    return fetch(position).values[size_t(fieldIndex)];
}

void Dataset::withRecordAt(int position, const std::function<void()>& fn)
{
    // Runs fn with a copy of the row at position as the active record. The current position copies
    // *active_, so while editing fn sees the edit buffer. pinned_ stops fetch from clearing the
    // cache meanwhile.
    ensureKeys();
    if (position < 0 || position >= int(keys_.size()))
        return;
    Record copy = position == current_ ? *active_ : fetch(position);
    Record* saved = active_;
    active_ = &copy;
    ++pinned_;
    try {
        fn();
    } catch (...) {
        active_ = saved;
        --pinned_;
        throw;
    }
    active_ = saved;
    --pinned_;
}

// --- editing -------------------------------------------------------------------------------

void Dataset::checkActive() const
{
    if (!active())
        throw EngineError(kDatasetError, QStringLiteral("No se puede realizar esta operación con el conjunto de datos %1 cerrado.").arg(name_));
}

void Dataset::insert()
{
    // Posts a pending edit, then starts a blank buffer whose detail link fields are copied from
    // the master, and enters Insert. onNewRecord runs before look-ups and calculated fields are
    // computed. If any of these throws, the insert is cancelled before the error goes on.
    checkActive();
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    editBuffer_ = Record{};
    editBuffer_.values.resize(fields_.size());
    if (master_) {
        const std::vector<QVariant> vals = masterValues();
        for (int i = 0; i < detailFields_.size() && i < int(vals.size()); ++i)
            editBuffer_.values[size_t(fieldByName(detailFields_[i]).index())] = vals[size_t(i)];
    }
    active_ = &editBuffer_;
    setState(DatasetState::Insert);
    try {
        if (onNewRecord)
            onNewRecord(*this);
        computeLookups(editBuffer_);
        computeCalc(editBuffer_);
    } catch (...) {
        cancel();
        throw;
    }
    notifyRecord();
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    ensureKeys();
    // Edit on an empty row set starts an insert instead.
    if (current_ < 0) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The buffer starts as a copy of the current row, so updateRow can find what changed.
    editBuffer_ = currentRecord_;
    active_ = &editBuffer_;
    setState(DatasetState::Edit);
}

void Dataset::cancel()
{
    // Only drops the buffer: nothing reaches the table before post.
    if (!isEditing())
        return;
    editBuffer_ = Record{};
    active_ = &currentRecord_;
    setState(DatasetState::Browse);
    notifyRecord();
}

void Dataset::checkBrowseMode()
{
    if (isEditing())
        post();
}

void Dataset::assign(Field& f, const QVariant& converted)
{
    // Inside onCalcFields only calculated fields may be written, straight into the record being
    // computed. Otherwise the dataset must be editing, and a stored-field change recomputes
    // dependent look-ups and, with autoCalc_, the calculated fields.
    if (state_ == DatasetState::CalcFields) {
        if (f.kind() != FieldKind::Calculated)
            throw EngineError(kDatasetError, QStringLiteral("%1: sólo se asignan campos calculados.").arg(name_));
        active_->values[size_t(f.index())] = converted;
        return;
    }
    if (!isEditing())
        throw EngineError(kDatasetError,
                          QStringLiteral("El conjunto de datos %1 no está en modo de edición ni de alta.").arg(name_));
    if (f.kind() == FieldKind::Lookup) {
        // Choosing a look-up value sets the key fields to the row that shows it.
        const QStringList keys = splitFields(f.keyFields);
        const QStringList lkeys = splitFields(f.lookupKeyFields);
        for (int i = 0; i < keys.size(); ++i) {
            QVariant kv;
            if (!converted.isNull() && f.lookupDataset && i < lkeys.size())
                kv = f.lookupDataset->lookup(f.lookupResultField, {converted}, lkeys[i]);
            fieldByName(keys[i]).setValue(kv);
        }
        editBuffer_.values[size_t(f.index())] = converted;
        computeLookups(editBuffer_, &f);
        if (autoCalc_)
            computeCalc(editBuffer_);
    } else {
        editBuffer_.values[size_t(f.index())] = converted;
        if (f.kind() == FieldKind::Data) {
            computeLookups(editBuffer_, &f);
            if (autoCalc_)
                computeCalc(editBuffer_);
        }
    }
    if (f.onChange)
        f.onChange(f);
    if (!disabled_)
        Q_EMIT fieldChanged(&f);
}

void Dataset::chooseLookupRow(Field& f, const QVariantList& keyValues)
{
    // Sets the key fields straight from known key values, with no reverse search by the shown
    // value.
    if (f.kind() != FieldKind::Lookup)
        throw EngineError(kDatasetError, QStringLiteral("%1: %2 no es un campo de búsqueda.").arg(name_, f.name()));
    if (!isEditing())
        throw EngineError(kDatasetError,
                          QStringLiteral("El conjunto de datos %1 no está en modo de edición ni de alta.").arg(name_));
    const QStringList keys = splitFields(f.keyFields);
    for (int i = 0; i < keys.size(); ++i)
        fieldByName(keys[i]).setValue(keyValues.value(i));
    if (f.onChange)
        f.onChange(f);
    if (!disabled_)
        Q_EMIT fieldChanged(&f);
}

void Dataset::checkRequired()
{
    // Checks stored fields only, in field order; auto-increment fields may stay empty.
    // focusControl is called on the first empty required field before the error is thrown.
    for (int i = 0; i < dataCount_; ++i) {
        Field& f = *fields_[size_t(i)];
        if (f.required() && f.type() != FieldType::AutoInc && f.isNull()) {
            f.focusControl();
            throw EngineError(kDatasetError, QStringLiteral("Field '%1' must have a value").arg(f.name()), f.name());
        }
    }
}

qint64 Dataset::insertRow()
{
    // The session checks the master tables first, reading link values from the buffer by field
    // name.
    session_.checkMasters(tableName_, [this](const QString& name) {
        const Field* f = findField(name);
        return f ? editBuffer_.values[size_t(f->index())] : QVariant();
    });
    QStringList cols, marks;
    std::vector<QVariant> binds;
    bool usual = true; // an auto-increment value given by hand changes the column list
    for (int i = 0; i < dataCount_; ++i) {
        const Field& f = *fields_[size_t(i)];
        // A null auto-increment field is left out of the statement. When every one is null, the
        // column list is the same for each insert and the text is cached in insertSql_; a value
        // given by hand builds a one-off statement.
        if (f.type() == FieldType::AutoInc) {
            if (editBuffer_.values[size_t(i)].isNull())
                continue;
            usual = false;
        }
        if (insertSql_.isEmpty() || !usual) {
            cols << sqlite::quoteId(f.name());
            marks << QStringLiteral("?");
        }
        binds.push_back(toStore(editBuffer_.values[size_t(i)]));
    }
    QString sql = usual ? insertSql_ : QString();
    if (sql.isEmpty()) {
        // With no column to give, as when only a null auto-increment column exists, DEFAULT VALUES
        // is used.
        sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qualifiedTable())
                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(qualifiedTable(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (usual)
            insertSql_ = sql;
    }
    sqlite3_stmt* st = session_.prepare(sql);
    for (size_t i = 0; i < binds.size(); ++i)
        sqlite::bind(session_.connection(), st, int(i) + 1, binds[i]);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, tableName_);
    return sqlite3_last_insert_rowid(session_.connection());
}

void Dataset::updateRow()
{
    QStringList sets;
    std::vector<QVariant> binds;
    for (int i = 0; i < dataCount_; ++i) {
        const Field& f = *fields_[size_t(i)];
        // Writes only the stored fields whose buffer value differs from the current row, comparing
        // null-ness too. With no difference, no statement runs.
        if (editBuffer_.values[size_t(i)] == currentRecord_.values[size_t(i)] &&
            editBuffer_.values[size_t(i)].isNull() == currentRecord_.values[size_t(i)].isNull())
            continue;
        sets << sqlite::quoteId(f.name()) + QStringLiteral(" = ?");
        binds.push_back(toStore(editBuffer_.values[size_t(i)]));
    }
    if (sets.isEmpty())
        return;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualifiedTable(), sets.join(QStringLiteral(", ")));
    sqlite3_stmt* st = session_.prepare(sql);
    size_t i = 0;
    for (; i < binds.size(); ++i)
        sqlite::bind(session_.connection(), st, int(i) + 1, binds[i]);
    sqlite3_bind_int64(st, int(i) + 1, editBuffer_.rowid);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE)
        sqlite::fail(session_.connection(), rc, tableName_);
}

void Dataset::touchTable()
{
    // Any tableChanged sent while touch runs is ignored by this dataset's own handler, because
    // post and del update keys_ themselves.
    selfChange_ = true;
    session_.touch(schema_);
    selfChange_ = false;
}

void Dataset::post()
{
    if (!isEditing())
        return;
    // A handler of aboutToPost may end the edit, so editing is checked again. Errors from the
    // checks, beforePost or the write go to onPostError, which may turn them into a silent Abort.
    const bool inserting = state_ == DatasetState::Insert;
    // Controls hand over text typed but not yet given to its field.
    if (!disabled_)
        Q_EMIT aboutToPost();
    if (!isEditing())
        return;
    qint64 rowid = editBuffer_.rowid;
    try {
        checkRequired();
        if (beforePost)
            beforePost(*this);
        if (inserting)
            rowid = insertRow();
        else
            updateRow();
    } catch (const EngineError& e) {
        if (onPostError && onPostError(*this, e) == ErrorAction::Abort)
            throw Abort();
        throw;
    }
    touchTable();
    cache_.erase(rowid);
    // The stored row is the edit buffer: its values were converted to the field types.
    Record fresh = std::move(editBuffer_);
    fresh.rowid = rowid;
    // An auto-increment field left null takes the rowid: a new row stored as rowid 42 shows 42
    // there.
    for (int i = 0; i < dataCount_; ++i)
        if (fields_[size_t(i)]->type() == FieldType::AutoInc && fresh.values[size_t(i)].isNull())
            fresh.values[size_t(i)] = QVariant(rowid);
    computeCalc(fresh);
    // With controls disabled the keys are not reloaded now: current_ is -1, and ensureKeys finds
    // the row again by rowid on enableControls.
    if (disabled_) {
        keysValid_ = false;
        currentRecord_ = std::move(fresh);
        current_ = -1;
    } else {
        loadKeys();
        current_ = positionOf(rowid);
        currentRecord_ = std::move(fresh);
        // A row outside the link or filter has no position, so it is not cached.
        if (current_ >= 0)
            cache_[rowid] = currentRecord_;
    }
    active_ = &currentRecord_;
    editBuffer_ = Record{};
    bof_ = eof_ = false;
    setState(DatasetState::Browse); // listeners see the stored row
    notifyData();
    if (afterPost)
        afterPost(*this);
}

void Dataset::del()
{
    checkActive();
    // During an insert, delete only drops the unsaved buffer.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    checkBrowseMode();
    ensureKeys();
    if (current_ < 0)
        throw EngineError(kDatasetError, QStringLiteral("No se puede borrar: %1 no tiene registros.").arg(name_));
    if (beforeDelete)
        beforeDelete(*this);
    const qint64 rowid = currentRecord_.rowid;
    try {
        sqlite3_stmt* st = session_.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedTable()));
        sqlite3_bind_int64(st, 1, rowid);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            sqlite::fail(session_.connection(), rc, tableName_);
    } catch (const EngineError& e) {
        if (onDeleteError && onDeleteError(*this, e) == ErrorAction::Abort)
            throw Abort();
        throw;
    }
    touchTable();
    cache_.erase(rowid);
    const int pos = current_;
    keys_.erase(keys_.begin() + pos);
    // The row after the deleted one becomes current, or the new last row: deleting position 4 of 5
    // leaves position 3 of 4.
    setCurrent(keys_.empty() ? -1 : std::min(pos, int(keys_.size()) - 1));
    bof_ = current_ <= 0;
    eof_ = keys_.empty();
    notifyData();
    if (afterDelete)
        afterDelete(*this);
}

// Calls nest: each disableControls needs its own enableControls, and while disabled_ is non-zero
// the change signals are held back.
void Dataset::disableControls() { ++disabled_; }

void Dataset::enableControls()
{
    if (disabled_ == 0)
        return;
    // On the last enable, keys deferred by post are reloaded and one state notice and one data
    // notice are sent.
    if (--disabled_ == 0 && active()) {
        ensureKeys();
        Q_EMIT stateChanged();
        notifyData();
    }
}

} // namespace engine
