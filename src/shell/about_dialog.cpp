/*
 * Builds the program's About box. A raised panel holds an image, two title lines, a resolution
 * line, the version and the program icon. Below them sit a separator and two centred lines, with
 * an OK button under the panel. The texts come from the banner constants, and the version from
 * TOKBottomDlg::version(). The size is fixed once the layouts are built, and the dialog centres
 * itself on its screen each time it is shown.
 */
#include "shell/about_dialog.h"

#include "shell/banner_texts.h"
#include "shell/jpeg_image.h"
#include "shell/program_icon.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Makes a label in Arial with the given point size, weight and colour. Plain-text format makes any
// markup in the string show literally instead of being rendered.
QLabel* texto(const QString& t, int puntos, bool negrita, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    QPalette p = l->palette();
    // The colour goes through the palette's WindowText role, which QLabel uses to paint its text.
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

// The only place the version text is defined, and the panel shows it.
QString TOKBottomDlg::version() { return QStringLiteral("Version 2.3"); }

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Acerca de"));
    // A plain dialog border: no resizing, no help button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const QColor verde = shell::kVerdeAzulado;
    const QColor marino = shell::kAzulMarino;

    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("Panel1"));
    marco->setFrameStyle(QFrame::Panel | QFrame::Raised);
    marco->setLineWidth(2);

    auto* imagen = new QLabel(marco);
    imagen->setObjectName(QStringLiteral("ProgramIcon"));
    const QImage jpeg = shell::cargarJpeg(shell::kImagenAcercaDe);
    // If the embedded JPEG does not decode, the label is left without a pixmap and the text column
    // takes the row.
    if (!jpeg.isNull())
        imagen->setPixmap(QPixmap::fromImage(jpeg));
    imagen->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* titulo1 = texto(QStringLiteral("Declaración Jurada "), 14, true, verde, marco);
    auto* titulo2 = texto(QStringLiteral("Agentes de Percepción"), 14, true, verde, marco);
    auto* resolucion = texto(shell::kLineaResolucion, 9, true, verde, marco);
    // The resolution line wraps inside the right column. Its minimum width is set near the end of
    // the constructor, before the size is fixed.
    resolucion->setWordWrap(true);
    auto* version = texto(TOKBottomDlg::version(), 11, true, marino, marco);
    version->setObjectName(QStringLiteral("Version"));

    auto* icono = new QLabel(marco);
    icono->setObjectName(QStringLiteral("Icono"));
    icono->setPixmap(shell::iconoPrograma(48));

    auto* direccion = texto(shell::kLineaDireccion, 10, true, marino, marco);
    auto* gobierno = texto(shell::kLineaGobierno, 10, false, marino, marco);
    direccion->setAlignment(Qt::AlignCenter);
    gobierno->setAlignment(Qt::AlignCenter);

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(6);
    derecha->addWidget(titulo1);
    derecha->addWidget(titulo2);
    derecha->addSpacing(6);
    derecha->addWidget(resolucion);
    derecha->addSpacing(6);
    auto* filaVersion = new QHBoxLayout;
    filaVersion->addWidget(version);
    // The stretch pushes the icon to the right edge of the version row.
    filaVersion->addStretch(1);
    filaVersion->addWidget(icono);
    derecha->addLayout(filaVersion);
    derecha->addStretch(1);

    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(14);
    arriba->addWidget(imagen);
    // A stretch factor of 1 gives the text column all spare width, while the image keeps its own
    // size.
    arriba->addLayout(derecha, 1);

    auto* separador = new QFrame(marco);
    separador->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* enMarco = new QVBoxLayout(marco);
    enMarco->setContentsMargins(12, 12, 12, 10);
    enMarco->addLayout(arriba);
    enMarco->addWidget(separador);
    enMarco->addWidget(direccion);
    enMarco->addWidget(gobierno);

    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter presses OK wherever the focus is inside the dialog.
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(OKBtn);
    botones->addStretch(1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->addWidget(marco);
    v->addLayout(botones);

    // Set before sizeHint is read, so the fixed size includes the wrapped line at 250 pixels or
    // more.
    resolucion->setMinimumWidth(250);
    // The size is fixed at the hint, widened to at least 470 pixels. A hint of 430×300 becomes
    // 470×300, while one of 500×300 stays as it is.
    setFixedSize(sizeHint().expandedTo(QSize(470, 0)));
}

void TOKBottomDlg::showEvent(QShowEvent* event)
{
    // Centred on the screen, not on the window that opens it.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        // The frame geometry is used, so the title bar counts in the centring.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    // Moved before the base showEvent, so the dialog appears already in place.
    QDialog::showEvent(event);
}
