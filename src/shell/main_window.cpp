#include "shell/main_window.h"

#include "data/data_module.h"
#include "shell/banner_texts.h"
#include "shell/emblem_view.h"
#include "shell/jpeg_image.h"
#include "shell/program_icon.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* linea(const QString& texto, int puntos, bool negrita, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

QFrame* panel(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(226, 241, 240));
    f->setPalette(p);
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(4);
    return f;
}

} // namespace

TFPrincipal::TFPrincipal(TData1& datos, QWidget* parent) : QMainWindow(parent), controlador_(datos, *this)
{
    // Amounts and dates are written by the program's own formatter with its fixed settings
    // (decimal ".", thousands " ", "$" with two decimals, dd/mm/yyyy), never the machine's.
    // Qt's own number handling (spin boxes, validators, QString::number with a locale)
    // follows the default locale: the C locale keeps it to "." as well, whatever the
    // machine's regional settings are, for the whole run.
    QLocale::setDefault(QLocale::c());

    setObjectName(QStringLiteral("FPrincipal"));
    setWindowTitle(titulo());
    setWindowIcon(shell::iconoAplicacion());
    crearMenus();
    crearFrente();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFPrincipal::~TFPrincipal()
{
    // The screens go with the window; delete them now, while the window is still whole.
    for (const QPointer<QDialog>& p : std::as_const(pantallas_))
        if (p && p->parent() == this)
            delete p.data();
}

QString TFPrincipal::titulo() { return QStringLiteral("Declaraciones Juradas de Agentes de Percepción"); }

QAction* TFPrincipal::agregar(QMenu* menu, const QString& texto)
{
    QAction* a = menu->addAction(texto);
    acciones_.insert(texto, a);
    orden_.append(texto);
    connect(a, &QAction::triggered, this, [this, texto] { elegir(texto); });
    return a;
}

QAction* TFPrincipal::agregarEnBarra(const QString& texto)
{
    QAction* a = menuBar()->addAction(texto);
    acciones_.insert(texto, a);
    orden_.append(texto);
    connect(a, &QAction::triggered, this, [this, texto] { elegir(texto); });
    return a;
}

void TFPrincipal::elegir(const QString& texto)
{
    controlador_.elegir(texto);
    recuperarActivacion();
}

void TFPrincipal::recuperarActivacion()
{
    // A message box that closes leaves the keyboard with no window when no window manager
    // hands it back; the main window takes it again. This is not a new activation for the
    // check: only closing a screen makes the check due.
    if (isVisible() && !isActiveWindow() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
        activateWindow();
}

void TFPrincipal::crearMenus()
{
    namespace e = shell::entrada;
    QMenuBar* barra = menuBar();
    // The menu stays in the window, also on desktops with a global menu bar.
    barra->setNativeMenuBar(false);
    auto menu = [this, barra](const QString& titulo) {
        QMenu* m = barra->addMenu(titulo);
        acciones_.insert(titulo, m->menuAction());
        orden_.append(titulo);
        return m;
    };
    agregar(menu(e::kAgente), e::kDatosAgente);
    agregar(menu(e::kPadron), e::kPadronPercibidos);
    agregar(menu(e::kDeclaraciones), e::kDeclaracionMensual);
    QMenu* importacion = menu(e::kImportacion);
    agregar(importacion, e::kImportarPadron);
    agregar(importacion, e::kImportarDeclaracion);
    QMenu* administracion = menu(e::kAdministracion);
    agregar(administracion, e::kReparacion);
    agregar(administracion, e::kCopiaRespaldo);
    agregar(administracion, e::kRecuperar);
    agregar(administracion, e::kSoftwareAuxiliar);
    agregarEnBarra(e::kSalir);
    agregarEnBarra(e::kAcerca);
}

void TFPrincipal::crearFrente()
{
    const QColor marino = shell::kAzulMarino;
    const QColor verde = shell::kVerdeAzulado;

    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("frente"));
    centro->setAutoFillBackground(true);
    QPalette p = centro->palette();
    p.setColor(QPalette::Window, Qt::white);
    centro->setPalette(p);
    auto* v = new QVBoxLayout(centro);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(10);

    QFrame* arriba = panel(centro);
    arriba->setObjectName(QStringLiteral("panelSuperior"));
    arriba->layout()->addWidget(linea(QStringLiteral("Agentes de Percepción"), 22, true, marino, arriba));
    arriba->layout()->addWidget(linea(QStringLiteral("Impuesto sobre los Ingresos Brutos"), 16, true, verde, arriba));
    arriba->layout()->addWidget(linea(shell::kLineaResolucion, 11, false, marino, arriba));
    v->addWidget(arriba);

    auto* emblema = new shell::VistaEmblema(shell::cargarJpeg(shell::kImagenEscudo), centro);
    emblema->setObjectName(QStringLiteral("emblema"));
    v->addWidget(emblema, 1);

    QFrame* abajo = panel(centro);
    abajo->setObjectName(QStringLiteral("panelInferior"));
    abajo->layout()->addWidget(linea(shell::kLineaGobierno, 14, true, marino, abajo));
    abajo->layout()->addWidget(linea(shell::kLineaMinisterio, 12, false, marino, abajo));
    abajo->layout()->addWidget(linea(shell::kLineaDireccion, 12, true, verde, abajo));
    v->addWidget(abajo);

    setCentralWidget(centro);
}

void TFPrincipal::registrarPantalla(const QString& clase, QDialog* pantalla)
{
    if (!pantalla)
        return;
    if (!pantalla->parent())
        pantalla->setParent(this, pantalla->windowFlags() | Qt::Dialog);
    pantallas_.insert(clase, pantalla);
}

QDialog* TFPrincipal::pantalla(const QString& clase) const { return pantallas_.value(clase).data(); }

QAction* TFPrincipal::accion(const QString& texto) const { return acciones_.value(texto); }

QStringList TFPrincipal::entradas() const { return orden_; }

void TFPrincipal::mostrar()
{
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
}

void TFPrincipal::habilitar(const QString& entrada, bool habilitada)
{
    if (QAction* a = accion(entrada))
        a->setEnabled(habilitada);
}

bool TFPrincipal::tienePantalla(const QString& clase) const { return pantalla(clase) != nullptr; }

void TFPrincipal::mostrarPantalla(const QString& clase)
{
    QDialog* d = pantalla(clase);
    if (!d)
        return;
    d->exec();
    // Control comes back to the main window: the check runs when it is active again.
    comprobacionPendiente_ = true;
    if (isActiveWindow())
        pedirComprobacion();
    else
        activateWindow();
}

void TFPrincipal::cerrar() { close(); }

void TFPrincipal::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && comprobacionPendiente_)
        pedirComprobacion();
}

void TFPrincipal::pedirComprobacion()
{
    comprobacionPendiente_ = false;
    if (comprobacionEnCola_)
        return;
    comprobacionEnCola_ = true;
    // Outside the activation event, so that the check's messages do not run inside it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            comprobacionEnCola_ = false;
            comprobar();
        },
        Qt::QueuedConnection);
}

void TFPrincipal::comprobar()
{
    const auto resultado = controlador_.comprobarActivacion();
    if (resultado == shell::ControladorPrincipal::Resultado::Omitida)
        return;
    if (resultado != shell::ControladorPrincipal::Resultado::Cierre)
        recuperarActivacion();
    Q_EMIT activacionComprobada(resultado);
}
