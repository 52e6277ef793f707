/*
 * Builds the "Generación de Documentación" dialog: a read-only period row and five buttons, each
 * wired to a ControladorDocumentacion action. The dialog gives the controller print functions
 * bound to its data module and printing service. Every action runs through ejecutar, which
 * disables the all-in-one button, the period panel and the clicked button, blocks re-entry through
 * enCurso_, and closes the dialog when the action asks. showEvent and changeEvent re-enable what a
 * closing action left disabled. The function that opens the destination dialog comes from outside,
 * through setAbrirDestino.
 */
#include "output/ejecuta_reporte_dialog.h"

#include "data/data_module.h"
#include "output/formularios_qt.h"
#include "output/impresion_qt.h"
#include "platform/drives/system_drives.h"
#include "widgets/db_edit.h"
#include "widgets/enter_as_tab.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// These captions are also the keys boton() searches by, so changing a caption changes the lookup.
const QString TEjecutaReporte::kGenerarTodo = QStringLiteral("&Generar Diskette y Formularios de Presentación");
const QString TEjecutaReporte::kImprimirDetalle = QStringLiteral("&Imprimir Detalle para control");
const QString TEjecutaReporte::kSalir = QStringLiteral("&Salir");
const QString TEjecutaReporte::kGeneraDiskette = QStringLiteral("Genera Diskette");
const QString TEjecutaReporte::kGeneraFormulario = QStringLiteral("Genera Formulario");

namespace {

// Un campo de la declaración que sólo se muestra: no se escribe en él y Tab lo saltea.
widgets::DbEdit* mostrador(engine::Dataset& ds, const char* campo, int letras)
{
    auto* e = new widgets::DbEdit(&ds, QString::fromLatin1(campo));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setFixedWidth(letras * e->fontMetrics().averageCharWidth() + 14);
    return e;
}

} // namespace

TEjecutaReporte::TEjecutaReporte(TData1& dm, QWidget* parent)
    : TEjecutaReporte(dm, std::make_unique<drives::SystemDrives>(), nullptr, std::make_unique<salida::ServicioImpresion>(),
                      nullptr, parent)
{
}

TEjecutaReporte::TEjecutaReporte(TData1& dm, drives::Drives& unidades, salida::ServicioImpresion& impresion,
                                 QWidget* parent)
    : TEjecutaReporte(dm, nullptr, &unidades, nullptr, &impresion, parent)
{
}

// unidadesPropias_ and impresionPropia_ are declared before dm_, impresion_ and controlador_, so
// the owned objects exist before those references bind to them.
TEjecutaReporte::TEjecutaReporte(TData1& dm, std::unique_ptr<drives::Drives> propias, drives::Drives* unidades,
                                 std::unique_ptr<salida::ServicioImpresion> propio, salida::ServicioImpresion* impresion,
                                 QWidget* parent)
    : QDialog(parent), unidadesPropias_(std::move(propias)), impresionPropia_(std::move(propio)), dm_(dm),
      impresion_(impresion ? *impresion : *impresionPropia_),
      controlador_(dm, unidades ? *unidades : *unidadesPropias_)
{
    setObjectName(QStringLiteral("TEjecutaReporte"));
    setWindowTitle(QStringLiteral("Generación de Documentación"));

    // A null print result becomes an empty message, so no dialog is shown for it.
    controlador_.setImprimirCopias([this](const QString& codigo) {
        const auto r = salida::imprimirCopiasDePresentacion(dm_, codigo, impresion_);
        return r ? r->mensaje() : QString();
    });
    controlador_.setImprimirDetalle([this] {
        const auto r = salida::imprimirDetalleDeControl(dm_, impresion_);
        return r ? r->mensaje() : QString();
    });

    // El período, en una fila que sólo se muestra.
    panel_ = new QFrame;
    panel_->setObjectName(QStringLiteral("PanelDeclaracion"));
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setFrameShadow(QFrame::Raised);
    auto* fila = new QHBoxLayout(panel_);
    fila->addWidget(new QLabel(QStringLiteral("Año")));
    fila->addWidget(mostrador(dm.TAnticipo, "Anio", 6));
    fila->addSpacing(16);
    fila->addWidget(new QLabel(QStringLiteral("Mes")));
    fila->addWidget(mostrador(dm.TAnticipo, "Anticipo", 4));
    fila->addWidget(mostrador(dm.TAnticipo, "mes", 14));
    fila->addStretch(1);

    generarTodo_ = agregarBoton(kGenerarTodo, true);
    QPushButton* diskette = agregarBoton(kGeneraDiskette, true);
    QPushButton* formulario = agregarBoton(kGeneraFormulario, true);
    QPushButton* detalle = agregarBoton(kImprimirDetalle, false);
    QPushButton* salir = agregarBoton(kSalir, false);
    // The main button is twice its natural height.
    generarTodo_->setMinimumHeight(2 * generarTodo_->sizeHint().height());

    auto* acciones = new QGridLayout;
    acciones->setHorizontalSpacing(12);
    acciones->addWidget(generarTodo_, 0, 0, 1, 2);
    acciones->addWidget(diskette, 1, 0);
    acciones->addWidget(formulario, 1, 1);
    acciones->addWidget(detalle, 2, 0, 1, 2);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(salir);

    auto* l = new QVBoxLayout(this);
    l->addWidget(panel_);
    l->addSpacing(8);
    l->addLayout(acciones);
    l->addSpacing(8);
    l->addLayout(pie);

    setTabOrder(generarTodo_, diskette);
    setTabOrder(diskette, formulario);
    setTabOrder(formulario, detalle);
    setTabOrder(detalle, salir);
    // installEnterAsTab makes Enter move to the next control; agregarBoton turns autoDefault off
    // so a focused button does not become the default that Enter would press.
    widgets::installEnterAsTab(this);

    // These wrappers return false, so of the four actions only generaFormulario's result can close
    // the dialog.
    connect(generarTodo_, &QPushButton::clicked, this, [this] {
        ejecutar(generarTodo_, [this] {
            controlador_.generarDisketteYFormularios();
            return false;
        });
    });
    connect(diskette, &QPushButton::clicked, this, [this, diskette] {
        ejecutar(diskette, [this] {
            controlador_.generaDiskette();
            return false;
        });
    });
    connect(formulario, &QPushButton::clicked, this,
            [this, formulario] { ejecutar(formulario, [this] { return controlador_.generaFormulario(); }); });
    connect(detalle, &QPushButton::clicked, this, [this, detalle] {
        ejecutar(detalle, [this] {
            controlador_.imprimirDetalle();
            return false;
        });
    });
    connect(salir, &QPushButton::clicked, this, &TEjecutaReporte::accept);
}

TEjecutaReporte::~TEjecutaReporte() = default;

void TEjecutaReporte::setAbrirDestino(std::function<void(bool)> abrir) { controlador_.setAbrirDestino(std::move(abrir)); }

QPushButton* TEjecutaReporte::agregarBoton(const QString& texto, bool negrita)
{
    auto* b = new QPushButton(texto);
    // With autoDefault off, Enter is not taken by whichever button has focus.
    b->setAutoDefault(false);
    if (negrita) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    // Every button is registered for lookup by boton() and for re-enabling in showEvent.
    botones_ << b;
    return b;
}

QPushButton* TEjecutaReporte::boton(const QString& texto) const
{
    // The match is on the exact caption, '&' included; nullptr when no button has that text.
    for (QPushButton* b : botones_)
        if (b->text() == texto)
            return b;
    return nullptr;
}

void TEjecutaReporte::ejecutar(QPushButton* propio, const std::function<bool()>& accion)
{
    // A second action started while one is still running is ignored.
    if (enCurso_)
        return;
    // Focus is checked before disabling, since a disabled button loses focus.
    const bool teniaFoco = propio->hasFocus();
    const QList<QWidget*> apagados{generarTodo_, panel_, propio};
    for (QWidget* w : apagados)
        w->setEnabled(false);
    enCurso_ = true;
    bool cerrar = false;
    {
        // Pase lo que pase con la acción, la pantalla no queda con los botones apagados.
        struct Fin {
            TEjecutaReporte* pantalla;
            const QList<QWidget*>& apagados;
            const bool& cerrar;
            ~Fin()
            {
                pantalla->enCurso_ = false;
                // A closing action leaves its widgets disabled; showEvent turns them back on the
                // next time the dialog opens.
                if (!cerrar)
                    for (QWidget* w : apagados)
                        w->setEnabled(true);
            }
        } fin{this, apagados, cerrar};
        cerrar = accion();
    }
    if (cerrar) {
        accept();
        return;
    }
    // Focus returns to the button only if it had focus before and the dialog is still shown.
    if (teniaFoco && isVisible())
        propio->setFocus();
}

void TEjecutaReporte::showEvent(QShowEvent* event)
{
    // Una acción que cerró la pantalla dejó sus botones apagados: al volver, todo está disponible.
    for (QPushButton* b : botones_)
        b->setEnabled(true);
    panel_->setEnabled(true);
    QDialog::showEvent(event);
    // Focus is set after the base showEvent, so each opening starts on the main button.
    generarTodo_->setFocus();
}

void TEjecutaReporte::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Whenever the dialog becomes the active window while no action runs, the main button and the
    // panel are enabled again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !enCurso_) {
        generarTodo_->setEnabled(true);
        panel_->setEnabled(true);
    }
}
