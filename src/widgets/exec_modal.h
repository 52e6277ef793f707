#pragma once

class QDialog;

namespace widgets {

// Shows `dialog` modally and, when it closes, gives the window that was active (and the
// control that had the focus there) the keyboard back. A window manager does this by itself;
// without one the keyboard would be left nowhere.
int execModal(QDialog& dialog);

// The same around any modal loop (a message box).
class KeepFocus {
public:
    KeepFocus();
    ~KeepFocus();
    KeepFocus(const KeepFocus&) = delete;
    KeepFocus& operator=(const KeepFocus&) = delete;

private:
    struct State;
    State* state_;
};

} // namespace widgets
