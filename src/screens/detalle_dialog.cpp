#include "screens/detalle_dialog.h"

#include "data/data_module.h"
#include "widgets/data_control.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo.h"
#include "widgets/enter_as_tab.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Control = ControladorDetalle::Control;

// Swallows the mouse press being delivered now: the click that took the focus away from a
// control whose value was refused must not press the button it aimed at. Only the press: a
// button never pressed ignores its release, and the release may already have gone to the
// message box that told the user about the refusal. Gone as soon as the event loop turns.
class AnularPulsacion : public QObject {
public:
    static void instalar(QWidget* control) { new AnularPulsacion(control); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        if (!watched->isWidgetType() || watched == control_)
            return false;
        qApp->removeEventFilter(this);
        return true;
    }

private:
    explicit AnularPulsacion(QWidget* control) : QObject(control), control_(control)
    {
        qApp->installEventFilter(this);
        deleteLater(); // the press is delivered before the event loop turns again
    }
    ~AnularPulsacion() override { qApp->removeEventFilter(this); }

    QPointer<QWidget> control_;
};

widgets::DbEdit* edicion(engine::Dataset& ds, const char* campo, int letras)
{
    auto* e = new widgets::DbEdit(&ds, QString::fromLatin1(campo));
    e->setFixedWidth(letras * e->fontMetrics().averageCharWidth() + 14);
    return e;
}

// Shows a value the user never types.
widgets::DbEdit* mostrador(engine::Dataset& ds, const char* campo, int letras, Qt::FocusPolicy foco)
{
    widgets::DbEdit* e = edicion(ds, campo, letras);
    e->setReadOnly(true);
    e->setFocusPolicy(foco);
    return e;
}

widgets::DbLookupCombo* desplegable(engine::Dataset& ds, const char* campo, int letras)
{
    auto* c = new widgets::DbLookupCombo;
    c->bind(&ds, QString::fromLatin1(campo));
    c->setMinimumContentsLength(letras);
    return c;
}

} // namespace

TFDetalle1::TFDetalle1(TData1& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), controlador_(dm),
      fecha_(edicion(dm.TDetalle, "Fecha_Retencion", 11)),
      tipoComprobante_(desplegable(dm.TDetalle, "comprobante_desc", 22)),
      numeroComprobante_(edicion(dm.TDetalle, "N_comprobante", 14)),
      razonSocial_(desplegable(dm.TDetalle, "Razon_Social", 40)),
      tipoSujeto_(desplegable(dm.TDetalle, "TipoSujetodesc", 40)),
      inscripto_(new widgets::DbCheckBox(QStringLiteral("Inscripto"), &dm.TDetalle, QStringLiteral("Inscripto"))),
      montoOperacion_(edicion(dm.TDetalle, "Monto_Operacion", 16)),
      montoSujeto_(edicion(dm.TDetalle, "Monto_brt_pgdo", 16)),
      codigo_(new widgets::DbLookupCombo),
      aceptar_(new QPushButton(QStringLiteral("Aceptar"))),
      cancelar_(new QPushButton(QStringLiteral("Cancelar"))),
      salir_(new QPushButton(QStringLiteral("Salir"))),
      cuit_(edicion(dm.TDetalle, "CUIT", 14)),
      montoPercibido_(edicion(dm.TDetalle, "Monto_Percibido", 16)),
      alicuota_(mostrador(dm.TDetalle, "Alicuota", 8, Qt::NoFocus)),
      descripcion_(new QPlainTextEdit),
      alicuotaDelCodigo_(mostrador(dm.TDetalle, "Alic_luc", 8, Qt::StrongFocus))
{
    setObjectName(QStringLiteral("TFDetalle1"));
    setWindowTitle(QStringLiteral("Detalles"));

    inscripto_->setValues(QStringLiteral("S"), QStringLiteral("N"));
    cuit_->setMaxChars(11);
    // The rate codes valid for the declared period, with what each one is and its rate.
    codigo_->bind(&dm.TDetalle, QStringLiteral("CodAlic"));
    codigo_->setListFields({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("ALICUOTA")}, 0);
    codigo_->setDropDownRows(10);
    codigo_->setMinimumContentsLength(6);
    descripcion_->setReadOnly(true);
    descripcion_->setTabChangesFocus(true);
    descripcion_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    descripcion_->setFixedHeight(3 * descripcion_->fontMetrics().lineSpacing() + 12);

    auto etiqueta = [](const QString& texto) { return new QLabel(texto); };

    auto* tipoOperacion = new QGroupBox(QStringLiteral("Tipo Operación"));
    auto* to = new QGridLayout(tipoOperacion);
    to->addWidget(etiqueta(QStringLiteral("Código")), 0, 0);
    to->addWidget(codigo_, 0, 1, Qt::AlignLeft);
    to->addWidget(etiqueta(QStringLiteral("Alícuota")), 0, 2, Qt::AlignRight);
    to->addWidget(alicuotaDelCodigo_, 0, 3);
    to->addWidget(etiqueta(QStringLiteral("Detalle")), 1, 0, Qt::AlignTop);
    to->addWidget(descripcion_, 1, 1, 1, 3);
    to->setColumnStretch(1, 1);

    auto* grupo = new QGroupBox(QStringLiteral("Detalles"));
    auto* g = new QGridLayout(grupo);
    g->setHorizontalSpacing(10);
    int fila = 0;
    auto renglon = [&](const QString& texto, QWidget* control, QWidget* extra = nullptr) {
        g->addWidget(etiqueta(texto), fila, 0);
        g->addWidget(control, fila, 1, 1, extra ? 1 : 2, Qt::AlignLeft);
        if (extra)
            g->addWidget(extra, fila, 2, Qt::AlignLeft);
        ++fila;
    };
    renglon(QStringLiteral("Fecha de Percepción"), fecha_);
    renglon(QStringLiteral("Tipo de Comprobante"), tipoComprobante_);
    renglon(QStringLiteral("N° de Comprobante"), numeroComprobante_);
    renglon(QStringLiteral("Cuit"), cuit_);
    renglon(QStringLiteral("Razon Social"), razonSocial_);
    renglon(QStringLiteral("Tipo de Sujeto"), tipoSujeto_, inscripto_);
    renglon(QStringLiteral("Monto de la Operación"), montoOperacion_);
    renglon(QStringLiteral("Monto Sujeto a Percepción"), montoSujeto_);
    g->addWidget(tipoOperacion, fila++, 0, 1, 3);
    renglon(QStringLiteral("Alicuota"), alicuota_);
    renglon(QStringLiteral("Monto Percibido"), montoPercibido_);
    g->setColumnStretch(2, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {aceptar_, cancelar_, salir_}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }

    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botones);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // The Tab order of the entry: the clerk's way through a voucher, then the buttons, then
    // the CUIT and the perceived amount, then what only shows. The applied rate is skipped.
    QWidget* orden[] = {fecha_,     tipoComprobante_, numeroComprobante_, razonSocial_, tipoSujeto_,
                        inscripto_, montoOperacion_,  montoSujeto_,       codigo_,      aceptar_,
                        cancelar_,  salir_,           cuit_,              montoPercibido_, descripcion_,
                        alicuotaDelCodigo_};
    for (size_t i = 0; i + 1 < std::size(orden); ++i)
        setTabOrder(orden[i], orden[i + 1]);
    widgets::installEnterAsTab(this);

    // The exit rules, run as the focus leaves these controls.
    reglas_ = {{fecha_, Control::Fecha},           {tipoComprobante_, Control::TipoComprobante},
               {tipoSujeto_, Control::TipoSujeto}, {montoSujeto_, Control::MontoSujeto},
               {codigo_, Control::CodigoAlicuota}, {montoPercibido_, Control::MontoPercibido}};
    for (QObject* o : reglas_.keys())
        o->installEventFilter(this);

    // A CUIT typed shows its name from the registry at once.
    connect(cuit_, &QLineEdit::textEdited, this, [this] {
        const int posicion = cuit_->cursorPosition();
        cuit_->commitPending();
        cuit_->setCursorPosition(posicion);
    });

    connect(&dm.TDetalle, &engine::Dataset::fieldChanged, this, [this](engine::Field* f) {
        if (!f || f->name() == QLatin1String("Cod_Alic") || f->name() == QLatin1String("CodAlic"))
            mostrarDescripcion();
    });
    for (auto senal : {&engine::Dataset::recordChanged, &engine::Dataset::stateChanged, &engine::Dataset::activeChanged})
        connect(&dm.TDetalle, senal, this, &TFDetalle1::mostrarDescripcion);
    connect(&dm.TAlicuotas, &engine::Dataset::dataChanged, this, &TFDetalle1::mostrarDescripcion);

    connect(aceptar_, &QPushButton::clicked, this, &TFDetalle1::onAceptar);
    connect(cancelar_, &QPushButton::clicked, this, &TFDetalle1::reject);
    connect(salir_, &QPushButton::clicked, this, &TFDetalle1::reject);
    mostrarDescripcion();
}

void TFDetalle1::showEvent(QShowEvent* event)
{
    // Centred on the screen it was opened from.
    if (QWidget* p = parentWidget())
        move(p->window()->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
    fecha_->setFocus(Qt::OtherFocusReason);
}

bool TFDetalle1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == fecha_) {
        // Typing starts at the first digit of the mask, whatever brought the focus here; a date
        // already there is selected, so typing replaces it.
        watched->event(event);
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !fecha_->isModified()) {
            if (dm_.TDetalle.active() && dm_.TDetalle.fieldByName(QStringLiteral("Fecha_Retencion")).isNull())
                fecha_->home(false);
            else
                fecha_->selectAll();
        }
        return true;
    }
    if (event->type() != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    const auto regla = reglas_.constFind(watched);
    if (regla == reglas_.constEnd())
        return QDialog::eventFilter(watched, event);
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
    // A message box or a dropped-down list took the focus for a moment: the user has not left.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
        return false;
    auto* control = static_cast<QWidget*>(watched);
    // The control gives its text to the field first, so the rule sees what was typed. A field
    // that refused the text keeps the focus in its control, and the rule does not run.
    watched->event(event);
    if (QApplication::focusWidget() == control)
        return true;
    if (!controlador_.alSalir(regla.value())) {
        // Refused: the focus goes back, and the click that took it away does nothing.
        if (motivo == Qt::MouseFocusReason)
            AnularPulsacion::instalar(control);
        control->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void TFDetalle1::onAceptar()
{
    if (!widgets::commitPendingEdits(this))
        return;
    if (controlador_.aceptar() != ControladorDetalle::Resultado::Guardado)
        return;
    fecha_->setFocus(Qt::OtherFocusReason);
    // The line is stored: nothing is left to discard, and the caller sees the Rejected result.
    QDialog::reject();
}

void TFDetalle1::reject()
{
    controlador_.cancelar();
    QDialog::reject();
}

void TFDetalle1::mostrarDescripcion()
{
    QString texto;
    if (dm_.TDetalle.active() && dm_.TAlicuotas.active()) {
        const QString codigo = dm_.TDetalle.fieldByName(QStringLiteral("CodAlic")).asString();
        if (!codigo.isEmpty())
            texto = dm_.TAlicuotas.lookup(QStringLiteral("CODIGO"), {codigo}, QStringLiteral("DESCRIPCION")).toString();
    }
    if (descripcion_->toPlainText() != texto)
        descripcion_->setPlainText(texto);
}
