/*
 * Keeps a pick-only combo box in step with a key held in a bound dataset, listing the rows of a
 * second dataset through a DatasetModel. A FieldLink signals each change of the bound dataset.
 * refresh then builds one text key from the bound row and finds the list row holding it through a
 * lazily built hash. Choosing a row runs the other way: onActivated reads that row's list key
 * values and writes them through the FieldLink. Each bind sets the keys and the list, then
 * configureList rebuilds the columns and invalidates the hash.
 */
#include "widgets/db_lookup_combo.h"

#include "platform/engine/dataset.h"
#include "platform/engine/field.h"
#include "widgets/dataset_model.h"
#include "widgets/field_link.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

namespace widgets {

namespace {

QStringList splitFields(const QString& s)
{
    QStringList out;
    for (const QString& p : s.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << p.trimmed();
    return out;
}

// Joins the parts of a key of several fields into one string, so a key such as {"01", 7} becomes
// "01", this separator, then "7", and is looked up as a single hash key.
const QChar kSeparator(0x1f);

QString keyText(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values) {
        if (!v.isValid() || v.isNull())
            return {}; // an incomplete key matches no row
        parts << v.toString();
    }
    return parts.join(kSeparator);
}

constexpr int kMaxColumnChars = 40;

} // namespace

DbLookupCombo::DbLookupCombo(QWidget* parent)
    : QComboBox(parent), link_(new FieldLink(this)), list_(new DatasetModel(this))
{
    setEditable(false);
    setModel(list_);
    setMaxVisibleItems(10);
    // The closed box never measures every row of a long list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(link_, &FieldLink::changed, this, &DbLookupCombo::refresh);
    connect(link_, &FieldLink::focusRequested, this, [this] {
        if (isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    // A reset of the list model can move every row, so the cached key positions are dropped before
    // the shown row is looked up again.
    connect(list_, &QAbstractItemModel::modelReset, this, &DbLookupCombo::listReset);
    // activated fires only for a user's choice and not for setCurrentIndex, so the index changes
    // that refresh makes never write back to the dataset.
    connect(this, qOverload<int>(&QComboBox::activated), this, &DbLookupCombo::onActivated);
}

void DbLookupCombo::bind(engine::Dataset* dataset, const QString& lookupField)
{
    const engine::Field* f = dataset ? dataset->findField(lookupField) : nullptr;
    if (f && f->kind() == engine::FieldKind::Lookup) {
        keyFields_ = splitFields(f->keyFields);
        listKeyFields_ = splitFields(f->lookupKeyFields);
        // Columns chosen earlier with setListFields are kept; only when there are none does the
        // look-up's result field become the single column.
        if (listFields_.isEmpty())
            listFields_ = QStringList{f->lookupResultField};
        list_->setDataset(f->lookupDataset);
    } else {
        keyFields_.clear();
        listKeyFields_.clear();
        list_->setDataset(nullptr);
    }
    link_->bind(dataset, lookupField);
    configureList();
}

void DbLookupCombo::bind(engine::Dataset* dataset, const QString& keyFields, engine::Dataset* listDataset,
                         const QString& listKeyFields, const QStringList& listFields)
{
    keyFields_ = splitFields(keyFields);
    listKeyFields_ = splitFields(listKeyFields);
    if (!listFields.isEmpty())
        listFields_ = listFields;
    else if (listFields_.isEmpty())
        listFields_ = listKeyFields_;
    list_->setDataset(listDataset);
    // The link watches only the first key field. value(0) gives an empty name when no keys were
    // given, and field() then finds nothing.
    link_->bind(dataset, keyFields_.value(0));
    configureList();
}

engine::Dataset* DbLookupCombo::dataset() const { return link_->dataset(); }

engine::Dataset* DbLookupCombo::listDataset() const { return list_->dataset(); }

void DbLookupCombo::setListFields(const QStringList& fields, int shownField)
{
    listFields_ = fields;
    // Keeps the shown column inside the list: with 3 fields a shownField of 5 becomes 2, and with
    // no fields it becomes 0.
    shownField_ = std::clamp(shownField, 0, std::max(int(fields.size()) - 1, 0));
    configureList();
}

void DbLookupCombo::configureList()
{
    QList<DatasetModel::Column> columns;
    for (const QString& f : listFields_)
        columns << DatasetModel::Column{f, {}, 0, {}};
    list_->setColumns(columns);
    setModelColumn(std::min(shownField_, std::max(int(columns.size()) - 1, 0)));

    // A single column keeps the combo's own list view. With more columns, a headerless table view
    // is installed once and reused on later calls.
    if (columns.size() > 1) {
        auto* table = qobject_cast<QTableView*>(view());
        if (!table) {
            table = new QTableView;
            table->setSelectionBehavior(QAbstractItemView::SelectRows);
            table->setSelectionMode(QAbstractItemView::SingleSelection);
            table->setShowGrid(false);
            table->setWordWrap(false);
            table->horizontalHeader()->hide();
            table->verticalHeader()->hide();
            table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
            setView(table);
        }
        int total = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const engine::Field* f = list_->fieldAt(i);
            // The width in characters is the field's display width, else a text field's size, else
            // the cap for memos, else 10. For example, a text field of size 60 is capped at 40,
            // giving 40 average character widths plus 12 pixels.
            int chars = 10;
            if (f && f->displayWidth > 0)
                chars = f->displayWidth;
            else if (f && f->type() == engine::FieldType::Text && f->size() > 0)
                chars = f->size();
            else if (f && f->type() == engine::FieldType::Memo)
                chars = kMaxColumnChars;
            const int width = std::min(chars, kMaxColumnChars) * fontMetrics().averageCharWidth() + 12;
            table->setColumnWidth(i, width);
            total += width;
        }
        table->horizontalHeader()->setStretchLastSection(true);
        table->setMinimumWidth(total + 24);
    }
    rowsValid_ = false;
    refresh();
}

void DbLookupCombo::setReadOnly(bool on)
{
    readOnly_ = on;
}

bool DbLookupCombo::canChange() const
{
    return !readOnly_ && link_->canModify() && !keyFields_.isEmpty() && list_->dataset();
}

QString DbLookupCombo::keyOfBoundRow() const
{
    engine::Dataset* ds = link_->dataset();
    if (!ds || !ds->active())
        return {};
    QVariantList values;
    for (const QString& k : keyFields_) {
        const engine::Field* f = ds->findField(k);
        if (!f)
            return {};
        values << f->value();
    }
    return values.isEmpty() ? QString() : keyText(values);
}

QString DbLookupCombo::keyOfListRow(int row) const
{
    QVariantList values;
    for (const QString& k : listKeyFields_)
        values << list_->valueAt(row, k);
    return values.isEmpty() ? QString() : keyText(values);
}

int DbLookupCombo::rowOfKey(const QString& key)
{
    if (key.isEmpty())
        return -1;
    // The hash is built by scanning the whole list once after each invalidation. With duplicate
    // keys the first row keeps the position, and rows whose key is incomplete are left out.
    if (!rowsValid_) {
        rows_.clear();
        const int n = list_->rowCount();
        for (int r = 0; r < n; ++r) {
            const QString k = keyOfListRow(r);
            if (!k.isEmpty() && !rows_.contains(k))
                rows_.insert(k, r);
        }
        rowsValid_ = true;
    }
    return rows_.value(key, -1);
}

void DbLookupCombo::listReset()
{
    rowsValid_ = false;
    rows_.clear();
    refresh();
}

void DbLookupCombo::refresh()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    const int row = rowOfKey(keyOfBoundRow());
    if (currentIndex() != row)
        setCurrentIndex(row);
    refreshing_ = false;
}

void DbLookupCombo::onActivated(int row)
{
    if (refreshing_)
        return;
    engine::Dataset* ds = link_->dataset();
    if (!canChange() || row < 0 || row >= list_->rowCount() || !ds) {
        refresh();
        return;
    }
    QVariantList values;
    for (const QString& k : listKeyFields_)
        values << list_->valueAt(row, k);
    link_->assign([&](engine::Field& bound) {
        if (bound.kind() == engine::FieldKind::Lookup) {
            bound.chooseLookupRow(values); // the look-up field's own change rule runs too
            return;
        }
        for (int i = 0; i < keyFields_.size(); ++i)
            ds->fieldByName(keyFields_.at(i)).setValue(values.value(i));
    });
    // Shows again what the fields now hold, so a refused or failed assignment puts the box back on
    // the old row.
    refresh();
}

void DbLookupCombo::showPopup()
{
    if (canChange())
        QComboBox::showPopup();
}

void DbLookupCombo::keyPressEvent(QKeyEvent* event)
{
    // Tab and Backtab still pass, so the focus can leave a locked box; every other key is ignored
    // and goes on to the parent.
    if (!canChange() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupCombo::wheelEvent(QWheelEvent* event)
{
    if (canChange())
        QComboBox::wheelEvent(event);
}

} // namespace widgets
