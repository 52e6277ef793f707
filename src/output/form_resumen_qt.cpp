/*
 * Lays out the summary form of a declaration and prints it. The page header holds the authority,
 * the titles, the reception stamp box, the control code, the agent and address boxes, the period
 * and the column titles. The summary band holds the two totals, and the footer holds the amount in
 * words, a legend and the signature text. The constructor builds the bands once and keeps pointers
 * to the labels whose text changes. imprimirCopias fills those labels from the data module and
 * prints the report twice to the same target, once per copy caption.
 */
#include "output/form_resumen_qt.h"

#include "data/data_module.h"
#include "data/formatos.h"
#include "data/importe_en_letras.h"
#include "output/partes_formulario_qt.h"

using report::Align;
using report::FontStyle;
using report::Label;

const QString TFormResumen::kParaVelq = QStringLiteral("Para la V.E.L.Q.");
const QString TFormResumen::kParaAgente = QStringLiteral("Para el Agente");
const QString TFormResumen::kLeyendaSinPercepciones = QStringLiteral("NO SE PRACTICARON PERCEPCIONES EN ESTE PERÍODO");

namespace {

constexpr double kAncho = 190; // A4 vertical, dentro de los márgenes

// Columnas de los importes: "Monto Sujeto a Percepción" y "Monto Percibido".
constexpr double kColSujeto = 104, kAnchoSujeto = 42;
constexpr double kColPercibido = 148, kAnchoPercibido = 42;

// El texto de la declaración del pie de página, línea por línea.
QStringList textoDeclaracion()
{
    return {QStringLiteral("El que suscribe ") + QString(80, QLatin1Char('.')) + QStringLiteral(" en su carácter de ") +
                QString(59, QLatin1Char('.')) + QStringLiteral(", declara que "),
            QString(),
            QStringLiteral("los datos consignados en esta Declaración Jurada son completos y exactos, siendo fiel "
                           "expresión de la verdad.- "),
            QString(), QStringLiteral("Se acepta con reserva al solo efecto formal y sujeta a posterior verificación.-")};
}

// Vuelve a mostrar los dos títulos de columna al terminar las copias, pase lo que pase.
class CaptionsOcultos {
public:
    // The two column titles are hidden on construction and shown again on destruction, even if
    // printing throws.
    CaptionsOcultos(Label& a, Label& b) : a_(a), b_(b) { a_.visible = b_.visible = false; }
    ~CaptionsOcultos() { a_.visible = b_.visible = true; }
    // The class is non-copyable, so only one object restores the labels.
    CaptionsOcultos(const CaptionsOcultos&) = delete;
    CaptionsOcultos& operator=(const CaptionsOcultos&) = delete;

private:
    Label& a_;
    Label& b_;
};

} // namespace

TFormResumen::TFormResumen(TData1& dm)
    : dm_(dm), agente_(dm.TAgente), anticipo_(dm.TAnticipo), totales_(dm.QTotales)
{
    reporte_.title = QStringLiteral("Declaración Jurada - Resumen de Operaciones");
    reporte_.orientation = QPageLayout::Portrait;
    armarEncabezado();
    armarTotales();
    armarPie();
}

void TFormResumen::armarEncabezado()
{
    report::Band& b = reporte_.pageHeader;
    // The copy caption is right-aligned in the last 80 units of the width, and imprimirCopias
    // replaces it for each copy.
    lblCopia = &b.add<Label>(QRectF(kAncho - 80, 0, 80, 4.5), kParaVelq, FontStyle::arial(8, true), Align::Right);
    // agregarAutoridad returns the next free y, and a 2.5 gap is added below it.
    double y = salida::agregarAutoridad(b, 5, kAncho) + 2.5;

    // Títulos, con el cuadro del sello de recepción a su derecha y el código de control debajo.
    const double cajaX = kAncho - 50, cajaY = y - 2, cajaAlto = 24;
    for (const QString& t : {salida::kTituloAgente, QStringLiteral("Declaración Jurada"),
                             QStringLiteral("Resumen de Operaciones")})
        y = salida::agregarTitulo(b, y, kAncho, t);
    b.add<report::Rect>(QRectF(cajaX, cajaY, 50, cajaAlto));
    b.add<Label>(QRectF(cajaX, cajaY + cajaAlto - 5, 50, 4.5), QStringLiteral("Sello Recepción"), FontStyle::arial(8),
                 Align::Center);
    lblCodigoControl =
        &b.add<Label>(QRectF(cajaX, cajaY + cajaAlto + 0.5, 50, 5), QString(), FontStyle::arial(10, true), Align::Center);

    // Below the titles, y continues from under the stamp box and code (cajaY + 24 + 7), whatever
    // height the titles took.
    y = cajaY + cajaAlto + 7;
    y = salida::agregarCuadroAgente(b, y, kAncho, agente_) + 2;
    y = salida::agregarCuadroDomicilio(b, y, kAncho, agente_) + 2;

    // Período: año, nombre del mes y fecha de impresión.
    b.add<report::Rect>(QRectF(0, y, kAncho, 9));
    const double f = y + 2;
    salida::agregarRotulo(b, 2, f, 9, QStringLiteral("Año:"));
    b.add<report::DataField>(QRectF(11, f, 20, 5), anticipo_, QStringLiteral("Anio"), QString(), FontStyle::times(10));
    salida::agregarRotulo(b, 50, f, 9, QStringLiteral("Mes:"));
    b.add<report::Expression>(
        QRectF(59, f, 40, 5),
        [this] {
            // The month name is computed at print time from the month of the current record's
            // "mes" date.
            return datos::Formato::nombreMes(dm_.TAnticipo.fieldByName(QStringLiteral("mes")).asDate().month());
        },
        FontStyle::times(10));
    salida::agregarRotulo(b, 140, f, 11, QStringLiteral("Fecha:"));
    // fechaImpresion is read when the page prints, not when the band is built.
    b.add<report::Expression>(QRectF(151, f, 37, 5), [this] { return salida::fechaDeImpresion(fechaImpresion); },
                              FontStyle::times(10));
    y += 12;

    // Títulos de las columnas.
    b.add<report::Line>(QLineF(0, y, kAncho, y));
    const FontStyle negrita = FontStyle::arial(8, true);
    // These two labels are kept so imprimirCopias can hide them while the copies print.
    lblCuit = &b.add<Label>(QRectF(2, y + 2.5, 26, 4.5), QStringLiteral("CUIT"), negrita);
    lblRazonSocial = &b.add<Label>(QRectF(30, y + 2.5, 70, 4.5), QStringLiteral("Razon Social"), negrita);
    b.add<Label>(QRectF(kColSujeto, y + 0.5, kAnchoSujeto, 4.5), QStringLiteral("Monto Sujeto"), negrita, Align::Right);
    b.add<Label>(QRectF(kColSujeto, y + 4.5, kAnchoSujeto, 4.5), QStringLiteral("a Percepción"), negrita, Align::Right);
    b.add<Label>(QRectF(kColPercibido, y + 2.5, kAnchoPercibido, 4.5), QStringLiteral("Monto Percibido"), negrita,
                 Align::Right);
    y += 9.5;
    b.add<report::Line>(QLineF(0, y, kAncho, y));
    // The header ends just below the closing line.
    b.height = y + 0.5;
}

void TFormResumen::armarTotales()
{
    report::Band& b = reporte_.summary;
    const FontStyle negrita = FontStyle::arial(9, true);
    b.add<Label>(QRectF(2, 1.5, 40, 5), QStringLiteral("Totales:"), negrita);
    auto& cobrado = b.add<report::DataField>(QRectF(kColSujeto, 1.5, kAnchoSujeto, 5), totales_,
                                             QStringLiteral("TOTAL_COBRADO"), QStringLiteral("$#,##0.00"), negrita,
                                             Align::Right);
    auto& percibido = b.add<report::DataField>(QRectF(kColPercibido, 1.5, kAnchoPercibido, 5), totales_,
                                               QStringLiteral("TOTAL_PERCIBIDO"), QStringLiteral("$#,##0.00"), negrita,
                                               Align::Right);
    // A null total prints as 0.
    cobrado.whenNull = percibido.whenNull = 0.0;
    b.add<report::Line>(QLineF(kColSujeto, 8, kAncho, 8));
    b.height = 9;
}

void TFormResumen::armarPie()
{
    report::Band& b = reporte_.pageFooter;
    lblSonPesos = &b.add<Label>(QRectF(0, 0, kAncho, 9), QString(), FontStyle::arial(9, true));
    // The amount in words may run past one line, so it wraps.
    lblSonPesos->wordWrap = true;
    lblLeyenda = &b.add<Label>(QRectF(0, 11, kAncho, 6), QString(), FontStyle::arial(10, true), Align::Center);
    double y = 21;
    for (const QString& linea : textoDeclaracion()) {
        // Each line is fitted to the full width.
        b.add<Label>(QRectF(0, y, kAncho, 4.5), linea, FontStyle::arial(9)).fitWidth = true;
        y += 4.5;
    }
    y += 10;
    b.add<Label>(QRectF(0, y, kAncho, 5),
                 QStringLiteral("Lugar y Fecha :") + QString(138, QLatin1Char(' ')) + QStringLiteral("Firma :"),
                 FontStyle::arial(9))
        .fitWidth = true;
    b.height = y + 6;
}

void TFormResumen::imprimirCopias(const QString& codigoControl, report::PageTarget& destino)
{
    // Los totales de la declaración tal como están guardados ahora.
    salida::abrirTotales(dm_);

    lblCodigoControl->caption = codigoControl;
    reporte_.pageFooter.visible = true;
    // The amount in words and the legend come from TotalPercibido in TAnticipo; with 0.0, the "no
    // percepciones" legend is printed, and otherwise it is blank.
    const double percibido = dm_.TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).asFloat();
    lblSonPesos->caption = datos::ImporteEnLetras(percibido);
    lblLeyenda->caption = percibido == 0.0 ? kLeyendaSinPercepciones : QString();
    reporte_.orientation = QPageLayout::Portrait;

    // One guard covers both prints, so the titles stay hidden for the two copies and come back
    // afterwards.
    CaptionsOcultos ocultos(*lblCuit, *lblRazonSocial);
    // The V.E.L.Q. copy prints first and the agent's copy second, both to the same target.
    for (const QString& copia : {kParaVelq, kParaAgente}) {
        lblCopia->caption = copia;
        reporte_.print(destino);
    }
}
