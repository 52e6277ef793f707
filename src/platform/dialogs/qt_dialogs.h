#pragma once

#include "platform/dialogs/dialog_service.h"

class QWidget;

namespace dialogs {

// The dialog service of the desktop program: Qt message boxes with Spanish buttons, the
// system beep, the wait cursor and the Qt file and folder choosers. Each message box is modal
// over the active window; "\r" in a text is a line break.
class QtDialogs : public DialogService {
public:
    QtDialogs() = default;
    ~QtDialogs() override;

    Answer message(const QString& text, const QString& caption, Buttons buttons = Buttons::Ok,
                   Icon icon = Icon::None) override;
    void beep() override;
    // Nests: the wait cursor stays until every setBusy(true) has had its setBusy(false).
    void setBusy(bool busy) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;

    int busyDepth() const { return busyDepth_; }

    // The text as the message box shows it: each "\r" (or "\r\n") becomes a line break.
    static QString displayedText(const QString& text);

private:
    int busyDepth_ = 0;
};

} // namespace dialogs
