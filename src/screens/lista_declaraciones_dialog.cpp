/*
 * Lists the monthly declarations of the TAnticipo dataset in a grid bound to it, so moving in the
 * grid moves the current declaration. "&Nuevo" and "&Borrar" hand their work to a
 * ControladorDeclaraciones. After the controller starts a row, "&Nuevo" opens the creation dialog
 * given through setNuevaDeclaracion, but only while the dataset is inserting, and then asks the
 * controller to close the creation. A double-click on a row or "&Salir" accepts the dialog. Both
 * button actions run through mientrasCorre, which keeps the button disabled while its action runs.
 */
#include "screens/lista_declaraciones_dialog.h"

#include "data/data_module.h"
#include "widgets/db_grid.h"
#include "widgets/enter_as_tab.h"
#include "widgets/exec_modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The button stays disabled while its action runs; the focus it had comes back to it.
template <typename Accion>
void mientrasCorre(QPushButton* boton, Accion&& accion)
{
    // Read before disabling, because disabling a focused widget moves the focus elsewhere and
    // hasFocus would then be false.
    const bool teniaFoco = boton->hasFocus();
    boton->setEnabled(false);
    accion();
    boton->setEnabled(true);
    // The focus is given back only if the button had it and the action did not close or hide the
    // dialog.
    if (teniaFoco && boton->isVisible())
        boton->setFocus();
}

} // namespace

TFAltaAnticipo::TFAltaAnticipo(TData1& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), controlador_(dm), grilla_(new widgets::DbGrid),
      nuevo_(new QPushButton(QStringLiteral("&Nuevo"))), borrar_(new QPushButton(QStringLiteral("&Borrar"))),
      salir_(new QPushButton(QStringLiteral("&Salir")))
{
    setObjectName(QStringLiteral("TFAltaAnticipo"));
    setWindowTitle(QStringLiteral("Declaraciones Mensuales"));

    // Column widths follow the grid font. With a 7-pixel average character, the year column is 8 ×
    // 7 + 12 = 68 pixels and the month column is 16 × 7 + 12 = 124.
    const int letra = grilla_->fontMetrics().averageCharWidth();
    grilla_->addColumn(QStringLiteral("Anio"), QStringLiteral("Año"), 8 * letra + 12, Qt::AlignRight | Qt::AlignVCenter);
    grilla_->addColumn(QStringLiteral("mes"), QStringLiteral("Mes"), 16 * letra + 12);
    grilla_->horizontalHeader()->setStretchLastSection(true);
    // Bound once its columns exist, so the current declaration shows selected from the start.
    grilla_->setDataset(&dm.TAnticipo);
    // Fixed at 30 average characters plus 40 pixels wide, and 16 rows of the font height plus 6
    // pixels tall.
    grilla_->setFixedSize(30 * letra + 40, 16 * (grilla_->fontMetrics().height() + 6));

    for (QPushButton* b : {nuevo_, borrar_, salir_})
        b->setAutoDefault(false);
    auto* botones = new QVBoxLayout;
    botones->addWidget(nuevo_);
    botones->addWidget(borrar_);
    botones->addStretch();
    botones->addWidget(salir_);

    auto* l = new QHBoxLayout(this);
    l->addWidget(grilla_);
    l->addLayout(botones);
    // The dialog takes the layout's size hint and cannot be resized.
    l->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(grilla_, nuevo_);
    setTabOrder(nuevo_, borrar_);
    setTabOrder(borrar_, salir_);
    widgets::installEnterAsTab(this);

    connect(grilla_, &widgets::DbGrid::recordDoubleClicked, this, &TFAltaAnticipo::accept);
    connect(nuevo_, &QPushButton::clicked, this, &TFAltaAnticipo::onNuevo);
    connect(borrar_, &QPushButton::clicked, this, &TFAltaAnticipo::onBorrar);
    connect(salir_, &QPushButton::clicked, this, &TFAltaAnticipo::accept);
}

void TFAltaAnticipo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    grilla_->setFocus();
    // Centred on the available area of the dialog's own screen, not on the parent window.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFAltaAnticipo::onNuevo()
{
    mientrasCorre(nuevo_, [this] {
        controlador_.nuevaDeclaracion();
        // Only a row just started may be given to the creation dialog.
        if (dm_.TAnticipo.state() != engine::DatasetState::Insert)
            return;
        // nueva_ is a QPointer, so a creation dialog that was destroyed reads as null and is
        // skipped, while cerrarCreacion below still runs.
        if (nueva_)
            widgets::execModal(*nueva_);
        // Runs whatever result the creation dialog ended with, and also when no dialog was set.
        controlador_.cerrarCreacion();
    });
}

void TFAltaAnticipo::onBorrar()
{
    mientrasCorre(borrar_, [this] { controlador_.borrarDeclaracion(); });
}
