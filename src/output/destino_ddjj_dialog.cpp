/*
 * Builds the destination dialog: a read-only period row, a drive combo, a read-only folder line
 * and a folder tree over a QFileSystemModel, plus Default Directory, Start and Back. The chosen
 * drive and folder, and the generation itself, live in a ControladorDestino. Each handler passes
 * the user's choice to it and then redraws from what it reports, through mostrarDestino and
 * seleccionarCarpeta. The sincronizando_ flag is raised while the code itself moves the combo or
 * tree, so onCarpeta does not send those moves back to the controller. The public constructor that
 * runs decides whether the drives and printing service are owned or borrowed.
 */
#include "output/destino_ddjj_dialog.h"

#include "data/data_module.h"
#include "output/formularios_qt.h"
#include "output/impresion_qt.h"
#include "platform/drives/system_drives.h"
#include "widgets/db_edit.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Un campo de la declaración que sólo se muestra: no se escribe en él y Tab lo saltea.
widgets::DbEdit* mostrador(engine::Dataset& ds, const char* campo, int letras)
{
    // The field is shown but not written to or tabbed into: ClickFocus keeps it out of the Tab
    // chain, and its width is the given number of average characters plus a fixed margin.
    auto* e = new widgets::DbEdit(&ds, QString::fromLatin1(campo));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setFixedWidth(letras * e->fontMetrics().averageCharWidth() + 14);
    return e;
}

// Si `carpeta` es `ancestro` o está dentro de él.
bool estaDentro(const QString& carpeta, const QString& ancestro)
{
    // cleanPath normalizes both paths, and the appended '/' stops a sibling prefix from matching:
    // "/datos/ddjj" is inside "/datos", but "/datosx" is not. A root that already ends in '/' is
    // used as is.
    const QString c = QDir::cleanPath(carpeta);
    const QString a = QDir::cleanPath(ancestro);
    return c == a || c.startsWith(a.endsWith(QLatin1Char('/')) ? a : a + QLatin1Char('/'));
}

} // namespace

// Owning form: it creates the system drives and the default printing service and passes null
// borrowed pointers, so the private constructor binds its references to the owned objects.
TFDestinoDDJJ::TFDestinoDDJJ(TData1& dm, QWidget* parent)
    : TFDestinoDDJJ(dm, std::make_unique<drives::SystemDrives>(), nullptr, std::make_unique<salida::ServicioImpresion>(),
                    nullptr, parent)
{
}

// Borrowed form: nothing is owned, so the caller's objects must outlive the dialog.
TFDestinoDDJJ::TFDestinoDDJJ(TData1& dm, drives::Drives& unidades, salida::ServicioImpresion& impresion, QWidget* parent)
    : TFDestinoDDJJ(dm, nullptr, &unidades, nullptr, &impresion, parent)
{
}

// The references bind in declaration order, and unidadesPropias_ and impresionPropia_ are declared
// before impresion_ and controlador_. The owned objects therefore exist before anything refers to
// them; reordering the fields would break this.
TFDestinoDDJJ::TFDestinoDDJJ(TData1& dm, std::unique_ptr<drives::Drives> propias, drives::Drives* unidades,
                             std::unique_ptr<salida::ServicioImpresion> propio, salida::ServicioImpresion* impresion,
                             QWidget* parent)
    : QDialog(parent), dm_(dm), unidadesPropias_(std::move(propias)), impresionPropia_(std::move(propio)),
      impresion_(impresion ? *impresion : *impresionPropia_), controlador_(dm, unidades ? *unidades : *unidadesPropias_)
{
    setObjectName(QStringLiteral("TFDestinoDDJJ"));
    setWindowTitle(QStringLiteral("Destino de la Declaración Jurada"));

    // A null print result becomes an empty message, which the controller treats as nothing to
    // report.
    controlador_.setImprimirCopias([this](const QString& codigo) {
        const auto r = salida::imprimirCopiasDePresentacion(dm_, codigo, impresion_);
        return r ? r->mensaje() : QString();
    });

    // El período de la declaración.
    auto* datos = new QGroupBox(QStringLiteral("  Datos de la Declaración Jurada a Presentar  "));
    datos->setObjectName(QStringLiteral("DatosDeclaracion"));
    auto* gd = new QGridLayout(datos);
    gd->setHorizontalSpacing(8);
    gd->addWidget(new QLabel(QStringLiteral("Año")), 0, 0);
    gd->addWidget(new QLabel(QStringLiteral("Mes")), 0, 1);
    gd->addWidget(mostrador(dm.TAnticipo, "Anio", 6), 1, 0);
    gd->addWidget(mostrador(dm.TAnticipo, "Anticipo", 4), 1, 1);
    gd->addWidget(mostrador(dm.TAnticipo, "mes", 14), 1, 2);
    gd->setColumnStretch(3, 1);

    // Adónde va el archivo.
    auto* destino = new QGroupBox(QStringLiteral("Destino de la Declaración"));
    destino->setObjectName(QStringLiteral("Destino"));
    unidades_ = new QComboBox;
    unidades_->setObjectName(QStringLiteral("Unidad"));
    // The drive list is filled once, at construction.
    unidades_->addItems(controlador_.unidades());
    unidades_->setMinimumContentsLength(6);
    carpeta_ = new QLineEdit;
    carpeta_->setObjectName(QStringLiteral("Carpeta"));
    carpeta_->setReadOnly(true);
    carpeta_->setFocusPolicy(Qt::ClickFocus);
    carpeta_->setMinimumWidth(420);

    modelo_ = new QFileSystemModel(this);
    // The tree lists only directories and drives, without "." and "..", and cannot rename or move
    // them.
    modelo_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo_->setReadOnly(true);
    // The model watches from the filesystem root; mostrarDestino then narrows the tree to the
    // selected drive.
    modelo_->setRootPath(QDir::rootPath());
    arbol_ = new QTreeView;
    arbol_->setObjectName(QStringLiteral("Carpetas"));
    arbol_->setModel(modelo_);
    // Every column but the name is hidden.
    for (int c = 1; c < modelo_->columnCount(); ++c)
        arbol_->hideColumn(c);
    arbol_->setHeaderHidden(true);
    arbol_->setSelectionMode(QAbstractItemView::SingleSelection);
    arbol_->setMinimumHeight(220);
    // This label takes the tree's place when the selected drive has no root to show.
    sinDisquete_ = new QLabel(QStringLiteral("No hay un disquete legible en la unidad A:"));
    sinDisquete_->setAlignment(Qt::AlignCenter);
    sinDisquete_->setFrameShape(QFrame::StyledPanel);
    sinDisquete_->setMinimumHeight(220);
    sinDisquete_->hide();
    porDefecto_ = new QPushButton(QStringLiteral("Directorio por Defecto"));

    auto* gt = new QGridLayout(destino);
    gt->addWidget(new QLabel(QStringLiteral("Unidad")), 0, 0);
    auto* filaUnidad = new QHBoxLayout;
    filaUnidad->addWidget(unidades_);
    filaUnidad->addStretch(1);
    filaUnidad->addWidget(porDefecto_);
    gt->addLayout(filaUnidad, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Carpeta")), 1, 0);
    gt->addWidget(carpeta_, 1, 1);
    gt->addWidget(arbol_, 2, 0, 1, 2);
    gt->addWidget(sinDisquete_, 3, 0, 1, 2);
    gt->setColumnStretch(1, 1);
    gt->setRowStretch(2, 1);

    comenzar_ = new QPushButton(QStringLiteral("&Comenzar"));
    volver_ = new QPushButton(QStringLiteral("&Volver"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(comenzar_);
    botones->addWidget(volver_);

    auto* l = new QVBoxLayout(this);
    l->addWidget(datos);
    l->addWidget(destino, 1);
    l->addLayout(botones);

    // The folder line and the period fields are ClickFocus, so they are left out of this chain.
    setTabOrder(unidades_, porDefecto_);
    setTabOrder(porDefecto_, arbol_);
    setTabOrder(arbol_, comenzar_);
    setTabOrder(comenzar_, volver_);

    // activated fires only on the user's own choice, not on the setCurrentIndex calls in
    // mostrarDestino.
    connect(unidades_, &QComboBox::activated, this, &TFDestinoDDJJ::onUnidad);
    connect(arbol_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFDestinoDDJJ::onCarpeta);
    // The model loads folders asynchronously, so the selection has to be reapplied as each one
    // arrives.
    connect(modelo_, &QFileSystemModel::directoryLoaded, this, &TFDestinoDDJJ::alCargarCarpeta);
    connect(porDefecto_, &QPushButton::clicked, this, &TFDestinoDDJJ::onPorDefecto);
    connect(comenzar_, &QPushButton::clicked, this, &TFDestinoDDJJ::onComenzar);
    connect(volver_, &QPushButton::clicked, this, &TFDestinoDDJJ::reject);
}

TFDestinoDDJJ::~TFDestinoDDJJ() = default;

void TFDestinoDDJJ::showEvent(QShowEvent* event)
{
    // Cada vez que se abre: la carpeta de la base se vuelve a leer y el destino es el de siempre.
    controlador_.alActivar();
    mostrarDestino();
    // The button starts enabled each time the dialog is shown.
    comenzar_->setEnabled(true);
    QDialog::showEvent(event);
    // Lo que tenía el foco la vez anterior no cuenta: se empieza por "&Comenzar".
    comenzar_->setFocus(Qt::OtherFocusReason);
}

void TFDestinoDDJJ::mostrarDestino()
{
    // The flag stays up for the whole redraw so the combo and tree updates below do not reach
    // onCarpeta.
    sincronizando_ = true;
    // findText returns -1 for a drive the combo lacks, and the current item is then left as it is.
    const int i = unidades_->findText(controlador_.unidad());
    if (i >= 0)
        unidades_->setCurrentIndex(i);
    carpeta_->setText(controlador_.carpeta());

    // La lista de carpetas muestra la unidad: todo el sistema de archivos en "C:", el volumen del
    // disquete en "A:" (nada, si no hay disquete).
    const QString raiz = controlador_.raizDeUnidad(controlador_.unidad());
    const bool conVolumen = !raiz.isEmpty();
    arbol_->setVisible(conVolumen);
    sinDisquete_->setVisible(!conVolumen);
    if (conVolumen) {
        // An invalid root index shows the model's top level, which puts the root itself in the
        // tree as its first folder.
        if (raiz == QDir::rootPath())
            arbol_->setRootIndex(QModelIndex()); // la raíz misma, como primera carpeta
        else
            arbol_->setRootIndex(modelo_->index(raiz));
        seleccionarCarpeta();
    }
    sincronizando_ = false;
}

void TFDestinoDDJJ::seleccionarCarpeta()
{
    // With no folder on disk there is nothing to select.
    const QString enDisco = controlador_.carpetaEnDisco();
    if (enDisco.isEmpty())
        return;
    // The index is invalid while the path is not yet loaded into the model; alCargarCarpeta
    // retries when it loads.
    const QModelIndex indice = modelo_->index(QDir::fromNativeSeparators(enDisco));
    if (!indice.isValid())
        return;
    // The flag is saved and restored rather than cleared, because mostrarDestino calls this with
    // the flag already up.
    const bool antes = sincronizando_;
    sincronizando_ = true;
    // Every ancestor is expanded so the selected item can actually be seen.
    for (QModelIndex p = indice.parent(); p.isValid(); p = p.parent())
        arbol_->expand(p);
    arbol_->setCurrentIndex(indice);
    arbol_->scrollTo(indice, QAbstractItemView::PositionAtCenter);
    sincronizando_ = antes;
}

void TFDestinoDDJJ::alCargarCarpeta(const QString& ruta)
{
    // Las carpetas se leen de a poco: cuando llega una de las que llevan a la elegida, la elegida
    // vuelve a quedar a la vista.
    const QString enDisco = QDir::fromNativeSeparators(controlador_.carpetaEnDisco());
    // The selection is reapplied only when the loaded folder is the chosen one or one of its
    // ancestors: with "/base/ddjj" chosen, loading "/base" reselects, while loading "/otra" does
    // not.
    if (!enDisco.isEmpty() && arbol_->isVisible() && estaDentro(enDisco, ruta))
        seleccionarCarpeta();
}

void TFDestinoDDJJ::onUnidad(int indice)
{
    // The drive is passed as its text, so the combo order does not matter to the controller.
    controlador_.elegirUnidad(unidades_->itemText(indice));
    mostrarDestino();
}

void TFDestinoDDJJ::onCarpeta()
{
    // Selection moves made by the code itself are ignored.
    if (sincronizando_)
        return;
    const QModelIndex indice = arbol_->currentIndex();
    if (!indice.isValid())
        return;
    // The line shows the folder as the controller keeps it, not the raw path taken from the model.
    controlador_.elegirCarpeta(modelo_->filePath(indice));
    carpeta_->setText(controlador_.carpeta());
}

void TFDestinoDDJJ::onPorDefecto()
{
    controlador_.directorioPorDefecto();
    mostrarDestino();
}

void TFDestinoDDJJ::onComenzar()
{
    // Disabling the button blocks a second click while the generation runs.
    comenzar_->setEnabled(false);
    // "&Comenzar" vuelve a quedar habilitado pase lo que pase.
    struct Rehabilitar {
        QPushButton* b;
        ~Rehabilitar() { b->setEnabled(true); }
    } rehabilitar{comenzar_};
    // Only a Generado result closes the dialog; any other result leaves it open for another try.
    if (controlador_.comenzar() == salida::ControladorDestino::Resultado::Generado) {
        accept();
        return;
    }
    // Mientras estuvo apagado el foco pasó a "&Volver"; para volver a intentar, vuelve aquí.
    comenzar_->setEnabled(true);
    if (isVisible())
        comenzar_->setFocus(Qt::OtherFocusReason);
}
