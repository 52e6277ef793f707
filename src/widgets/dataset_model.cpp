/*
 * Presents a dataset as a read-only table model. The model caches only the row count and the
 * current row, and refreshes both on resets. Cell values are read from the dataset when a view
 * asks for them. During an insertion, the row being replaced is served from a copy taken
 * beforehand. The dataset's signals drive the model: dataChanged and activeChanged reset it,
 * recordChanged moves or repaints the current row, and field or state changes repaint that row.
 */
#include "widgets/dataset_model.h"

#include "platform/engine/dataset.h"
#include "platform/engine/field.h"
#include "widgets/field_text.h"

namespace widgets {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(engine::Dataset* dataset)
{
    // The signals of the previous dataset are cut first, so that it can no longer reset this
    // model.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    beginResetModel();
    dataset_ = dataset;
    rows_ = 0;
    current_ = -1;
    snapshot_.clear();
    snapshotRow_ = -1;
    if (dataset) {
        connections_.push_back(connect(dataset, &engine::Dataset::dataChanged, this, &DatasetModel::resetRows));
        connections_.push_back(connect(dataset, &engine::Dataset::activeChanged, this, &DatasetModel::resetRows));
        connections_.push_back(connect(dataset, &engine::Dataset::recordChanged, this, &DatasetModel::onRecordChanged));
        // A change of state repaints the current row; its values are read when the view paints,
        // not while the dataset is still changing state.
        connections_.push_back(connect(dataset, &engine::Dataset::stateChanged, this, &DatasetModel::onFieldChanged));
        connections_.push_back(connect(dataset, &engine::Dataset::fieldChanged, this, &DatasetModel::onFieldChanged));
        // An inactive dataset, or one with controls disabled, shows no rows and no current row
        // until a later dataChanged or activeChanged reads it again.
        if (dataset->active() && !dataset->controlsDisabled()) {
            rows_ = dataset->recordCount();
            current_ = dataset->recNo();
            takeSnapshot();
        }
    }
    endResetModel();
    // Emitted even when the row number is unchanged, because it now refers to a different dataset.
    Q_EMIT currentRowChanged(current_);
}

void DatasetModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void DatasetModel::addColumn(const QString& field, const QString& title, int width, Qt::Alignment alignment)
{
    // first and last are both the current size, so exactly one column is added at the end.
    beginInsertColumns({}, int(columns_.size()), int(columns_.size()));
    columns_.append(Column{field, title, width, alignment});
    endInsertColumns();
}

engine::Field* DatasetModel::fieldAt(int column) const
{
    if (!dataset_ || column < 0 || column >= columns_.size())
        return nullptr;
    return dataset_->findField(columns_.at(column).field);
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

int DatasetModel::currentRow() const { return current_; }

QVariant DatasetModel::cellValue(int row, const engine::Field& f) const
{
    if (!dataset_ || !dataset_->active() || row < 0 || row >= rows_)
        return {};
    // While inserting, the snapshot row answers with the values saved before the insertion. A
    // field index beyond the snapshot gives an empty value.
    if (row == snapshotRow_ && dataset_->state() == engine::DatasetState::Insert)
        return size_t(f.index()) < snapshot_.size() ? snapshot_[size_t(f.index())] : QVariant();
    // rows_ changes only on resets and can lag behind the dataset; rows past the dataset's own
    // count read as empty.
    if (row >= dataset_->recordCount())
        return {};
    return dataset_->valueAt(row, f.index());
}

QVariant DatasetModel::valueAt(int row, const QString& field) const
{
    const engine::Field* f = dataset_ ? dataset_->findField(field) : nullptr;
    return f ? cellValue(row, *f) : QVariant();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const engine::Field* f = fieldAt(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(*f, cellValue(index.row(), *f));
    case Qt::EditRole:
        return editText(*f, cellValue(index.row(), *f));
    case ValueRole:
        return cellValue(index.row(), *f);
    case Qt::TextAlignmentRole: {
        const Qt::Alignment a = columns_.at(index.column()).alignment;
        // An explicit column alignment wins. Otherwise a numeric field such as an amount aligns
        // right and the rest align left, both centred vertically.
        if (a)
            return int(a);
        return int((f->isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const Column& c = columns_.at(section);
        if (!c.title.isEmpty())
            return c.title;
        // With no title, the header shows the field's label, or the raw field name when the
        // dataset has no such field.
        const engine::Field* f = fieldAt(section);
        return f ? f->label() : c.field;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is never set, so views cannot start editing a cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void DatasetModel::takeSnapshot()
{
    // Skipped while inserting, so the values saved before the insertion stay in place. With no
    // current row, snapshotRow_ becomes -1 and the snapshot stays empty.
    if (!dataset_ || !dataset_->active() || dataset_->state() == engine::DatasetState::Insert)
        return;
    snapshotRow_ = current_;
    snapshot_.clear();
    if (current_ < 0)
        return;
    const size_t n = dataset_->fields().size();
    snapshot_.reserve(n);
    // Every field of the dataset is copied, not only the shown columns, in field-index order to
    // match cellValue's lookup.
    for (size_t i = 0; i < n; ++i)
        snapshot_.push_back(dataset_->valueAt(current_, int(i)));
}

void DatasetModel::resetRows()
{
    beginResetModel();
    const bool readable = dataset_ && dataset_->active() && !dataset_->controlsDisabled();
    rows_ = readable ? dataset_->recordCount() : 0;
    current_ = readable ? dataset_->recNo() : -1;
    snapshotRow_ = -1;
    snapshot_.clear();
    if (readable)
        takeSnapshot();
    endResetModel();
    Q_EMIT currentRowChanged(current_);
}

void DatasetModel::onRecordChanged()
{
    if (!dataset_ || !dataset_->active() || dataset_->controlsDisabled())
        return;
    // A different record count means rows were added or removed, which needs a full reset rather
    // than repainting single rows.
    if (dataset_->recordCount() != rows_) {
        resetRows();
        return;
    }
    const int previous = current_;
    current_ = dataset_->recNo();
    takeSnapshot();
    const int last = int(columns_.size()) - 1;
    if (last >= 0) {
        // Moving from row 3 to row 5 repaints both rows. Staying on row 3 repaints only that row.
        // With no columns, nothing is repainted.
        if (previous >= 0 && previous < rows_ && previous != current_)
            Q_EMIT dataChanged(index(previous, 0), index(previous, last));
        if (current_ >= 0 && current_ < rows_)
            Q_EMIT dataChanged(index(current_, 0), index(current_, last));
    }
    if (previous != current_)
        Q_EMIT currentRowChanged(current_);
}

void DatasetModel::onFieldChanged()
{
    // Only the current row is repainted; its values are read again when the view paints.
    if (!dataset_ || current_ < 0 || current_ >= rows_ || columns_.isEmpty())
        return;
    Q_EMIT dataChanged(index(current_, 0), index(current_, int(columns_.size()) - 1));
}

} // namespace widgets
