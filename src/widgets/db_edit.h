#pragma once

#include "widgets/char_case.h"
#include "widgets/data_control.h"
#include "widgets/edit_mask.h"

#include <QLineEdit>

namespace engine {
class Dataset;
class DataSource;
class Field;
} // namespace engine

namespace widgets {

class FieldLink;

// A line edit bound to one field of a dataset.
//
// Without the focus it shows the field's display text ("1 234.50"), with the focus its edit
// text ("1234.50"). A typed character the field does not accept is dropped with a beep; the
// first change puts the dataset into editing. When the focus leaves (or on Enter) the text is
// given to the field: a refusal shows the field's value again and keeps the focus here.
// Escape drops what was typed. Text fields limit the length to the field's size; the field's
// edit mask ("!99/99/0000;1;_") becomes the input mask.
class DbEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    DbEdit(engine::Dataset* dataset, const QString& fieldName, QWidget* parent = nullptr);

    void bind(engine::Dataset* dataset, const QString& fieldName);
    void bind(const engine::DataSource& source, const QString& fieldName);
    engine::Dataset* dataset() const;
    QString fieldName() const;
    engine::Field* field() const;

    void setCharCase(CharCase charCase);
    CharCase charCase() const { return charCase_; }
    // A mask for this control instead of the field's edit mask; empty: the field's.
    void setEditMask(const QString& fieldMask);
    // Read-only by the screen's choice; the control is also read-only when the field is, or
    // when the dataset is closed.
    void setReadOnly(bool on);
    // At most `n` characters; 0: the field's size for text fields.
    void setMaxChars(int n);

    bool commitPending() override;
    bool hasPendingEdit() const override;
    // Drops what was typed and shows the field's value again.
    void reset();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void syncProperties();
    void onTextEdited(const QString& text);
    QString valueText() const;
    // Gives pending text to the field; `leaving` is how the focus is leaving (NoFocusReason
    // when it is not).
    bool commit(Qt::FocusReason leaving);

    FieldLink* link_;
    CharCase charCase_ = CharCase::Normal;
    QString ownMask_;
    QString appliedMask_;
    EditMask mask_;
    int appliedAlignment_ = -1;
    int appliedMaxLength_ = -1;
    bool readOnly_ = false;
    int maxChars_ = 0;
    bool committing_ = false;
};

} // namespace widgets
