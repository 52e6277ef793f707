/*
 * Exercises the Qt dialog service inside a running QApplication. Message boxes are answered from a
 * zero-delay timer that inspects the modal box while message() waits for it. Line-break conversion
 * is checked directly, and the busy cursor is checked for nesting, both by setBusy and by
 * BusyCursor through install. GuardedApplication::guard runs actions that return or throw, and
 * what would be shown is read back from a ScriptedDialogs object created for each case.
 */
#include "platform/dialogs/guarded_application_qt.h"
#include "platform/dialogs/qt_dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/engine/engine_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using dialogs::Answer;
using dialogs::Buttons;
using dialogs::Icon;

namespace {

// What the message box showed, seen while it waits for the user.
struct Seen {
    QString title;
    QString text;
    // The button texts as collected in the timer callback, sorted afterwards.
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Left empty when the box has no default button.
    QString defaultButton;
};

// Shows a message through the Qt service and presses the button labelled `press` (or closes the
// box with Escape when `press` is empty).
Answer showAndPress(dialogs::QtDialogs& service, const QString& text, const QString& caption, Buttons buttons, Icon icon,
                    const QString& press, Seen& seen)
{
    // The zero-delay timer can only fire once message() below has entered the box's modal event
    // loop. So the callback must be queued before the call, which blocks until a button is clicked
    // or the box is rejected.
    QTimer::singleShot(0, [&] {
        // The box is found as the active modal widget. If the cast fails, the case is marked
        // failed and the box is left open.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == press)
                target = b;
        }
        // Sorting makes the comparison independent of the order the box lays out its buttons.
        seen.buttons.sort();
        if (target)
            target->click();
        else
            box->reject();
    });
    return service.message(text, caption, buttons, icon);
}

// Labels are compared sorted, so No comes before Sí and Aceptar before Cancelar. The default
// button expected is Sí whenever it is offered, and Aceptar otherwise.
TEST(QtDialogs, MessageBoxesShowTheTextCaptionAndSpanishButtons)
{
    const struct {
        const char* name;
        Buttons buttons;
        Icon icon;
        const char* press;
        Answer answer;
        QStringList labels;
        QMessageBox::Icon boxIcon;
    } cases[] = {
        {"ok", Buttons::Ok, Icon::None, "Aceptar", Answer::Ok, {QStringLiteral("Aceptar")}, QMessageBox::NoIcon},
        {"ok closed with escape", Buttons::Ok, Icon::Information, "", Answer::Ok, {QStringLiteral("Aceptar")},
         QMessageBox::Information},
        {"confirmation accepted", Buttons::OkCancel, Icon::Warning, "Aceptar", Answer::Ok,
         {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}, QMessageBox::Warning},
        {"confirmation cancelled", Buttons::OkCancel, Icon::Warning, "Cancelar", Answer::Cancel,
         {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}, QMessageBox::Warning},
        {"confirmation closed", Buttons::OkCancel, Icon::Warning, "", Answer::Cancel,
         {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}, QMessageBox::Warning},
        {"question yes", Buttons::YesNo, Icon::Question, "Sí", Answer::Yes, {QStringLiteral("No"), QStringLiteral("Sí")},
         QMessageBox::Question},
        {"question no", Buttons::YesNo, Icon::Question, "No", Answer::No, {QStringLiteral("No"), QStringLiteral("Sí")},
         QMessageBox::Question},
        {"error", Buttons::Ok, Icon::Error, "Aceptar", Answer::Ok, {QStringLiteral("Aceptar")}, QMessageBox::Critical},
    };
    dialogs::QtDialogs service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        // The text is passed with a \r break, and the box must show it as \n.
        const Answer a = showAndPress(service, QStringLiteral("No Se Puede Borrar el Contribuyente.\rExisten declaraciones."),
                                      QStringLiteral("Agentes de Percepción de IIBB"), c.buttons, c.icon,
                                      QString::fromUtf8(c.press), seen);
        EXPECT_EQ(c.answer, a);
        EXPECT_EQ(QStringLiteral("Agentes de Percepción de IIBB"), seen.title);
        EXPECT_EQ(QStringLiteral("No Se Puede Borrar el Contribuyente.\nExisten declaraciones."), seen.text);
        EXPECT_EQ(c.labels, seen.buttons);
        EXPECT_EQ(c.boxIcon, seen.icon);
        EXPECT_EQ(c.labels.contains(QStringLiteral("Sí")) ? QStringLiteral("Sí") : QStringLiteral("Aceptar"),
                  seen.defaultButton);
    }
}

TEST(QtDialogs, LineBreaks)
{
    // Both a lone \r and a \r\n pair become a single \n, so a\rb\r\nc shows as a\nb\nc. Leading
    // blanks stay.
    EXPECT_EQ(QStringLiteral("a\nb\nc"), dialogs::QtDialogs::displayedText(QStringLiteral("a\rb\r\nc")));
    EXPECT_EQ(QStringLiteral(" Error Grave"), dialogs::QtDialogs::displayedText(QStringLiteral(" Error Grave")));
}

// setBusy counts nested calls. The wait cursor appears on the first true and stays through the
// inner false. It is removed only at the false that matches the outer true.
TEST(QtDialogs, TheWaitCursorNests)
{
    dialogs::QtDialogs service;
    ASSERT_EQ(nullptr, QApplication::overrideCursor());
    service.setBusy(true);
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
    service.setBusy(true);
    service.setBusy(false);
    ASSERT_NE(nullptr, QApplication::overrideCursor()) << "the outer task still runs";
    EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
    service.setBusy(false);
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    service.setBusy(false); // one too many: no cursor of someone else is taken away
    EXPECT_EQ(nullptr, QApplication::overrideCursor());

    // Once the service is installed, BusyCursor raises its depth to 1 while in scope and lowers it
    // again on leaving.
    dialogs::install(&service);
    {
        dialogs::BusyCursor busy;
        EXPECT_EQ(1, service.busyDepth());
    }
    dialogs::install(nullptr);
    EXPECT_EQ(0, service.busyDepth());
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// guard returns true only when the action returns normally and every throw gives false. A std
// exception shows its what() text, an EngineError its message, an Abort nothing, and anything else
// the fixed unexpected-error text. Each text is shown with the application title and the error
// icon.
TEST(GuardedApplication, AnErrorThatEscapesAUserActionIsShown)
{
    const struct {
        const char* name;
        std::function<bool()> action;
        bool result;
        QStringList shown;
    } cases[] = {
        {"no error", [] { return true; }, true, {}},
        {"an error with its text", []() -> bool { throw std::runtime_error("No hay espacio en el disco"); }, false,
         {QStringLiteral("No hay espacio en el disco")}},
        {"an engine error", []() -> bool { throw engine::EngineError(engine::kTableNotFound, QStringLiteral("Tabla inexistente")); },
         false, {QStringLiteral("Tabla inexistente")}},
        {"a silent cancellation", []() -> bool { throw engine::Abort(); }, false, {}},
        {"something that is not an error", []() -> bool { throw 42; }, false,
         {dialogs::GuardedApplication::unexpectedErrorText()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so takeTexts sees only that case's messages.
        dialogs::ScriptedDialogs scripted;
        EXPECT_EQ(c.result, dialogs::GuardedApplication::guard(c.action));
        for (const auto& s : scripted.shown) {
            EXPECT_EQ(dialogs::applicationTitle(), s.caption);
            EXPECT_EQ(Icon::Error, s.icon);
        }
        EXPECT_EQ(c.shown, scripted.takeTexts());
    }
}

} // namespace
