#pragma once

#include "widgets/data_control.h"

#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace engine {
class Dataset;
class Field;
} // namespace engine

namespace widgets {

class DatasetModel;
class FieldLink;

// A pick-only drop-down whose entries are the rows of another dataset (the list), shown in one
// or more columns, e.g. code and description. Choosing a row sets the key field(s) of the bound
// dataset to that row's key at once; the box shows the list row whose key the bound row holds
// (empty when none). The list follows its dataset: rows added, deleted or filtered out show at
// once.
//
// Two bindings:
//  - to a look-up field of the dataset (bind(dataset, "Razon_Social")): the list, its key and
//    the text shown come from the field's definition; choosing sets the field's key fields;
//  - to a key field, with the list given (bind(dataset, "Cod_Alic", rates, "CODIGO", {...})).
class DbLookupCombo : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    void bind(engine::Dataset* dataset, const QString& lookupField);
    void bind(engine::Dataset* dataset, const QString& keyFields, engine::Dataset* listDataset,
              const QString& listKeyFields, const QStringList& listFields);

    engine::Dataset* dataset() const;
    engine::Dataset* listDataset() const;
    DatasetModel* listModel() const { return list_; }

    // The list's columns, left to right, and which of them the closed box shows.
    void setListFields(const QStringList& fields, int shownField = 0);
    // Rows visible when the list drops down.
    void setDropDownRows(int rows) { setMaxVisibleItems(rows); }
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

    // The list row shown (-1 when the bound key matches none).
    int listRow() const { return currentIndex(); }

    // The choice is given to the field as it is made: nothing is ever pending.
    bool commitPending() override { return true; }
    bool hasPendingEdit() const override { return false; }

    // Drops the list down only when the value may change.
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void configureList();
    void refresh();
    void listReset();
    void onActivated(int row);
    bool canChange() const;
    QString keyOfBoundRow() const;
    QString keyOfListRow(int row) const;
    int rowOfKey(const QString& key);

    FieldLink* link_;
    DatasetModel* list_;
    QStringList keyFields_;     // fields of the bound dataset set by a choice
    QStringList listKeyFields_; // their counterparts in the list
    QStringList listFields_;
    int shownField_ = 0;
    bool readOnly_ = false;
    bool refreshing_ = false;
    // Position of each key in the list, built when first needed after the list changed.
    QHash<QString, int> rows_;
    bool rowsValid_ = false;
};

} // namespace widgets
