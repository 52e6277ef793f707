/*
 * Shows a dataset in a read-only table view through a DatasetModel, one whole row selected at a
 * time. Selection and dataset move together: the model's currentRowChanged signal calls
 * selectRow(), and a row picked in the view calls setRecNo() in currentChanged(). The following_
 * flag marks selections made by selectRow() so currentChanged() does not send them back to the
 * dataset. Column widths come from the column list or from the field, and are applied again when
 * columns are inserted or set and when a reset changes the number of columns. Enter follows the
 * EnterKey mode.
 */
#include "widgets/db_grid.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/engine/dataset.h"
#include "platform/engine/field.h"

#include <QCoreApplication>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>

namespace widgets {

const char* const DbGrid::kOwnsEnterProperty = "ownsEnterKey";

namespace {
// Upper bound, in characters, for a width taken from the field; Memo fields get it in full.
constexpr int kMaxDefaultChars = 40;
}

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new DatasetModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; the grid only shows and selects rows.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab leaves the grid
    setAlternatingRowColors(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Rows keep one height: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels of padding above the font's line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    connect(model_, &DatasetModel::currentRowChanged, this, &DbGrid::selectRow);
    // After a reset the view has lost its current index, so the dataset's current row is selected
    // again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { selectRow(model_->currentRow()); });
    connect(model_, &QAbstractItemModel::columnsInserted, this, &DbGrid::applyWidths);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Widths are applied again only when the number of columns differs from the last
        // applyWidths() run, so a reset that keeps the columns leaves widths the user dragged
        // alone.
        if (horizontalHeader()->count() != int(appliedWidths_))
            applyWidths();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT recordDoubleClicked();
    });
}

void DbGrid::setDataset(engine::Dataset* dataset)
{
    model_->setDataset(dataset);
    applyWidths();
}

void DbGrid::setDataSource(const engine::DataSource& source) { setDataset(source.dataset()); }

void DbGrid::addColumn(const QString& field, const QString& title, int width, Qt::Alignment alignment)
{
    model_->addColumn(field, title, width, alignment);
}

void DbGrid::setColumns(const QList<DatasetModel::Column>& columns)
{
    model_->setColumns(columns);
    applyWidths();
}

void DbGrid::setEnterKey(EnterKey mode)
{
    enterKey_ = mode;
    // Any mode but Dialog marks the grid as owning Enter.
    setProperty(kOwnsEnterProperty, mode != EnterKey::Dialog);
    // NextCell sends a Tab to the grid itself, which only moves between cells while tab navigation
    // is on; the other modes keep Tab leaving the grid.
    setTabKeyNavigation(mode == EnterKey::NextCell);
}

int DbGrid::defaultWidth(int column) const
{
    const engine::Field* f = model_->fieldAt(column);
    int chars = 10;
    if (f) {
        if (f->displayWidth > 0)
            chars = f->displayWidth;
        else if (f->type() == engine::FieldType::Text && f->size() > 0)
            chars = f->size();
        else if (f->type() == engine::FieldType::Memo)
            chars = kMaxDefaultChars;
        else if (f->type() == engine::FieldType::Date)
            chars = 10;
        else
            chars = 12;
    }
    // A Text field of size 60 gives min(60, 40) = 40 characters; with an average character width
    // of 7 that is 280 pixels, and with a 50-pixel title the result is 280 + 12 = 292.
    chars = std::min(chars, kMaxDefaultChars);
    const int title = fontMetrics().horizontalAdvance(model_->headerData(column, Qt::Horizontal).toString());
    // The title is never cut: a Date column (10 characters, 70 pixels) under an 80-pixel title
    // gets 80 + 12 = 92.
    return std::max(chars * fontMetrics().averageCharWidth(), title) + 12;
}

void DbGrid::applyWidths()
{
    const QList<DatasetModel::Column>& cols = model_->columns();
    // Stops at whichever is shorter, the column list or the header, so columns the view does not
    // have yet are skipped; a width of 0 or less takes the default width.
    for (int i = 0; i < cols.size() && i < horizontalHeader()->count(); ++i)
        setColumnWidth(i, cols.at(i).width > 0 ? cols.at(i).width : defaultWidth(i));
    appliedWidths_ = size_t(cols.size());
}

void DbGrid::selectRow(int row)
{
    following_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        // The current column is kept and clamped into range: none (-1) becomes 0, and column 5
        // with only 3 columns becomes 2.
        const int column = std::max(currentIndex().column(), 0);
        const QModelIndex index = model_->index(row, std::min(column, std::max(model_->columnCount() - 1, 0)));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        // A row out of range, such as -1 for no current record, leaves nothing selected and no
        // current index.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
    following_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moves made by selectRow(), an invalid index and column moves within the same row leave the
    // dataset alone.
    if (following_ || !current.isValid() || (previous.isValid() && previous.row() == current.row()))
        return;
    engine::Dataset* ds = model_->dataset();
    if (!ds || !ds->active() || current.row() == model_->currentRow())
        return;
    try {
        // setRecNo can throw; the error is reported and the grid then follows whatever row the
        // dataset ended on.
        ds->setRecNo(current.row());
    } catch (const std::exception& e) {
        dialogs::reportError(e);
    }
    // The dataset may have refused to move (a pending row that could not be stored).
    if (model_->currentRow() != current.row())
        QMetaObject::invokeMethod(this, [this] { selectRow(model_->currentRow()); }, Qt::QueuedConnection);
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        switch (enterKey_) {
        case EnterKey::Signal:
            event->accept();
            Q_EMIT enterPressed();
            return;
        case EnterKey::NextCell: {
            event->accept();
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab is sent to the grid itself and handled by the base class as tab navigation.
            QCoreApplication::sendEvent(this, &tab);
            return;
        }
        case EnterKey::Dialog:
            // Ignored, so the key goes on to the parent, where the dialog handles it.
            event->ignore();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace widgets
