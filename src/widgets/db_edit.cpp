/*
 * Binds a line edit to one dataset field through a FieldLink. The link's changed signal and focus
 * changes call refresh(), which first applies mask, length, alignment and read-only state, then
 * shows the edit text while focused and the display text otherwise. Keys are filtered before the
 * base class sees them: characters the field refuses beep, and any change first puts the dataset
 * into editing. QLineEdit's modified flag marks pending text. commit() turns that text into a
 * value (mask removed, number normalised) and gives it to the field, on Enter, when the focus
 * leaves or from commitPending().
 */
#include "widgets/db_edit.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/engine/dataset.h"
#include "platform/engine/field.h"
#include "widgets/click_guard.h"
#include "widgets/field_link.h"
#include "widgets/field_text.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace widgets {

namespace {

constexpr int kNoLimit = 32767; // QLineEdit's own maximum length

// Empty text (arrows, function keys) and text holding a control character (Enter gives "\r") are
// not typed characters.
bool printable(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// Keys that change the text besides typed characters.
bool changesText(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    // Edits done by key sequences carry no printable text yet still change the line, so they too
    // must put the dataset into editing first.
    for (auto k : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                   QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
                   QKeySequence::DeleteCompleteLine})
        if (e->matches(k))
            return true;
    return false;
}

} // namespace

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    connect(link_, &FieldLink::changed, this, &DbEdit::refresh);
    connect(link_, &FieldLink::focusRequested, this, [this] {
        if (isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onTextEdited);
    refresh();
}

DbEdit::DbEdit(engine::Dataset* dataset, const QString& fieldName, QWidget* parent) : DbEdit(parent)
{
    bind(dataset, fieldName);
}

void DbEdit::bind(engine::Dataset* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }

void DbEdit::bind(const engine::DataSource& source, const QString& fieldName) { link_->bind(source, fieldName); }

engine::Dataset* DbEdit::dataset() const { return link_->dataset(); }

QString DbEdit::fieldName() const { return link_->fieldName(); }

engine::Field* DbEdit::field() const { return link_->field(); }

void DbEdit::setCharCase(CharCase charCase) { charCase_ = charCase; }

void DbEdit::setEditMask(const QString& fieldMask)
{
    ownMask_ = fieldMask;
    refresh();
}

void DbEdit::setReadOnly(bool on)
{
    readOnly_ = on;
    syncProperties();
}

void DbEdit::setMaxChars(int n)
{
    maxChars_ = n;
    syncProperties();
}

void DbEdit::syncProperties()
{
    const engine::Field* f = field();
    // The control's own mask wins over the field's; an empty result removes any input mask.
    const QString mask = !ownMask_.isEmpty() ? ownMask_ : (f ? f->editMask : QString());
    // The applied values start at "" and -1, and each setting is only passed to QLineEdit when it
    // differs from what was last applied, which a refresh on every change of the field would
    // otherwise repeat.
    if (mask != appliedMask_) {
        appliedMask_ = mask;
        mask_ = EditMask(mask);
        setInputMask(mask_.inputMask());
    }
    // maxChars_ of 5 gives 5 whatever the field; with 0, a Text field of size 30 gives 30, and any
    // other field stays at 32767.
    int length = kNoLimit;
    if (maxChars_ > 0)
        length = maxChars_;
    else if (f && f->type() == engine::FieldType::Text && f->size() > 0)
        length = f->size();
    if (length != appliedMaxLength_) {
        appliedMaxLength_ = length;
        setMaxLength(length);
    }
    // Numbers are right-aligned unless the screen aligned the control otherwise.
    const int align = int(f && f->isNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (align != appliedAlignment_) {
        appliedAlignment_ = align;
        setAlignment(Qt::Alignment(align));
    }
    // Uses the base setter directly, as this class's setReadOnly only records the screen's choice
    // and then comes here.
    QLineEdit::setReadOnly(readOnly_ || !link_->canModify());
}

void DbEdit::refresh()
{
    syncProperties();
    const engine::Field* f = field();
    QString text;
    if (f && link_->active())
        text = hasFocus() ? widgets::editText(*f) : widgets::displayText(*f);
    // QLineEdit::setText also clears the modified flag; the call is skipped when the text is
    // unchanged and nothing is pending, so the cursor and selection stay where they are.
    if (text != QLineEdit::text() || isModified())
        setText(text);
    setModified(false);
}

void DbEdit::reset() { refresh(); }

bool DbEdit::hasPendingEdit() const { return isModified(); }

bool DbEdit::commitPending() { return commit(Qt::OtherFocusReason); }

QString DbEdit::valueText() const
{
    // With a mask, the value comes from the masked display text through the EditMask, not from the
    // raw text.
    QString text = mask_.isEmpty() ? QLineEdit::text() : mask_.valueFromText(displayText());
    const engine::Field* f = field();
    if (f && f->isNumeric())
        text = numberFromText(text);
    return text;
}

bool DbEdit::commit(Qt::FocusReason leaving)
{
    // No pending text, or a nested call while assign() runs, counts as success.
    if (!isModified() || committing_)
        return true;
    if (!link_->canModify()) {
        // The field can no longer be changed, so the typed text is dropped and the field's value
        // shown.
        refresh();
        return true;
    }
    committing_ = true;
    const QString text = valueText();
    const FieldLink::Outcome outcome = link_->assign([&text](engine::Field& f) { f.setAsString(text); });
    committing_ = false;
    if (outcome == FieldLink::Outcome::Accepted)
        return true;
    if (leaving != Qt::NoFocusReason) {
        // The focus stays here; a click that took it away does not act.
        if (leaving == Qt::MouseFocusReason)
            ClickGuard::swallowPendingClick(this);
        setFocus(Qt::OtherFocusReason);
    }
    // On refusal the modified flag stays set, so the typed text remains and is selected for
    // retyping.
    selectAll();
    return false;
}

void DbEdit::onTextEdited(const QString& text)
{
    if (charCase_ != CharCase::Normal) {
        const QString converted = applyCharCase(text, charCase_);
        if (converted != text) {
            const int pos = cursorPosition();
            setText(converted);
            setCursorPosition(pos);
            // setText clears the modified flag, so it is set again to keep the converted text
            // pending.
            setModified(true);
        }
    }
    // A change that did not come through a key (pasted from the menu, dropped): the dataset
    // goes into editing now, and the text typed stays.
    if (!link_->editing() && link_->canModify()) {
        const QString typed = QLineEdit::text();
        const int pos = cursorPosition();
        if (link_->edit()) {
            // The typed text and cursor were saved before edit() and are restored, so a refresh
            // run while the dataset goes into editing cannot replace them; if edit() fails,
            // refresh() shows the field's value.
            setText(typed);
            setCursorPosition(pos);
            setModified(true);
        } else {
            refresh();
        }
    }
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    // Alt with a letter is a screen's access key, never text for the field.
    if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && isModified()) {
        reset();
        // The restored value is selected so the next key replaces it.
        selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!commit(Qt::NoFocusReason)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event); // ignored there, so the dialog sees it
        return;
    }
    // A read-only line still needs the base class for moving the cursor and copying.
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    // Ctrl and Alt combinations are shortcuts, not text.
    const bool isCharacter = printable(typed) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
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
    // The key is swallowed when the dataset cannot go into editing, so the line never shows a
    // change the field cannot take.
    if ((isCharacter || changesText(event)) && !link_->editing()) {
        if (!link_->edit()) {
            event->accept();
            return;
        }
    }
    if (isCharacter && charCase_ != CharCase::Normal) {
        // The base class inserts the event's text, so a copy carrying the converted letters is
        // sent and its accepted state passed back.
        QKeyEvent converted(event->type(), event->key(), event->modifiers(), applyCharCase(typed, charCase_),
                            event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&converted);
        event->setAccepted(converted.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent* event)
{
    // Text typed before, and still pending, is kept instead of being replaced by the field's
    // value.
    if (!isModified())
        refresh(); // the edit text
    QLineEdit::focusInEvent(event);
    // With an input mask, typing starts at the first position (the refreshed text would leave
    // the cursor after the mask, where typed characters have nowhere to go).
    if (!inputMask().isEmpty() && !isReadOnly())
        setCursorPosition(0);
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a menu took the focus for a moment: the user has not left the control.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // A refused value has already taken the focus back, so the line keeps the typed text.
    if (!commit(event->reason()))
        return;
    if (!isModified())
        refresh(); // the display text
}

} // namespace widgets
