#pragma once

#include "platform/engine/table_def.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace engine {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// A field object of a dataset: its definition, its display properties and rules, and access
// to its value in the dataset's active record.
class Field {
public:
    Field(Dataset& ds, int index, const FieldDef& def, FieldKind kind);

    Dataset& dataset() const { return ds_; }
    int index() const { return index_; }
    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    FieldKind kind() const { return kind_; }
    bool isNumeric() const;

    bool required() const { return def_.required; }
    void setRequired(bool r) { def_.required = r; }

    // Properties the screens and reports read.
    QString displayLabel;   // empty: the field name is shown
    QString displayFormat;  // e.g. "#,##0.00", "0#", "mmmm"
    QString editFormat;     // e.g. "###0.00"
    QString editMask;       // e.g. "!99/99/0000;1;_"
    int displayWidth = 0;
    bool readOnly = false;
    bool visible = true;
    QString label() const { return displayLabel.isEmpty() ? def_.name : displayLabel; }

    // Characters a control accepts for the field; empty = every character.
    void setValidChars(const QString& chars, bool exclude = false);
    bool acceptsChar(QChar c) const;
    bool hasCharFilter() const { return !validChars_.isEmpty(); }

    // Look-up definition: this field shows `resultField` of the row of `lookupDataset` whose
    // `lookupKeyFields` equal this dataset's `keyFields`.
    Dataset* lookupDataset = nullptr;
    QString lookupKeyFields;
    QString lookupResultField;
    QString keyFields;

    // Runs with the new value before it is accepted; throwing refuses it and keeps the old one.
    std::function<void(Field&, const QVariant&)> onValidate;
    // Runs after a new value was accepted.
    std::function<void(Field&)> onChange;

    // Value in the active record.
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDate asDate() const;

    // Converts, checks and assigns; the dataset must be editing (or computing calculated fields).
    void setValue(const QVariant& v);
    void setAsString(const QString& text);
    void clear() { setValue(QVariant()); }
    // For a look-up field: chooses the row of the look-up dataset whose key is `keyValues` (as a
    // drop-down of that dataset does): the key fields take those values, then this field's
    // change rule runs as for any assignment.
    void chooseLookupRow(const QVariantList& keyValues);

    // Converts a value to the field's type (texts trimmed to size, empty text = null); throws
    // EngineError when it cannot be converted.
    QVariant convert(const QVariant& v) const;

    // Asks the screens to put the input focus on this field's control.
    void focusControl();

private:
    Dataset& ds_;
    int index_;
    FieldDef def_;
    FieldKind kind_;
    QString validChars_;
    bool excludeChars_ = false;
};

} // namespace engine
