#pragma once

#include "widgets/char_case.h"
#include "widgets/data_control.h"

#include <QComboBox>

namespace engine {
class Dataset;
class DataSource;
class Field;
} // namespace engine

namespace widgets {

class FieldLink;

// A drop-down with a fixed list of texts, bound to a text field (provinces, localities, years).
// Editable by default: the value is whatever text the box holds, typed or picked. The text is
// given to the field when the focus leaves, on Enter, or when an entry is picked from the
// list; a refusal shows the field's value again and keeps the focus. Typed characters follow
// the field's accepted characters and the letter case of the control; a text the list does
// not hold is shown as it is.
class DbComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);
    DbComboBox(engine::Dataset* dataset, const QString& fieldName, QWidget* parent = nullptr);

    void bind(engine::Dataset* dataset, const QString& fieldName);
    void bind(const engine::DataSource& source, const QString& fieldName);
    engine::Dataset* dataset() const;
    QString fieldName() const;
    engine::Field* field() const;

    // Replaces the list (kept in the order given).
    void setItems(const QStringList& items);
    // Pick-only (false) or typed text allowed (true, the default).
    void setEditable(bool editable);
    void setCharCase(CharCase charCase);
    CharCase charCase() const { return charCase_; }
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

    bool commitPending() override;
    bool hasPendingEdit() const override { return pending_; }
    void reset();

    // Drops the list down only when the value may change.
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void refresh();
    void syncProperties();
    void onTextEdited(const QString& text);
    void onActivated(int index);
    // Gives pending text to the field; `leaving` is how the focus is leaving (NoFocusReason
    // when it is not).
    bool commit(Qt::FocusReason leaving);
    bool canChange() const;

    FieldLink* link_;
    CharCase charCase_ = CharCase::Normal;
    bool readOnly_ = false;
    bool pending_ = false;
    bool refreshing_ = false;
    bool committing_ = false;
};

} // namespace widgets
