/*
 * Binds a drop-down list of texts to one dataset field through a FieldLink. The link's changed
 * signal runs refresh(), which puts the field's display text into the box. Typing or picking an
 * entry first puts the dataset into editing through the link, then marks the text as pending.
 * commit() gives pending text to the field on Enter, when the focus leaves, from commitPending(),
 * or right after a pick. The refreshing_ and committing_ flags stop the slots, refresh() and
 * commit() from acting again while the code itself is changing the box.
 */
#include "widgets/db_combo_box.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/engine/dataset.h"
#include "platform/engine/field.h"
#include "widgets/click_guard.h"
#include "widgets/field_link.h"
#include "widgets/field_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

namespace {
// Tells typed text from keys that carry none or only control codes: an arrow key gives "", Enter
// gives "\r" (0x0d) and both yield false, while "a" yields true.
bool printable(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}
} // namespace

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent), link_(new FieldLink(this))
{
    // Calls this class's setEditable, so the line edit gets NoInsert and the textEdited connection
    // before any binding exists; refresh() then shows an empty box.
    setEditable(true);
    setMaxVisibleItems(10);
    connect(link_, &FieldLink::changed, this, &DbComboBox::refresh);
    connect(link_, &FieldLink::focusRequested, this, [this] {
        if (isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    connect(this, qOverload<int>(&QComboBox::activated), this, &DbComboBox::onActivated);
    refresh();
}

DbComboBox::DbComboBox(engine::Dataset* dataset, const QString& fieldName, QWidget* parent) : DbComboBox(parent)
{
    bind(dataset, fieldName);
}

void DbComboBox::bind(engine::Dataset* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }

void DbComboBox::bind(const engine::DataSource& source, const QString& fieldName) { link_->bind(source, fieldName); }

engine::Dataset* DbComboBox::dataset() const { return link_->dataset(); }

QString DbComboBox::fieldName() const { return link_->fieldName(); }

engine::Field* DbComboBox::field() const { return link_->field(); }

void DbComboBox::setItems(const QStringList& items)
{
    // Keeps refresh() from running while the list is rebuilt; it runs once afterwards so the
    // field's value is matched against the new entries.
    refreshing_ = true;
    clear();
    addItems(items);
    refreshing_ = false;
    refresh();
}

void DbComboBox::setEditable(bool editable)
{
    QComboBox::setEditable(editable);
    if (editable) {
        // NoInsert keeps typed text out of the list; the text only goes to the field.
        setInsertPolicy(QComboBox::NoInsert);
        // UniqueConnection lets setEditable(true) be called more than once without connecting the
        // slot twice.
        connect(lineEdit(), &QLineEdit::textEdited, this, &DbComboBox::onTextEdited, Qt::UniqueConnection);
    }
    refresh();
}

void DbComboBox::setCharCase(CharCase charCase) { charCase_ = charCase; }

void DbComboBox::setReadOnly(bool on)
{
    readOnly_ = on;
    syncProperties();
}

bool DbComboBox::canChange() const { return !readOnly_ && link_->canModify(); }

void DbComboBox::syncProperties()
{
    if (QLineEdit* le = lineEdit()) {
        const engine::Field* f = field();
        // A Text field of size 20 limits typing to 20 characters; any other field, or no field,
        // gets 32767, QLineEdit's own maximum.
        le->setMaxLength(f && f->type() == engine::FieldType::Text && f->size() > 0 ? f->size() : 32767);
        le->setReadOnly(!canChange());
    }
}

void DbComboBox::refresh()
{
    // Guards against a nested refresh while the box is being rewritten here.
    if (refreshing_)
        return;
    refreshing_ = true;
    syncProperties();
    const engine::Field* f = field();
    // A missing field or an inactive link shows as empty text.
    const QString value = f && link_->active() ? displayText(*f) : QString();
    const int index = findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With no exact, case-sensitive match the index is -1, so no entry is selected; in an editable
    // box the edit text set below still shows a value the list does not hold.
    setCurrentIndex(value.isEmpty() && index < 0 ? -1 : index);
    if (isEditable() && currentText() != value)
        setEditText(value);
    // Whatever the user typed is dropped: the box now shows the field's value.
    pending_ = false;
    refreshing_ = false;
}

void DbComboBox::reset() { refresh(); }

bool DbComboBox::commitPending() { return commit(Qt::OtherFocusReason); }

bool DbComboBox::commit(Qt::FocusReason leaving)
{
    // Nothing typed or picked, or a commit already running (a nested call while assign() runs),
    // counts as success so callers go on.
    if (!pending_ || committing_)
        return true;
    if (!canChange()) {
        // The value may not change any more, so the pending text is thrown away rather than
        // stored.
        refresh();
        return true;
    }
    committing_ = true;
    QString text = currentText();
    if (const engine::Field* f = field(); f && f->isNumeric())
        text = numberFromText(text);
    const FieldLink::Outcome outcome = link_->assign([&text](engine::Field& f) { f.setAsString(text); });
    committing_ = false;
    // pending_ is cleared whether or not the field took the text.
    pending_ = false;
    if (outcome == FieldLink::Outcome::Accepted)
        return true;
    if (leaving != Qt::NoFocusReason) {
        // The focus stays here; a click that took it away does not act.
        if (leaving == Qt::MouseFocusReason)
            ClickGuard::swallowPendingClick(this);
        setFocus(Qt::OtherFocusReason);
    }
    if (lineEdit())
        lineEdit()->selectAll();
    return false;
}

void DbComboBox::onTextEdited(const QString& text)
{
    if (refreshing_)
        return;
    if (charCase_ != CharCase::Normal) {
        const QString converted = applyCharCase(text, charCase_);
        if (converted != text) {
            const int pos = lineEdit()->cursorPosition();
            lineEdit()->setText(converted);
            lineEdit()->setCursorPosition(pos);
        }
    }
    if (!link_->editing() && canChange()) {
        const QString typed = lineEdit()->text();
        const int pos = lineEdit()->cursorPosition();
        // The typed text and cursor are saved first and put back afterwards, so a refresh run
        // while the dataset goes into editing does not leave the field's old value in the box; if
        // edit() fails, the field's value is shown instead.
        if (!link_->edit()) {
            refresh();
            return;
        }
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(pos);
    }
    pending_ = true;
}

void DbComboBox::onActivated(int index)
{
    if (refreshing_ || !canChange())
        return;
    // The chosen text is taken before edit() and set again under refreshing_, for the same reason
    // as in onTextEdited; the pick is then stored at once rather than waiting for the focus to
    // leave.
    const QString chosen = itemText(index);
    if (!link_->editing() && !link_->edit()) {
        refresh();
        return;
    }
    refreshing_ = true;
    setCurrentIndex(index);
    if (isEditable())
        setEditText(chosen);
    refreshing_ = false;
    pending_ = true;
    commit(Qt::NoFocusReason);
}

void DbComboBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!commit(Qt::NoFocusReason)) {
            event->accept();
            return;
        }
        // A stored value leaves Enter unhandled so it reaches the parent; a refused value keeps
        // the key here.
        event->ignore(); // the dialog decides what Enter does
        return;
    }
    if (event->key() == Qt::Key_Escape && pending_) {
        reset();
        event->accept();
        return;
    }
    if (!canChange()) {
        // Moving through the list or typing would change the value.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape)
            QComboBox::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    const QString typed = event->text();
    // Ctrl and Alt combinations are shortcuts, not text.
    const bool isCharacter = printable(typed) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (isEditable()) {
        if (isCharacter) {
            if (const engine::Field* f = field()) {
                for (QChar c : typed) {
                    // Each character of the typed text is checked; one the field refuses drops the
                    // whole key press with a beep.
                    if (!f->acceptsChar(c)) {
                        dialogs::service().beep();
                        event->accept();
                        return;
                    }
                }
            }
        }
        const bool changes = isCharacter || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                             event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
        // A key that would change the text is swallowed when the dataset cannot go into editing.
        if (changes && !link_->editing() && !link_->edit()) {
            event->accept();
            return;
        }
        if (isCharacter && charCase_ != CharCase::Normal) {
            // The base class inserts the event's text, so a copy carrying the converted letters is
            // sent and its accepted state passed back.
            QKeyEvent converted(event->type(), event->key(), event->modifiers(), applyCharCase(typed, charCase_),
                                event->isAutoRepeat(), ushort(event->count()));
            QComboBox::keyPressEvent(&converted);
            event->setAccepted(converted.isAccepted());
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DbComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Opening the drop-down list or switching windows is not leaving the control, so nothing is
    // committed.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // The focus reason is passed on so a refusal can take the focus back and, after a mouse click,
    // drop that click.
    commit(event->reason());
}

void DbComboBox::showPopup()
{
    // Without this guard the list could still be opened and an entry picked while the value may
    // not change.
    if (canChange())
        QComboBox::showPopup();
}

void DbComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel would step through the entries and change the value.
    if (canChange())
        QComboBox::wheelEvent(event);
}

} // namespace widgets
