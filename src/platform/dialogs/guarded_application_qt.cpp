/*
 * Wraps Qt's event delivery so that an exception thrown while an event is handled ends in a
 * message and not in the event loop. notify routes each event through guard, which returns the
 * handler's result, or false after reporting.
 */
#include "platform/dialogs/guarded_application_qt.h"

#include "platform/dialogs/dialog_service.h"

#include <exception>

namespace dialogs {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString GuardedApplication::unexpectedErrorText() { return QStringLiteral("Se produjo un error inesperado."); }

bool GuardedApplication::guard(const std::function<bool()>& action)
{
    try {
        return action();
    } catch (const std::exception& e) {
        // Reporting may itself throw; swallowing that keeps any exception from leaving notify.
        try {
            reportError(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            service().message(unexpectedErrorText(), applicationTitle(), Buttons::Ok, Icon::Error);
        } catch (...) {
        }
    }
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return guard([&] { return QApplication::notify(receiver, event); });
}

} // namespace dialogs
