/*
 * Builds the help dialog that lists each import error number with its cause and the action to
 * take, laid out in fixed text columns. A static table of entries feeds lineas(), which turns each
 * entry into indented text lines. The constructor loads those lines into a read-only list shown in
 * a fixed-pitch font, and sizes the dialog from the widest line. Each time the dialog is shown,
 * showEvent centres it on its screen and then hands the event to the base class.
 */
#include "shell/import_help_dialog.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// One error of the list. causa needs at least one line, because lineas() reads its first element
// without checking.
struct ErrorDeCarga {
    int numero;
    QStringList causa;  // first line, then its continuation lines
    QStringList accion; // empty: no action line
    // When false, the label is written as "Acción:" with no trailing space, so the action text
    // starts at column 18 instead of 19. Entry 7 is the only one that sets it.
    bool blancoTrasAccion = true;
};

// The numbers are the ones the declaration import reports.
const std::vector<ErrorDeCarga>& errores()
{
    // Built on the first call and shared by every later call.
    static const std::vector<ErrorDeCarga> lista = {
        {1, {QStringLiteral("Formato Númerico Inválido")},
         {QStringLiteral("El Formato numerico debe ser ####.## (Ej. 12547.45)")}},
        {2, {QStringLiteral("Diferencia entre lo percibido y el calculo Cobrado*(Alicuota/100)")},
         {QStringLiteral("Chequear los montos Cobrados y la Alicuota.")}},
        {3, {QStringLiteral("Error Númerico")}, {QStringLiteral("Chequear los montos de los Importes.")}},
        {4, {QStringLiteral("Faltan Datos Obligatorios")}, {QStringLiteral("Completar todos los Datos.")}},
        {5, {QStringLiteral("Numero de CUIT Inválido")},
         {QStringLiteral("Según el chequeo de CUIT el  mismo NO ES CORRECTO")}},
        {6, {QStringLiteral("El Contribuyente no Existe")},
         {QStringLiteral("Debe Ingresar los Datos del Contribuyente"),
          QStringLiteral("antes de cargar la declaración Jurada")}},
        {7,
         {QStringLiteral("La Fecha de Percepción es mayor a la fecha de la"),
          QStringLiteral("Declaración Jurada, o bien la misma es menor a 3 meses")},
         {QStringLiteral("Corregir la Fecha.")},
         false},
        {8,
         {QStringLiteral("El código de la alícuota es incorrecto debe existir y tener"),
          QStringLiteral("tres digitos ej: 001.")},
         {}},
        {9,
         {QStringLiteral("El código del Tipo de Sujeto es incorrecto debe existir y tener"),
          QStringLiteral("tres digitos ej: 001.")},
         {}},
        {10,
         {QStringLiteral("El código del Tipo de Comprobante es incorrecto debe existir"),
          QStringLiteral("y tener tres digitos ej: 001.")},
         {}},
        {11, {QStringLiteral("El campo inscripción debe contener el valor 'S' o 'N'.")}, {}},
    };
    return lista;
}

// Columns of the list (shown in a fixed-pitch font): the error label, "Causa:" at column 11
// and the texts at column 19, so that continuation lines fall under the text they continue.
constexpr int kColumnaCausa = 11;
constexpr int kColumnaTexto = 19;

} // namespace

QStringList TAyCarga::lineas()
{
    QStringList out;
    const QString sangriaTexto(kColumnaTexto, QLatin1Char(' '));
    const QString sangriaAccion(kColumnaCausa, QLatin1Char(' '));
    for (const ErrorDeCarga& e : errores()) {
        // A blank line goes only between entries, so the list neither starts nor ends with a blank
        // line.
        if (!out.isEmpty())
            out.append(QString()); // a blank line between entries
        // leftJustified pads without truncating. "Error 1:" (8 characters) gets three spaces and
        // "Error 10:" (9 characters) gets two, so "Causa:" always starts at column 11.
        const QString rotulo = QStringLiteral("Error %1:").arg(e.numero).leftJustified(kColumnaCausa);
        // "Causa:" reaches column 17 and is padded to 19, so the first cause line lines up with
        // the indented continuation lines below it.
        out.append((rotulo + QStringLiteral("Causa:")).leftJustified(kColumnaTexto) + e.causa.first());
        for (qsizetype k = 1; k < e.causa.size(); ++k)
            out.append(sangriaTexto + e.causa.at(k));
        // Entries 8 to 11 have no action and end after their cause lines.
        if (e.accion.isEmpty())
            continue;
        // The action label starts at column 11. "Acción: " is 8 characters long, so the action
        // text starts at column 19, the same as the continuation lines.
        out.append(sangriaAccion + (e.blancoTrasAccion ? QStringLiteral("Acción: ") : QStringLiteral("Acción:")) +
                   e.accion.first());
        for (qsizetype k = 1; k < e.accion.size(); ++k)
            out.append(sangriaTexto + e.accion.at(k));
    }
    return out;
}

TAyCarga::TAyCarga(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AyCarga"));
    setWindowTitle(QStringLiteral("Ayuda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grupo = new QGroupBox(QStringLiteral("Errores"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    ListBox1 = new QListWidget(grupo);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // lineas() is rebuilt again below to measure the widths; both calls give the same lines.
    ListBox1->addItems(lineas());
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A fixed-pitch font, so that the texts line up in their columns.
    QFont fijo = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The two named monospace families are tried in order, with the system's fixed font as the
    // last fallback.
    fijo.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), fijo.family()});
    fijo.setStyleHint(QFont::TypeWriter);
    fijo.setFixedPitch(true);
    ListBox1->setFont(fijo);
    auto* enGrupo = new QVBoxLayout(grupo);
    enGrupo->addWidget(ListBox1);

    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BitBtn1);
    botones->addStretch(1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(grupo);
    v->addLayout(botones);

    // Wide enough for the longest line; tall enough for most of the list.
    const QFontMetrics fm(ListBox1->font());
    int ancho = 0;
    for (const QString& l : lineas())
        ancho = std::max(ancho, fm.horizontalAdvance(l));
    // Width is the longest line plus 80, but at least 520. Height is 28 line spacings plus 120,
    // kept between 460 and 600: a spacing of 16 gives 568, and a spacing of 18 gives 624, which is
    // cut to 600. The size is fixed, so the user cannot resize the dialog.
    setFixedSize(std::max(ancho + 80, 520), std::clamp(fm.lineSpacing() * 28 + 120, 460, 600));
}

void TAyCarga::showEvent(QShowEvent* event)
{
    // Falls back to the primary screen when the widget has none yet. With no screen at all, the
    // position is left unchanged.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        // frameGeometry includes the window frame, so the whole window, title bar included, is
        // centred rather than only its contents.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
}
