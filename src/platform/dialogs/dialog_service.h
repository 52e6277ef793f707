#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace dialogs {

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

// Everything the program asks of the user goes through one service: message boxes, beeps,
// the busy cursor and the file and folder choosers. The desktop program installs the Qt one;
// tests install a scripted one. Message texts use "\r" for a line break.
class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Answer message(const QString& text, const QString& caption, Buttons buttons = Buttons::Ok,
                           Icon icon = Icon::None) = 0;
    virtual void beep() = 0;
    virtual void setBusy(bool busy) = 0;
    // Empty when the user cancels.
    virtual QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& folder) = 0;
};

// The service in use; a silent one that answers OK until another is installed.
DialogService& service();
// Installs `s` (not owned); nullptr goes back to the silent one.
void install(DialogService* s);

// Shorthands.
inline void inform(const QString& text, const QString& caption, Icon icon = Icon::None)
{
    service().message(text, caption, Buttons::Ok, icon);
}
inline bool confirm(const QString& text, const QString& caption)
{
    return service().message(text, caption, Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}
inline bool ask(const QString& text, const QString& caption)
{
    return service().message(text, caption, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

// The application's general error report: shows the text of an unexpected error. A silent
// cancellation (engine::Abort) shows nothing.
void reportError(const std::exception& e);

// Title of the application, used as the caption of the general error report.
QString applicationTitle();

// Shows the busy cursor while it lives.
class BusyCursor {
public:
    BusyCursor() { service().setBusy(true); }
    ~BusyCursor() { service().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace dialogs
