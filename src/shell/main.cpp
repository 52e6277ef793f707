#include "data/data_module.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/dialogs/guarded_application_qt.h"
#include "platform/dialogs/qt_dialogs.h"
#include "shell/main_window.h"
#include "shell/pantallas.h"
#include "shell/program_icon.h"

#include <QCoreApplication>

namespace {

// Installs the Qt dialog service for the run, and takes it away before it is destroyed.
class ServicioDeDialogos {
public:
    ServicioDeDialogos() { dialogs::install(&qt_); }
    ~ServicioDeDialogos() { dialogs::install(nullptr); }
    ServicioDeDialogos(const ServicioDeDialogos&) = delete;
    ServicioDeDialogos& operator=(const ServicioDeDialogos&) = delete;

private:
    dialogs::QtDialogs qt_;
};

} // namespace

// The program takes no arguments; whatever is given is ignored.
int main(int argc, char** argv)
{
    dialogs::GuardedApplication app(argc, argv);
    // The program's title. Window captions stay exactly as each screen sets them: a display
    // name would be appended to every caption, message boxes included.
    QCoreApplication::setApplicationName(dialogs::applicationTitle());
    QGuiApplication::setWindowIcon(shell::iconoAplicacion());
    ServicioDeDialogos dialogos;

    // The data module first: it opens the tables every screen binds to. It is destroyed last,
    // after the window and its screens, and closes the tables then.
    TData1 datos(QCoreApplication::applicationDirPath());
    TFPrincipal principal(datos);
    crearPantallas(datos, principal);

    // The first activation of the main window runs its check of the database files.
    principal.mostrar();
    return app.exec();
}
