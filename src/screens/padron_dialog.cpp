/*
 * Two dialogs maintain the registry held in Tretenido2. TFRetenido shows it in a grid with Nuevo,
 * Modificar, Borrar and Salir buttons. Nuevo, Modificar and a double-click ask its
 * ControladorPadron to start or change a row, and open the TFARetenido passed in only if the
 * dataset is then editing. TFARetenido is a form bound to the fields of that row. Its Aceptar
 * commits what the controls hold and then asks its own controller to store the row, closing only
 * if both succeed. Its reject tells the controller to cancel. Each dialog holds its own controller
 * over the same data module.
 */
#include "screens/padron_dialog.h"

#include "data/data_module.h"
#include "screens/listas_geograficas.h"
#include "widgets/data_control.h"
#include "widgets/db_combo_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_grid.h"
#include "widgets/enter_as_tab.h"
#include "widgets/exec_modal.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFRetenido::TFRetenido(TData1& dm, TFARetenido& edicion, QWidget* parent)
    : QDialog(parent), dm_(dm), edicion_(edicion), controlador_(dm)
{
    setObjectName(QStringLiteral("TFRetenido"));
    setWindowTitle(QStringLiteral("Padron de Percibidos"));

    grilla_ = new widgets::DbGrid;
    // The first argument is the field shown, the second the header text, then a fixed width in
    // pixels.
    grilla_->addColumn(QStringLiteral("Razon_Social_R"), QStringLiteral("Razon Social"), 240);
    grilla_->addColumn(QStringLiteral("CUIT"), QStringLiteral("CUIT"), 100, Qt::AlignRight | Qt::AlignVCenter);
    grilla_->addColumn(QStringLiteral("InscripcionIIBB_R"), QStringLiteral("IIBB"), 100, Qt::AlignRight | Qt::AlignVCenter);
    grilla_->addColumn(QStringLiteral("Domicilio_R"), QStringLiteral("Domicilio"), 200);
    grilla_->addColumn(QStringLiteral("Localidad"), QStringLiteral("Localidad"), 150);
    grilla_->addColumn(QStringLiteral("CodigoPostal"), QStringLiteral("C.P."), 50);
    grilla_->addColumn(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 160);
    grilla_->setDataset(&dm.Tretenido2); // after the columns, so the current row is selected
    grilla_->setMinimumSize(1010, 380);

    auto* grupo = new QGroupBox(QStringLiteral("Percibidos"));
    auto* lg = new QVBoxLayout(grupo);
    lg->addWidget(grilla_);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    // The buttons are not kept in members. boton() finds them again by this exact text, ampersand
    // included, so a text changed here must change in every boton() call as well.
    const QStringList textos{QStringLiteral("&Nuevo"), QStringLiteral("&Modificar"), QStringLiteral("&Borrar"),
                             QStringLiteral("&Salir")};
    for (const QString& t : textos) {
        auto* b = new QPushButton(t);
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botones);
    l->setSizeConstraint(QLayout::SetFixedSize);
    widgets::installEnterAsTab(this);

    connect(boton(QStringLiteral("&Nuevo")), &QPushButton::clicked, this, [this] { editar(true); });
    connect(boton(QStringLiteral("&Modificar")), &QPushButton::clicked, this, [this] { editar(false); });
    connect(grilla_, &widgets::DbGrid::recordDoubleClicked, this, [this] { editar(false); });
    // The button is looked up again inside the lambda and stays disabled while the controller
    // deletes.
    connect(boton(QStringLiteral("&Borrar")), &QPushButton::clicked, this, [this] {
        auto* b = boton(QStringLiteral("&Borrar"));
        b->setEnabled(false);
        controlador_.borrar();
        b->setEnabled(true);
    });
    // Salir accepts the dialog and does nothing else.
    connect(boton(QStringLiteral("&Salir")), &QPushButton::clicked, this, &QDialog::accept);
}

QPushButton* TFRetenido::boton(const QString& texto) const
{
    // A linear search over every QPushButton child. It returns the first whose text matches
    // exactly, or nullptr when none matches.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

void TFRetenido::editar(bool nuevo)
{
    if (nuevo)
        controlador_.nuevo();
    else
        controlador_.modificar();
    // The form opens only if the controller left the dataset editing. Otherwise only the focus
    // returns to the grid.
    if (dm_.Tretenido2.isEditing())
        widgets::execModal(edicion_);
    // Runs after the modal form has closed, or at once when it was not opened.
    grilla_->setFocus();
}

TFARetenido::TFARetenido(TData1& dm, QWidget* parent) : QDialog(parent), controlador_(dm)
{
    setObjectName(QStringLiteral("TFARetenido"));
    setWindowTitle(QStringLiteral("Percibido"));
    // The title bar has no close or system buttons, so the form ends through Aceptar, Cancelar or
    // Escape. Escape and Cancelar both reach reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* nombre = new widgets::DbEdit(&dm.Tretenido2, QStringLiteral("Razon_Social_R"));
    // Name and address are kept in upper case as they are typed, like the locality and province
    // lists.
    nombre->setCharCase(widgets::CharCase::Upper);
    nombre->setMinimumWidth(340);
    auto* cuit = new widgets::DbEdit(&dm.Tretenido2, QStringLiteral("CUIT"));
    // The CUIT takes at most 11 characters, the IIBB number 13 and the postal code 4.
    cuit->setMaxChars(11);
    auto* iibb = new widgets::DbEdit(&dm.Tretenido2, QStringLiteral("InscripcionIIBB_R"));
    iibb->setMaxChars(13);
    auto* domicilio = new widgets::DbEdit(&dm.Tretenido2, QStringLiteral("Domicilio_R"));
    domicilio->setCharCase(widgets::CharCase::Upper);
    auto* localidad = new widgets::DbComboBox(&dm.Tretenido2, QStringLiteral("Localidad"));
    // Localities use the variant that ends in an empty entry, so a blank locality can be chosen.
    // The province list has no such entry.
    localidad->setItems(listas::localidadesConVacia());
    localidad->setCharCase(widgets::CharCase::Upper);
    localidad->setMaxVisibleItems(15);
    auto* cp = new widgets::DbEdit(&dm.Tretenido2, QStringLiteral("CodigoPostal"));
    cp->setMaxChars(4);
    auto* provincia = new widgets::DbComboBox(&dm.Tretenido2, QStringLiteral("Provincia"));
    provincia->setItems(listas::provincias());
    provincia->setCharCase(widgets::CharCase::Upper);
    provincia->setMaxVisibleItems(15);

    auto* grupo = new QGroupBox(QStringLiteral("Datos del Percibido"));
    auto* f = new QFormLayout(grupo);
    f->addRow(QStringLiteral("Razon Social"), nombre);
    f->addRow(QStringLiteral("C.U.I.T."), cuit);
    f->addRow(QStringLiteral("Nro. Ingresos Brutos"), iibb);
    f->addRow(QStringLiteral("Dirección"), domicilio);
    f->addRow(QStringLiteral("Localidad"), localidad);
    f->addRow(QStringLiteral("Codigo Postal"), cp);
    f->addRow(QStringLiteral("Provincia"), provincia);

    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    aceptar_->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addWidget(cancelar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botones);
    l->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* orden[] = {nombre, cuit, iibb, domicilio, localidad, cp, provincia, aceptar_, cancelar};
    for (size_t i = 0; i + 1 < std::size(orden); ++i)
        setTabOrder(orden[i], orden[i + 1]);
    // Remembered for showEvent, which puts the focus on the name each time the form is shown.
    primero_ = nombre;
    widgets::installEnterAsTab(this);

    connect(aceptar_, &QPushButton::clicked, this, &TFARetenido::onAceptar);
    connect(cancelar, &QPushButton::clicked, this, &TFARetenido::reject);
}

void TFARetenido::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    primero_->setFocus();
}

void TFARetenido::onAceptar()
{
    aceptar_->setEnabled(false);
    // The && stops early: if any control refuses its pending text, the controller is not asked to
    // store the row.
    const bool ok = widgets::commitPendingEdits(this) && controlador_.aceptar();
    aceptar_->setEnabled(true);
    // On failure the form stays open, so the user can correct the data and press Aceptar again.
    if (ok)
        accept();
}

void TFARetenido::reject()
{
    // The controller cancels before the dialog closes, for Cancelar and Escape alike.
    controlador_.cancelar();
    QDialog::reject();
}
