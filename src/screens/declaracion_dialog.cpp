/*
 * Builds the monthly declaration screen and hands each button to ControladorDeclaraciones, to an
 * attached dialog or to a std::function callback. The upper group shows the current TAnticipo row
 * in read-only displays and moves between declarations with a RecordScroller. The lower group
 * binds a DbGrid to TDetalle and shows the totals. Clicks run through agregarBoton, which blocks a
 * second click while the action, often a modal dialog, is still running. Window activation is
 * deferred to the event loop and then refreshes the filter and totals through the controller.
 */
#include "screens/declaracion_dialog.h"

#include "data/data_module.h"
#include "widgets/db_edit.h"
#include "widgets/db_grid.h"
#include "widgets/exec_modal.h"
#include "widgets/record_scroller.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kAyudaDesplazamiento = QStringLiteral("Con la Barra de dezplazamiento selecccione el  Año y Mes a Declarar");

// A read-only display of a field: it shows, it is never typed into, and Tab passes it by.
widgets::DbEdit* mostrador(engine::Dataset& ds, const char* campo, int letras)
{
    // The display is bound to one field of ds and shows that field of the current row.
    auto* e = new widgets::DbEdit(&ds, QString::fromLatin1(campo));
    e->setReadOnly(true);
    // ClickFocus keeps the display out of the Tab chain while a click can still focus it.
    e->setFocusPolicy(Qt::ClickFocus);
    // Width comes from the character count plus padding: 6 characters at an average width of 7
    // pixels give 56 pixels.
    e->setFixedWidth(letras * e->fontMetrics().averageCharWidth() + 14);
    return e;
}

} // namespace

TFAnticipo::TFAnticipo(TData1& dm, QWidget* parent) : QDialog(parent), dm_(dm), controlador_(dm)
{
    setObjectName(QStringLiteral("TFAnticipo"));
    setWindowTitle(QStringLiteral("Declaración Mensual"));

    // Both groups are built first, because the tab order below looks their buttons up by caption
    // in botones_.
    QGroupBox* declaracion = crearDeclaracion();
    QGroupBox* detalle = crearDetalle();

    auto* panelInferior = new QFrame;
    panelInferior->setObjectName(QStringLiteral("panelInferior"));
    panelInferior->setFrameShape(QFrame::StyledPanel);
    panelInferior->setFrameShadow(QFrame::Raised);
    auto* inferior = new QHBoxLayout(panelInferior);
    inferior->addStretch();
    QPushButton* generar = agregarBoton(QStringLiteral("&Generar Formularios"), &TFAnticipo::onGenerar);
    auto* salir = new QPushButton(QStringLiteral("&Salir"));
    salir->setAutoDefault(false);
    // Listed so that boton can find it; it is not wired through agregarBoton, so it is never
    // disabled while it acts.
    botones_ << salir;
    inferior->addWidget(generar);
    inferior->addWidget(salir);
    // Salir only accepts the dialog; it neither stores nor discards pending changes.
    connect(salir, &QPushButton::clicked, this, &TFAnticipo::accept);

    auto* l = new QVBoxLayout(this);
    l->addWidget(declaracion);
    l->addWidget(detalle, 1);
    l->addWidget(panelInferior);

    // Tab: the scroll bar, "Nueva &Declaración", the grid, the line buttons, the bottom panel.
    QWidget* orden[] = {desplazador_->scrollBar(),
                        boton(QStringLiteral("Nueva &Declaración")),
                        grilla_,
                        boton(QStringLiteral("&Nuevo")),
                        boton(QStringLiteral("&Modificar")),
                        boton(QStringLiteral("&Borrar")),
                        boton(QStringLiteral("&Percibidos")),
                        generar,
                        salir};
    // Links each widget to the next one, so the nine entries give eight setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(orden); ++i)
        setTabOrder(orden[i], orden[i + 1]);

    // While this screen is the active window, the rates offered follow the declaration shown.
    dm.setDeclaracionActiva([pantalla = QPointer<TFAnticipo>(this)] { return pantalla && pantalla->isActiveWindow(); });
}

// Clears the callback so that the data module stops asking a screen that is being destroyed.
TFAnticipo::~TFAnticipo() { dm_.setDeclaracionActiva({}); }

QGroupBox* TFAnticipo::crearDeclaracion()
{
    auto* grupo = new QGroupBox(QStringLiteral("Declaración"));
    grupo->setObjectName(QStringLiteral("Declaracion"));

    auto* panel = new QWidget;
    panel->setToolTip(kAyudaDesplazamiento);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->addWidget(new QLabel(QStringLiteral("Año")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Mes")), 0, 1);
    g->addWidget(mostrador(dm_.TAnticipo, "Anio", 6), 1, 0);
    g->addWidget(mostrador(dm_.TAnticipo, "Anticipo", 4), 1, 1);
    g->addWidget(mostrador(dm_.TAnticipo, "mes", 14), 1, 2);
    // The scroller moves TAnticipo itself, and the displays and the grid follow the new current
    // declaration.
    desplazador_ = new widgets::RecordScroller(&dm_.TAnticipo);
    desplazador_->setButtonsVisible(false);
    desplazador_->setScrollBarVisible(true);
    // From the keyboard too: Left goes to the declaration before, Right to the next one.
    desplazador_->scrollBar()->setFocusPolicy(Qt::StrongFocus);
    desplazador_->scrollBar()->setInvertedControls(false);
    desplazador_->scrollBar()->setToolTip(kAyudaDesplazamiento);
    g->addWidget(desplazador_, 2, 0, 1, 3);
    // The stretch on an empty fourth column keeps the three displays at their fixed widths on the
    // left.
    g->setColumnStretch(3, 1);

    auto* h = new QHBoxLayout(grupo);
    h->addWidget(panel);
    h->addSpacing(24);
    h->addWidget(agregarBoton(QStringLiteral("Nueva &Declaración"), &TFAnticipo::onNuevaDeclaracion), 0, Qt::AlignVCenter);
    h->addStretch(1);
    return grupo;
}

QGroupBox* TFAnticipo::crearDetalle()
{
    auto* grupo = new QGroupBox(QStringLiteral("&Detalle de la Declaración"));
    grupo->setObjectName(QStringLiteral("Detalle"));

    grilla_ = new widgets::DbGrid;
    // Enter moves to the next cell instead of acting on the row.
    grilla_->setEnterKey(widgets::DbGrid::EnterKey::NextCell);
    // Each column as wide as a typical value (or its title), measured in the grid's font.
    const QFontMetrics fm = grilla_->fontMetrics();
    const struct {
        const char* campo;
        const char* titulo;
        const char* muestra;
        Qt::Alignment alineacion;
    } columnas[] = {
        {"comprobante_desc", "Tipo Comp", "Nota de Crédito", {}},
        {"N_comprobante", "N° Compr", "00000000", {}},
        {"Fecha_Retencion", "Fecha Perc", "00/00/0000", Qt::AlignCenter},
        {"CUIT", "CUIT", "00000000000", {}},
        {"Razon_Social", "Razón Social", "COOPERATIVA AGRICOLA LA UNION LTDA.", {}},
        {"TipoSujetodesc", "Tipo Sujeto", "Contribuyente de Convenio Multilateral", {}},
        {"Inscripto", "Inscrip", "S", Qt::AlignCenter},
        {"Monto_brt_pgdo", "Monto Suj", "-00 000 000.00", {}},
        {"Alicuota", "Alic", "00.00", {}},
        {"Monto_Percibido", "Monto Perc", "-0 000 000.00", {}},
    };
    for (const auto& c : columnas) {
        const QString titulo = QString::fromUtf8(c.titulo);
        // Adds 16 pixels to the wider of sample and title; for "Inscripto" the title "Inscrip" is
        // wider than its sample "S".
        const int ancho = std::max(fm.horizontalAdvance(QString::fromUtf8(c.muestra)), fm.horizontalAdvance(titulo)) + 16;
        grilla_->addColumn(QString::fromLatin1(c.campo), titulo, ancho, c.alineacion);
    }
    // Bound once its columns exist, so the current line shows selected from the start.
    grilla_->setDataset(&dm_.TDetalle);

    auto* botones = new QHBoxLayout;
    botones->addWidget(agregarBoton(QStringLiteral("&Nuevo"), &TFAnticipo::onNuevo), 0, Qt::AlignBottom);
    botones->addWidget(agregarBoton(QStringLiteral("&Modificar"), &TFAnticipo::onModificar), 0, Qt::AlignBottom);
    botones->addWidget(agregarBoton(QStringLiteral("&Borrar"), &TFAnticipo::onBorrar), 0, Qt::AlignBottom);
    botones->addSpacing(16);
    botones->addWidget(agregarBoton(QStringLiteral("&Percibidos"), &TFAnticipo::onPercibidos), 0, Qt::AlignBottom);
    botones->addStretch(1);

    // The totals, each under its caption.
    totalCobrado_ = mostrador(dm_.TAnticipo, "TotalCobrado", 16);
    totalPercibido_ = mostrador(dm_.TAnticipo, "TotalPercibido", 16);
    auto* totales = new QGridLayout;
    totales->setHorizontalSpacing(16);
    totales->setVerticalSpacing(0);
    // The left caption takes rows 0 and 1, so both values line up on row 2 under their captions.
    totales->addWidget(new QLabel(QStringLiteral("Total  Sujeto")), 0, 0);
    totales->addWidget(new QLabel(QStringLiteral("a Percepción")), 1, 0);
    totales->addWidget(new QLabel(QStringLiteral("Total Percibido:")), 1, 1);
    totales->addWidget(totalCobrado_, 2, 0);
    totales->addWidget(totalPercibido_, 2, 1);
    botones->addLayout(totales);

    auto* v = new QVBoxLayout(grupo);
    v->addWidget(grilla_, 1);
    v->addLayout(botones);
    return grupo;
}

QPushButton* TFAnticipo::agregarBoton(const QString& texto, void (TFAnticipo::*accion)())
{
    auto* b = new QPushButton(texto);
    b->setAutoDefault(false);
    botones_ << b;
    connect(b, &QPushButton::clicked, this, [this, b, accion] {
        // The button is disabled while its action runs; the focus it had comes back to it.
        const bool teniaFoco = b->hasFocus();
        // While disabled, the button cannot start its action a second time from a queued click or
        // the keyboard, even while a modal dialog opened by that action is still running.
        b->setEnabled(false);
        (this->*accion)();
        b->setEnabled(true);
        // isVisible keeps the focus from being set when the action has closed or hidden the
        // screen.
        if (teniaFoco && isVisible())
            b->setFocus();
    });
    return b;
}

QPushButton* TFAnticipo::boton(const QString& texto) const
{
    // Searches every created button and returns the first whose caption, ampersand included,
    // matches exactly; nullptr when none does.
    for (QPushButton* b : botones_)
        if (b->text() == texto)
            return b;
    return nullptr;
}

void TFAnticipo::showEvent(QShowEvent* event)
{
    // Maximized: the whole working area, also where no window manager maximizes it. The state
    // is asked for once the window is on the screen: asked for before, a display without a
    // window manager never paints the window.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    QDialog::showEvent(event);
    // The grid takes the focus each time the screen is shown.
    grilla_->setFocus();
    QMetaObject::invokeMethod(
        this, [this] { setWindowState(windowState() | Qt::WindowMaximized); }, Qt::QueuedConnection);
}

void TFAnticipo::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only gaining activation runs the refresh; losing it or any other change returns here, and a
    // refresh already queued is not queued twice.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || activacionEnCola_)
        return;
    // Outside the activation event, so that a message shown by it does not run inside it.
    activacionEnCola_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before activado runs, so an activation that happens during activado queues a
            // new refresh.
            activacionEnCola_ = false;
            activado();
        },
        Qt::QueuedConnection);
}

void TFAnticipo::activado()
{
    // The screen may have been hidden between queuing the call and running it.
    if (isVisible())
        controlador_.alActivar();
}

void TFAnticipo::onNuevaDeclaracion()
{
    // With no list set, or once that dialog is destroyed and the QPointer is null, the button does
    // nothing.
    if (lista_)
        widgets::execModal(*lista_);
}

void TFAnticipo::onNuevo()
{
    // The detail entry opens only when the controller left a line pending.
    if (controlador_.nuevaLinea())
        abrirDetalle();
}

void TFAnticipo::onModificar()
{
    if (controlador_.modificarLinea())
        abrirDetalle();
}

void TFAnticipo::abrirDetalle()
{
    // With no detail dialog the result counts as Rejected, so the pending line is discarded.
    const int resultado = detalle_ ? widgets::execModal(*detalle_) : int(QDialog::Rejected);
    controlador_.alCerrarDetalle(resultado == QDialog::Accepted);
}

void TFAnticipo::onBorrar() { controlador_.borrarLinea(); }

void TFAnticipo::onPercibidos()
{
    if (abrirPadron_)
        abrirPadron_();
}

void TFAnticipo::onGenerar()
{
    // The documents open only when the controller accepted the totals and a callback is set.
    if (controlador_.generarFormularios() && abrirDocumentacion_)
        abrirDocumentacion_();
}
