/*
 * Binds a control to one named field of a dataset. It turns the dataset's signals into changed and
 * focusRequested. It also wraps putting the dataset into editing and assigning a value, with
 * errors either reported or swallowed as silent refusals.
 */
#include "widgets/field_link.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/engine/dataset.h"
#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"

namespace widgets {

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::bind(engine::Dataset* dataset, const QString& fieldName)
{
    // Rebinding drops the old connections first, so an earlier dataset no longer triggers changed.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    dataset_ = dataset;
    fieldName_ = fieldName;
    if (dataset) {
        auto emitChanged = [this] { Q_EMIT changed(); };
        connections_.push_back(connect(dataset, &engine::Dataset::activeChanged, this, emitChanged));
        connections_.push_back(connect(dataset, &engine::Dataset::stateChanged, this, emitChanged));
        connections_.push_back(connect(dataset, &engine::Dataset::recordChanged, this, emitChanged));
        connections_.push_back(connect(dataset, &engine::Dataset::fieldChanged, this, &FieldLink::onFieldChanged));
        connections_.push_back(connect(dataset, &engine::Dataset::focusFieldRequested, this, [this](engine::Field* f) {
            if (f && f == field())
                Q_EMIT focusRequested();
        }));
    }
    // Emitted even with no dataset, so the control clears at once.
    Q_EMIT changed();
}

void FieldLink::bind(const engine::DataSource& source, const QString& fieldName) { bind(source.dataset(), fieldName); }

engine::Field* FieldLink::field() const
{
    if (!dataset_ || fieldName_.isEmpty())
        return nullptr;
    return dataset_->findField(fieldName_);
}

bool FieldLink::active() const { return dataset_ && dataset_->active(); }

bool FieldLink::editing() const { return dataset_ && dataset_->isEditing(); }

bool FieldLink::canModify() const
{
    const engine::Field* f = field();
    return active() && f && !f->readOnly && f->kind() != engine::FieldKind::Calculated;
}

void FieldLink::onFieldChanged(engine::Field* f)
{
    const engine::Field* mine = field();
    if (!mine)
        return;
    // A derived field (look-up, calculated) may follow any other field.
    if (f == mine || mine->kind() != engine::FieldKind::Data)
        Q_EMIT changed();
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    // Already editing counts as success, and edit is not called again.
    if (dataset_->isEditing())
        return true;
    try {
        dataset_->edit();
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        return false;
    }
    // Success is read from the dataset's state after the call, not assumed from the absence of an
    // exception.
    return dataset_ && dataset_->isEditing();
}

FieldLink::Outcome FieldLink::assign(const std::function<void(engine::Field&)>& assign)
{
    if (!edit())
        return Outcome::Failed;
    engine::Field* f = field();
    if (!f)
        return Outcome::Failed;
    try {
        assign(*f);
    } catch (const engine::Abort&) {
        Q_EMIT changed();
        return Outcome::Refused;
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        Q_EMIT changed();
        return Outcome::Failed;
    }
    Q_EMIT changed();
    return Outcome::Accepted;
}

} // namespace widgets
