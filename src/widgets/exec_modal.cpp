/*
 * Records the active window and its focus widget, runs a modal loop, then activates that window
 * again and gives the focus back to the widget, if both still exist and are visible.
 */
#include "widgets/exec_modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace widgets {

struct KeepFocus::State {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

KeepFocus::KeepFocus() : state_(new State{QApplication::activeWindow(), QApplication::focusWidget()}) {}

KeepFocus::~KeepFocus()
{
    if (state_->window && state_->window->isVisible()) {
        state_->window->activateWindow();
        if (state_->focus && state_->focus->isVisible() && state_->focus->window() == state_->window)
            state_->focus->setFocus(Qt::OtherFocusReason);
    }
    delete state_;
}

int execModal(QDialog& dialog)
{
    KeepFocus keep;
    return dialog.exec();
}

} // namespace widgets
