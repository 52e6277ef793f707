#pragma once

class QWidget;

namespace widgets {

// A control that holds typed text not yet given to its field. The field receives it when the
// focus leaves the control; an action reached without moving the focus (a keyboard
// accelerator, a menu) calls commitPendingEdits before it stores the row.
class DataControl {
public:
    virtual ~DataControl() = default;
    // Gives pending text to the field; false when the field refused it (the control then keeps
    // the focus and shows the field's value again).
    virtual bool commitPending() = 0;
    virtual bool hasPendingEdit() const = 0;
};

// Commits the pending text of every data control inside `root` (root included); false as soon
// as one is refused.
bool commitPendingEdits(QWidget* root);

} // namespace widgets
