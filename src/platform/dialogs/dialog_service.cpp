/*
 * Keeps the one dialog service the program talks to and turns an exception into an error message
 * shown through it. A built-in silent service shows nothing and answers every question with OK or
 * Yes. install only swaps the global pointer, and service and reportError read that pointer on
 * each call, so an installed service is used from the next call on.
 */
#include "platform/dialogs/dialog_service.h"

#include "platform/engine/engine_error.h"

namespace dialogs {

namespace {
class SilentDialogs : public DialogService {
public:
    Answer message(const QString&, const QString&, Buttons buttons, Icon) override
    {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    void beep() override {}
    void setBusy(bool) override {}
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

SilentDialogs silent;
DialogService* current = &silent;
} // namespace

DialogService& service() { return *current; }

void install(DialogService* s) { current = s ? s : &silent; }

QString applicationTitle() { return QStringLiteral("Ririzadidode"); }

void reportError(const std::exception& e)
{
    // An abort is a deliberate cancellation, so it is dropped before any text is built.
    if (dynamic_cast<const engine::Abort*>(&e))
        return;
    QString text;
    if (const auto* ee = dynamic_cast<const engine::EngineError*>(&e))
        text = ee->message();
    else
        text = QString::fromUtf8(e.what());
    service().message(text, applicationTitle(), Buttons::Ok, Icon::Error);
}

} // namespace dialogs
