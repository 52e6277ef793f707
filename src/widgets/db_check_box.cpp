/*
 * Binds a check box to a dataset field through a FieldLink. The link's changed signal makes the
 * box reread the field, and a click writes one of two configured strings back through the link.
 * The field's string is compared with those two without regard to case. Any other value, including
 * an empty one or an inactive link, shows the partially checked null state.
 */
#include "widgets/db_check_box.h"

#include "platform/engine/dataset.h"
#include "platform/engine/field.h"
#include "widgets/field_link.h"

namespace widgets {

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::changed, this, &DbCheckBox::refresh);
    // Focus is taken only when the box can hold it, that is, when it is enabled and visible.
    connect(link_, &FieldLink::focusRequested, this, [this] {
        if (isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    refresh();
}

DbCheckBox::DbCheckBox(const QString& text, engine::Dataset* dataset, const QString& fieldName, QWidget* parent)
    : DbCheckBox(parent)
{
    setText(text);
    bind(dataset, fieldName);
}

void DbCheckBox::bind(engine::Dataset* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }

void DbCheckBox::bind(const engine::DataSource& source, const QString& fieldName) { link_->bind(source, fieldName); }

engine::Dataset* DbCheckBox::dataset() const { return link_->dataset(); }

engine::Field* DbCheckBox::field() const { return link_->field(); }

void DbCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    checked_ = checked;
    unchecked_ = unchecked;
    refresh();
}

void DbCheckBox::setReadOnly(bool on) { readOnly_ = on; }

bool DbCheckBox::canChange() const { return !readOnly_ && link_->canModify(); }

void DbCheckBox::refresh()
{
    refreshing_ = true;
    const engine::Field* f = field();
    const QString value = f && link_->active() ? f->asString() : QString();
    Qt::CheckState state = Qt::PartiallyChecked;
    if (!value.isEmpty() && value.compare(checked_, Qt::CaseInsensitive) == 0)
        state = Qt::Checked;
    else if (!value.isEmpty() && value.compare(unchecked_, Qt::CaseInsensitive) == 0)
        state = Qt::Unchecked;
    null_ = state == Qt::PartiallyChecked;
    // Tristate is on only while the value is null, so a user click never returns the box to the
    // partial state.
    setTristate(null_);
    setCheckState(state);
    refreshing_ = false;
}

// When the box cannot change, it reports no hit, so clicks on it are ignored entirely.
bool DbCheckBox::hitButton(const QPoint& pos) const { return canChange() && QCheckBox::hitButton(pos); }

void DbCheckBox::nextCheckState()
{
    if (!canChange())
        return;
    // From Unchecked or PartiallyChecked, a click writes the checked string; from Checked, it
    // writes the unchecked string.
    const bool tick = checkState() != Qt::Checked;
    const QString value = tick ? checked_ : unchecked_;
    link_->assign([&value](engine::Field& f) { f.setAsString(value); });
    // The field decides what is shown (a refusal leaves the previous state).
    refresh();
}

} // namespace widgets
