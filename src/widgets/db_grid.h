#pragma once

#include "widgets/dataset_model.h"

#include <QTableView>

namespace engine {
class Dataset;
class DataSource;
} // namespace engine

namespace widgets {

// A read-only grid over a dataset: whole rows, one selected at a time, resizable columns. The
// selected row is the dataset's current row both ways: a click moves the dataset, a move of the
// dataset selects its row. Rows are read only as they are shown.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    // What Enter does in the grid.
    enum class EnterKey {
        Dialog,   // nothing of its own: the dialog decides (Enter as Tab, default button)
        Signal,   // emits enterPressed()
        NextCell, // as Tab within the grid: next column, then the next row
    };

    explicit DbGrid(QWidget* parent = nullptr);

    void setDataset(engine::Dataset* dataset);
    void setDataSource(const engine::DataSource& source);
    engine::Dataset* dataset() const { return model_->dataset(); }
    DatasetModel* datasetModel() const { return model_; }

    // Columns, left to right. A width of 0 takes the field's size.
    void addColumn(const QString& field, const QString& title = {}, int width = 0, Qt::Alignment alignment = {});
    void setColumns(const QList<DatasetModel::Column>& columns);

    void setEnterKey(EnterKey mode);
    EnterKey enterKey() const { return enterKey_; }

    // Name of the widget property that tells Enter-as-Tab to leave Enter to the widget.
    static const char* const kOwnsEnterProperty;

Q_SIGNALS:
    void recordDoubleClicked();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyWidths();
    int defaultWidth(int column) const;
    void selectRow(int row);

    DatasetModel* model_;
    EnterKey enterKey_ = EnterKey::Dialog;
    bool following_ = false;
    size_t appliedWidths_ = 0;
};

} // namespace widgets
