#pragma once

#include "platform/engine/dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace widgets {

// What a data-aware control shares: the dataset and field it is bound to, the dataset's
// notifications turned into "show the value again", and the assignment of a new value with the
// program's handling of refusals.
class FieldLink : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Accepted, // the field holds the new value
        Refused,  // a rule refused it silently (it already told the user); the old value stays
        Failed,   // an error, already shown with the general error report; the old value stays
    };

    explicit FieldLink(QObject* parent = nullptr);

    void bind(engine::Dataset* dataset, const QString& fieldName);
    void bind(const engine::DataSource& source, const QString& fieldName);

    engine::Dataset* dataset() const { return dataset_; }
    const QString& fieldName() const { return fieldName_; }
    // The bound field, or nullptr when there is none (no dataset, unknown name).
    engine::Field* field() const;

    bool active() const;
    bool editing() const;
    // The value may be changed through the control: an open dataset, a stored or look-up field
    // that is not read-only.
    bool canModify() const;

    // Puts the dataset into editing (starting a row when it has none). Errors are reported;
    // returns false when the dataset could not be put into editing.
    bool edit();

    // Puts the dataset into editing and runs `assign` on the field. A silent refusal
    // (engine::Abort) is not shown; any other error goes to the general error report. In every
    // case `changed` follows, so the control shows what the field holds.
    Outcome assign(const std::function<void(engine::Field&)>& assign);

Q_SIGNALS:
    // The value, the row, the state or the field itself may have changed: show it again.
    void changed();
    // The dataset asks for the input focus on this field's control.
    void focusRequested();

private:
    void onFieldChanged(engine::Field* f);

    QPointer<engine::Dataset> dataset_;
    QString fieldName_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace widgets
