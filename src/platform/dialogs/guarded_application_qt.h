#pragma once

#include <QApplication>
#include <functional>

namespace dialogs {

// The application object of the desktop program. Every user action runs inside an event it
// delivers; an error that escapes the action's handler is caught here and shown with the
// general error report (a silent cancellation shows nothing) instead of ending the program
// or being lost.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `action` at a user-action boundary: an error that escapes it is shown, and the
    // result is false.
    static bool guard(const std::function<bool()>& action);

    // Text shown for an error that carries no text of its own.
    static QString unexpectedErrorText();
};

} // namespace dialogs
