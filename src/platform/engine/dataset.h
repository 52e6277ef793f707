#pragma once

#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"
#include "platform/engine/table_def.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Session;

struct Record {
    qint64 rowid = 0;
    std::vector<QVariant> values;
};

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class ErrorAction { Fail, Abort };

// A table of the session presented as an ordered, optionally filtered set of rows with a
// current row. Only the row identities of the set are read when it opens; rows themselves
// are read on demand and kept in a bounded cache, so a set of any size opens at once.
class Dataset : public QObject {
    Q_OBJECT
public:
    Dataset(Session& session, QString name, QObject* parent = nullptr);
    ~Dataset() override;

    Session& session() const { return session_; }
    const QString& name() const { return name_; }

    // --- definition (before opening) -------------------------------------------------------
    void setTableName(const QString& fileName) { tableName_ = fileName; }
    const QString& tableName() const { return tableName_; }
    // The stored fields, in table order; fields not given are read from the file on open.
    void setFieldDefs(const std::vector<FieldDef>& defs);
    Field& addCalculatedField(const QString& name, FieldType type, int size = 0);
    Field& addLookupField(const QString& name, FieldType type, int size, const QString& keyFields,
                          Dataset* lookupDataset, const QString& lookupKeyFields, const QString& resultField);
    // Order by these fields ("Anio;Anticipo;Rectificativa").
    void setIndexFieldNames(const QString& fields);
    const QStringList& indexFields() const { return indexFields_; }
    // Show only the rows whose `detailFields` equal the master's current `masterFields`.
    void setMasterSource(Dataset* master, const QString& masterFields, const QString& detailFields);
    Dataset* master() const { return master_; }
    // Calculated fields are recomputed on each field change when on; otherwise when rows are read.
    void setAutoCalcFields(bool on) { autoCalc_ = on; }

    // Filter given as an expression over the fields (SQL syntax), used while `filtered`.
    void setFilter(const QString& expression);
    const QString& filter() const { return filter_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // --- state -------------------------------------------------------------------------------
    void open();
    void close();
    void setActive(bool on) { on ? open() : close(); }
    bool active() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }

    // --- fields ------------------------------------------------------------------------------
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const;

    // --- navigation --------------------------------------------------------------------------
    int recordCount();
    bool isEmpty() { return recordCount() == 0; }
    int recNo(); // 0-based position of the current row, -1 when none
    void setRecNo(int position);
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool locate(const QString& fields, const QVariantList& values);
    bool findKey(const QVariantList& values); // by the index fields
    void refresh();
    // Value of a field in the row at `position`, without moving the current row.
    QVariant valueAt(int position, int fieldIndex);
    // Runs `fn` with the row at `position` as the active record, without moving.
    void withRecordAt(int position, const std::function<void()>& fn);
    // Value of `resultField` in the row whose `keyFields` equal `values`, under the filter.
    QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

    // --- editing -----------------------------------------------------------------------------
    void insert();
    void append() { insert(); }
    void edit();
    void post();
    void cancel();
    void del();
    // Posts pending changes, as leaving the row does.
    void checkBrowseMode();

    // Bulk work: no notifications, and the row set is rebuilt once at the end.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // --- events ------------------------------------------------------------------------------
    std::function<void(Dataset&)> beforeInsert, onNewRecord, beforeEdit, beforePost, afterPost,
        beforeDelete, afterDelete, beforeScroll, afterScroll, onCalcFields, afterOpen, beforeClose;
    std::function<ErrorAction(Dataset&, const EngineError&)> onPostError, onDeleteError;

    // --- internals for fields ----------------------------------------------------------------
    const Record* activeRecord() const { return active_; }
    void assign(Field& f, const QVariant& converted);
    void chooseLookupRow(Field& lookupField, const QVariantList& keyValues);
    void requestFocus(Field& f) { Q_EMIT focusFieldRequested(&f); }

Q_SIGNALS:
    void activeChanged();
    void stateChanged();
    void aboutToPost();       // controls hand over pending text before the row is stored
    void recordChanged();     // the current row moved or its values were reloaded
    void dataChanged();       // the row set changed (open, refresh, filter, post, delete)
    void fieldChanged(engine::Field* field);
    void focusFieldRequested(engine::Field* field);

private:
    void ensureFields();
    void loadKeys();
    void ensureKeys();
    const Record& fetch(int position);
    Record readRow(qint64 rowid);
    void computeLookups(Record& r, const Field* changed = nullptr);
    const std::vector<int>& keyIndexes(const Field& f);
    void computeCalc(Record& r);
    void setCurrent(int position);
    void moveTo(int position);
    void reload(bool toFirst);
    QString whereClause(std::vector<QVariant>& binds) const;
    QString orderClause() const;
    QString qualifiedTable() const;
    void checkActive() const;
    void touchTable();
    void masterChanged();
    std::vector<QVariant> masterValues() const;
    void notifyData();
    void notifyRecord();
    void setState(DatasetState s);
    qint64 insertRow();
    void updateRow();
    void checkRequired();
    int positionOf(qint64 rowid);

    Session& session_;
    QString name_;
    QString tableName_;
    QString schema_;
    QString readSql_, insertSql_;
    std::vector<FieldDef> defs_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> byName_;
    QHash<QString, int> exactName_;
    std::unordered_map<int, std::vector<int>> keyIndexes_;
    int dataCount_ = 0; // fields [0, dataCount_) are stored columns
    QStringList indexFields_;
    Dataset* master_ = nullptr;
    QStringList masterFields_, detailFields_;
    std::vector<QVariant> lastMasterValues_;
    bool autoCalc_ = true;
    QString filter_;
    bool filtered_ = false;

    DatasetState state_ = DatasetState::Inactive;
    std::vector<qint64> keys_;
    bool keysValid_ = false;
    int current_ = -1;
    bool bof_ = true, eof_ = true;
    std::unordered_map<qint64, Record> cache_;
    Record currentRecord_;
    Record editBuffer_;
    Record* active_ = nullptr;
    int pinned_ = 0;
    bool selfChange_ = false;
    QList<Dataset*> lookupSources_;
    int disabled_ = 0;
    quint64 lookupVersion_ = 0;
    QHash<int, QHash<QString, QVariant>> lookupCache_; // per look-up field, by key values
    std::vector<QMetaObject::Connection> lookupConnections_;
};

// A named binding of a dataset, for controls.
class DataSource {
public:
    DataSource(QString name, Dataset* ds) : name_(std::move(name)), ds_(ds) {}
    const QString& name() const { return name_; }
    Dataset* dataset() const { return ds_; }

private:
    QString name_;
    Dataset* ds_;
};

} // namespace engine
