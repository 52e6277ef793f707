/*
 * Asks for the year and month of a new declaration. The year combo is bound to the Anio field of
 * TAnticipo, while the month combo is a plain QComboBox whose index, not its text, goes to the
 * controller. "&Grabar" reads the year back from the field, passes year and month index to
 * ControladorDeclaraciones::grabarDeclaracion and accepts the dialog. Every way of closing passes
 * through done, which calls cerrarCreacion before the base class finishes, so a row that was not
 * stored is discarded on each path.
 */
#include "screens/nueva_declaracion_dialog.h"

#include "data/data_module.h"
#include "widgets/db_combo_box.h"
#include "widgets/enter_as_tab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFNuevoAnticipo::TFNuevoAnticipo(TData1& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), controlador_(dm), anio_(new widgets::DbComboBox(&dm.TAnticipo, QStringLiteral("Anio"))),
      mes_(new QComboBox), grabar_(new QPushButton(QStringLiteral("&Grabar"))),
      cancelar_(new QPushButton(QStringLiteral("&Cancelar")))
{
    setObjectName(QStringLiteral("TFNuevoAnticipo"));
    setWindowTitle(QStringLiteral("Declaración Mensual"));
    // A caption without buttons: the dialog closes through its own buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    anio_->setEditable(false);
    // Both lists come from the controller, so the month index sent in onGrabar matches the order
    // of meses().
    anio_->setItems(ControladorDeclaraciones::anios());
    anio_->setMaxVisibleItems(12);
    mes_->setEditable(false);
    mes_->addItems(ControladorDeclaraciones::meses());
    mes_->setMaxVisibleItems(12);
    // An index of -1 leaves the month blank. showEvent sets it again so that each opening starts
    // empty.
    mes_->setCurrentIndex(-1);
    mes_->setMinimumContentsLength(11);
    // Both combos are sized for 11 characters rather than their longest item, so the two fields
    // line up in the form.
    mes_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    anio_->setMinimumContentsLength(11);
    anio_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* grupo = new QGroupBox(QStringLiteral("Datos de la Declaración Mensual"));
    auto* campos = new QFormLayout(grupo);
    campos->setContentsMargins(16, 12, 16, 12);
    campos->setHorizontalSpacing(16);
    campos->addRow(QStringLiteral("Año"), anio_);
    campos->addRow(QStringLiteral("Mes"), mes_);

    // With no auto-default button, Enter is not taken by a default button press and stays with
    // installEnterAsTab.
    grabar_->setAutoDefault(false);
    cancelar_->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(grabar_);
    botones->addWidget(cancelar_);

    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botones);
    l->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(anio_, mes_);
    setTabOrder(mes_, grabar_);
    setTabOrder(grabar_, cancelar_);
    widgets::installEnterAsTab(this);

    connect(grabar_, &QPushButton::clicked, this, &TFNuevoAnticipo::onGrabar);
    connect(cancelar_, &QPushButton::clicked, this, &TFNuevoAnticipo::reject);
}

void TFNuevoAnticipo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every opening starts with no month picked; the year shows the new, empty row.
    mes_->setCurrentIndex(-1);
    anio_->setFocus();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TFNuevoAnticipo::onGrabar()
{
    grabar_->setEnabled(false);
    const engine::Field& anio = dm_.TAnticipo.fieldByName(QStringLiteral("Anio"));
    // The year counts only while the dataset is editing and the field holds a value. A null Anio,
    // or a dataset no longer editing, sends 0.
    const int elegido = dm_.TAnticipo.isEditing() && !anio.isNull() ? int(anio.asInteger()) : 0;
    // currentIndex is -1 when no month was picked, and the controller receives it as -1.
    controlador_.grabarDeclaracion(elegido, mes_->currentIndex());
    grabar_->setEnabled(true);
    // Accepts whether or not the controller stored the row. accept reaches done, so cerrarCreacion
    // runs here as well.
    accept();
}

void TFNuevoAnticipo::done(int result)
{
    // Closing in any way discards a new row that was not stored.
    controlador_.cerrarCreacion();
    // cerrarCreacion runs before the base done, so the row is settled while the dialog is still
    // open.
    QDialog::done(result);
}
