/*
 * Builds the dialog that edits the agent's record: a group with name, CUIT and IIBB number, and
 * two address groups side by side, each field bound to a field of the data module's TAgente
 * dataset. Showing the dialog hands control to the ControladorAgente. Grabar commits pending edits
 * and saves through the controller, then pauses on a status message before closing. Every exit
 * through reject runs the controller's exit step first.
 */
#include "screens/agente_dialog.h"

#include "data/data_module.h"
#include "screens/listas_geograficas.h"
#include "widgets/data_control.h"
#include "widgets/db_combo_box.h"
#include "widgets/db_edit.h"
#include "widgets/enter_as_tab.h"

#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds an edit bound to a TAgente field; a max of 0 or less skips setMaxChars and leaves the
// edit's own limit.
widgets::DbEdit* texto(TData1& dm, const char* campo, widgets::CharCase c = widgets::CharCase::Normal, int max = 0)
{
    auto* e = new widgets::DbEdit(&dm.TAgente, QString::fromLatin1(campo));
    e->setCharCase(c);
    if (max > 0)
        e->setMaxChars(max);
    return e;
}

// A bound combo with a fixed item list, upper-case text and up to 15 visible rows.
widgets::DbComboBox* lista(TData1& dm, const char* campo, const QStringList& items)
{
    auto* c = new widgets::DbComboBox(&dm.TAgente, QString::fromLatin1(campo));
    c->setItems(items);
    c->setCharCase(widgets::CharCase::Upper);
    c->setMaxVisibleItems(15);
    return c;
}

} // namespace

TFAgente::TFAgente(TData1& dm, QWidget* parent) : QDialog(parent), controlador_(dm)
{
    setObjectName(QStringLiteral("TFAgente"));
    setWindowTitle(QStringLiteral("Agente de Percepción"));
    // Fixed size, no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* nombre = texto(dm, "Razon_Social", widgets::CharCase::Upper);
    // Length caps: 11 characters for the CUIT, 13 for the IIBB number and 4 for each postal code.
    auto* cuit = texto(dm, "CUIT", widgets::CharCase::Normal, 11);
    auto* iibb = texto(dm, "InscripcionIIBB", widgets::CharCase::Normal, 13);
    auto* domFiscal = texto(dm, "DomicilioFiscal", widgets::CharCase::Upper);
    auto* locFiscal = lista(dm, "LocalidadFiscal", listas::localidades());
    auto* cpFiscal = texto(dm, "CPFiscal", widgets::CharCase::Normal, 4);
    auto* provFiscal = lista(dm, "ProvinciaFiscal", listas::provincias());
    auto* domComercial = texto(dm, "DomicilioComercial", widgets::CharCase::Upper);
    auto* locComercial = lista(dm, "LocalidadComercial", listas::localidades());
    auto* cpComercial = texto(dm, "CPComercial", widgets::CharCase::Normal, 4);
    auto* provComercial = lista(dm, "ProvinciaComercial", listas::provincias());
    // The wide free-text and list fields share one minimum width of 320 pixels.
    for (QWidget* w : std::initializer_list<QWidget*>{nombre, domFiscal, domComercial, locFiscal, locComercial, provFiscal,
                                                      provComercial})
        w->setMinimumWidth(320);

    auto* datos = new QGroupBox(QStringLiteral("Datos del Agente"));
    auto* fd = new QFormLayout(datos);
    fd->addRow(QStringLiteral("Razon Social"), nombre);
    fd->addRow(QStringLiteral("C.U.I.T."), cuit);
    fd->addRow(QStringLiteral("Nro. Inscripción en Ingresos Brutos"), iibb);

    auto* fiscal = new QGroupBox(QStringLiteral("Fiscal"));
    auto* ff = new QFormLayout(fiscal);
    ff->addRow(QStringLiteral("Domicilio"), domFiscal);
    ff->addRow(QStringLiteral("Localidad"), locFiscal);
    ff->addRow(QStringLiteral("C.P."), cpFiscal);
    ff->addRow(QStringLiteral("Provincia"), provFiscal);
    auto* comercial = new QGroupBox(QStringLiteral("Comercial"));
    auto* fc = new QFormLayout(comercial);
    fc->addRow(QStringLiteral("Domicilio"), domComercial);
    fc->addRow(QStringLiteral("Localidad"), locComercial);
    fc->addRow(QStringLiteral("C.P."), cpComercial);
    fc->addRow(QStringLiteral("Provincia:"), provComercial);
    auto* domicilios = new QGroupBox(QStringLiteral("Domicilios"));
    auto* ld = new QHBoxLayout(domicilios);
    ld->addWidget(fiscal);
    ld->addWidget(comercial);

    grabar_ = new QPushButton(QStringLiteral("&Grabar"));
    salir_ = new QPushButton(QStringLiteral("&Salir"));
    // Neither button takes the default role when it has focus, so Enter on a focused field does
    // not press it.
    grabar_->setAutoDefault(false);
    salir_->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(grabar_);
    botones->addWidget(salir_);

    estado_ = new QLabel;
    estado_->setObjectName(QStringLiteral("barraDeEstado"));
    estado_->setFrameShape(QFrame::StyledPanel);
    estado_->setFrameShadow(QFrame::Sunken);
    // The status label keeps one text line of height plus 6 pixels even when empty, so the
    // fixed-size dialog does not grow when a message appears.
    estado_->setMinimumHeight(estado_->fontMetrics().height() + 6);

    auto* l = new QVBoxLayout(this);
    l->addWidget(datos);
    l->addWidget(domicilios);
    l->addLayout(botones);
    l->addWidget(estado_);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    l->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* orden[] = {nombre, cuit, iibb, domFiscal, locFiscal, cpFiscal, provFiscal, domComercial, locComercial,
                        cpComercial, provComercial, grabar_, salir_};
    // Links each widget to the next in visual order; the 13 widgets give 12 setTabOrder calls,
    // ending at salir_.
    for (size_t i = 0; i + 1 < std::size(orden); ++i)
        setTabOrder(orden[i], orden[i + 1]);
    widgets::installEnterAsTab(this);

    connect(grabar_, &QPushButton::clicked, this, &TFAgente::onGrabar);
    // Salir goes through the overridden reject, so the controller's exit step runs for the button
    // as it does for Escape.
    connect(salir_, &QPushButton::clicked, this, &TFAgente::reject);
}

void TFAgente::showEvent(QShowEvent* event)
{
    // The controller is prepared before the base showEvent, and any old status text is cleared
    // each time the dialog is shown.
    controlador_.alMostrar();
    estado_->clear();
    QDialog::showEvent(event);
    // After the base show, focus goes to the first DbEdit that findChild returns, if there is one.
    if (QWidget* primero = findChild<widgets::DbEdit*>())
        primero->setFocus();
}

void TFAgente::onGrabar()
{
    // Grabar is disabled at once, so a second click cannot start another save while this one runs.
    grabar_->setEnabled(false);
    // Pending edits are committed first and the save runs only if that succeeds; if either fails,
    // Grabar is enabled again and the dialog stays open.
    const bool ok = widgets::commitPendingEdits(this) && controlador_.grabar();
    if (!ok) {
        grabar_->setEnabled(true);
        return;
    }
    // "Cambios Guardados" stays two seconds; the screen ignores the user meanwhile but keeps
    // painting.
    estado_->setText(QString::fromLatin1(ControladorAgente::mensajeGrabado()));
    estado_->repaint();
    salir_->setEnabled(false);
    QEventLoop espera;
    // A single-shot timer quits the local loop after kEsperaGrabadoMs, giving the pause without
    // blocking repaints.
    QTimer::singleShot(ControladorAgente::kEsperaGrabadoMs, &espera, &QEventLoop::quit);
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    salir_->setEnabled(true);
    estado_->clear();
    grabar_->setEnabled(true);
    // With the buttons and status restored, accept closes with an accepted result; the
    // controller's salir runs only through reject.
    accept();
}

void TFAgente::reject()
{
    // The controller's exit step runs before the dialog closes with a rejected result.
    controlador_.salir();
    QDialog::reject();
}
