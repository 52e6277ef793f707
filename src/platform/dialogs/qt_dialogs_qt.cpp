/*
 * Shows the program's dialogs with Qt. Message boxes are built by hand with Spanish button labels,
 * and the clicked button is mapped back to an Answer. Wait cursors nest through Qt's
 * override-cursor stack and are counted in busyDepth_; setBusy and the destructor keep the two
 * balanced. message pushes an arrow cursor over any wait cursor while the box waits and pops it
 * afterwards. The file and folder choosers open over the active window.
 */
#include "platform/dialogs/qt_dialogs.h"

#include "widgets/exec_modal.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace dialogs {

namespace {

// None and any unlisted value fall through to no icon.
QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Pops whatever wait cursors are still pushed, so the application does not keep a wait cursor once
// this service is gone.
QtDialogs::~QtDialogs()
{
    while (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

// Pairs are replaced before lone carriage returns, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
QString QtDialogs::displayedText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

Answer QtDialogs::message(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    // Plain text keeps markup-like characters in a message literal.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayedText(text));
    box.setIcon(boxIcon(icon));
    box.setWindowModality(Qt::ApplicationModal);

    // Each of the three button sets fills first; second stays null when there is only an OK
    // button.
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    Answer firstAnswer = Answer::Ok;
    Answer secondAnswer = Answer::Cancel;
    switch (buttons) {
    case Buttons::Ok:
        first = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        break;
    case Buttons::OkCancel:
        first = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        second = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        break;
    case Buttons::YesNo:
        first = box.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        second = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        firstAnswer = Answer::Yes;
        secondAnswer = Answer::No;
        break;
    }
    // Enter picks the first button; Escape picks the second, or the only one when there is just
    // OK.
    box.setDefaultButton(first);
    box.setEscapeButton(second ? second : first);

    // The wait cursor would hide that the box waits for the user.
    const bool busy = busyDepth_ > 0;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    {
        widgets::KeepFocus keep;
        box.exec();
    }
    if (busy)
        QApplication::restoreOverrideCursor();

    // The clicked button maps back to the answers chosen in the switch; for example, No in a YesNo
    // box returns Answer::No.
    if (second && box.clickedButton() == second)
        return secondAnswer;
    if (box.clickedButton() == first)
        return firstAnswer;
    // Closed without a button: as the escape button.
    return second ? secondAnswer : firstAnswer;
}

void QtDialogs::beep() { QApplication::beep(); }

// Each true pushes one wait cursor and counts it. A false with nothing counted is ignored, so
// extra setBusy(false) calls do not pop cursors this service never pushed.
void QtDialogs::setBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

QString QtDialogs::chooseOpenFile(const QString& caption, const QString& folder, const QString& filter)
{
    // QFileDialog returns an empty string when the user cancels, which matches the service's rule
    // for a cancel.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtDialogs::chooseFolder(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

} // namespace dialogs
