#pragma once

#include "platform/engine/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace widgets {

// The rows of a dataset as a read-only table: one column per chosen field, the text of each
// cell written with the field's display format. Rows are read on demand through
// Dataset::valueAt, so a view only reads the rows it shows, and the current row of the dataset
// never moves because of the view. The model follows the dataset: a changed row set resets it,
// a changed current row (or a value typed into it) repaints that row.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell, for Qt::ItemDataRole.
    static constexpr int ValueRole = Qt::UserRole + 1;

    struct Column {
        QString field;
        QString title;               // empty: the field's display label
        int width = 0;               // pixels; 0: from the field's size
        Qt::Alignment alignment = {}; // empty: numbers to the right, the rest to the left
    };

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(engine::Dataset* dataset);
    engine::Dataset* dataset() const { return dataset_; }

    void setColumns(const QList<Column>& columns);
    void addColumn(const QString& field, const QString& title = {}, int width = 0, Qt::Alignment alignment = {});
    const QList<Column>& columns() const { return columns_; }
    // The field of a column, or nullptr when the dataset has no such field.
    engine::Field* fieldAt(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The value of `field` in `row` (any field of the dataset, shown or not).
    QVariant valueAt(int row, const QString& field) const;
    // The dataset's current row, -1 when none.
    int currentRow() const;

Q_SIGNALS:
    // The dataset's current row is now `row` (-1 when none).
    void currentRowChanged(int row);

private:
    void resetRows();
    void onRecordChanged();
    void onFieldChanged();
    void takeSnapshot();
    QVariant cellValue(int row, const engine::Field& f) const;

    QPointer<engine::Dataset> dataset_;
    QList<Column> columns_;
    std::vector<QMetaObject::Connection> connections_;
    int rows_ = 0;
    int current_ = -1;
    // The stored values of the current row, kept while the dataset is not inserting: during an
    // insertion the dataset answers for that position with the new row's values.
    std::vector<QVariant> snapshot_;
    int snapshotRow_ = -1;
};

} // namespace widgets
