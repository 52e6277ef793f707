/*
 * Builds the landscape control listing of the current declaration and prints it. The constructor
 * binds the agent, period and detail tables and the totals query to record sources, makes the
 * detail source drive the report, and then lays out the page header, detail and summary bands in
 * millimetres. The header and the summary take their horizontal positions from the same column
 * table as the detail row, so titles, values and totals line up. `imprimir` re-runs the totals
 * query, puts back the caption and the orientation, and prints in one run.
 */
#include "output/formulario_qt.h"

#include "data/data_module.h"
#include "data/formatos.h"
#include "output/partes_formulario_qt.h"

using report::Align;
using report::DataField;
using report::FontStyle;
using report::Label;

const QString TFormulario::kCopiaNoValida = QStringLiteral("Copia No Válida para Presentación ante la V.E.L.Q.");

namespace {

constexpr double kAncho = 277; // A4 apaisado, dentro de los márgenes

// Las columnas: borde izquierdo y ancho, en milímetros.
struct Columna {
    double x, ancho;
};
// The header titles, the detail fields and the totals all use these columns. There is a 2 mm gap
// before each column up to kSujeto and a 4 mm gap before kAlicuota and kPercibido. kPercibido ends
// at 260, which leaves 17 mm of kAncho free on the right.
constexpr Columna kFecha{2, 20}, kCuit{24, 24}, kRazonSocial{50, 100}, kSujeto{152, 38}, kAlicuota{194, 24},
    kPercibido{222, 38};

// Returns a cell with the column's left edge and width, placed at height `y` with height `alto`.
QRectF celda(const Columna& c, double y, double alto) { return QRectF(c.x, y, c.ancho, alto); }

} // namespace

TFormulario::TFormulario(TData1& dm)
    : dm_(dm), agente_(dm.TAgente), anticipo_(dm.TAnticipo), detalle_(dm.TDetalle), totales_(dm.QTotales)
{
    reporte_.title = QStringLiteral("Detalle de Operaciones");
    reporte_.orientation = QPageLayout::Landscape;
    // The source is set before the bands are built, and the detail and summary fields read from
    // detalle_ and totales_.
    reporte_.setSource(&detalle_);
    armarEncabezado();
    armarDetalle();
    armarTotales();
}

void TFormulario::armarEncabezado()
{
    report::Band& b = reporte_.pageHeader;
    // The page number box is the rightmost 60 mm (x = 217). It is given two format strings: one
    // with a total page count and one without.
    b.add<report::PageNumber>(QRectF(kAncho - 60, 0, 60, 4.5), QStringLiteral("Página %1 de %2"),
                              QStringLiteral("Página %1"), FontStyle::arial(8));
    // The label's address is kept so that `imprimir` can reset its text. It is 120 mm wide, flush
    // right, just below the page number.
    lblCopia = &b.add<Label>(QRectF(kAncho - 120, 4.5, 120, 4.5), kCopiaNoValida, FontStyle::arial(8, true), Align::Right);
    // Each helper returns the next free y, so the blocks stack in order. The authority lines run
    // from 4 to 20.5, plus 1.5 gives 22. The two titles then reach 32, plus 2 gives 34. The agent
    // box, 14 mm, reaches 48, plus 1.5 gives 49.5. The address box reaches 63.5, plus 1.5 gives
    // 65.
    double y = salida::agregarAutoridad(b, 4, kAncho) + 1.5;
    y = salida::agregarTitulo(b, y, kAncho, salida::kTituloAgente);
    y = salida::agregarTitulo(b, y, kAncho, QStringLiteral("Detalle de Operaciones")) + 2;
    y = salida::agregarCuadroAgente(b, y, kAncho, agente_) + 1.5;
    y = salida::agregarCuadroDomicilio(b, y, kAncho, agente_) + 1.5;

    // Período: año, mes con dos cifras y su nombre, fecha de impresión.
    b.add<report::Rect>(QRectF(0, y, kAncho, 9));
    // The period row sits in a 9 mm box, with its text 2 mm below the top.
    const double f = y + 2;
    salida::agregarRotulo(b, 2, f, 9, QStringLiteral("Año:"));
    b.add<DataField>(QRectF(11, f, 20, 5), anticipo_, QStringLiteral("Anio"), QString(), FontStyle::times(10));
    salida::agregarRotulo(b, 50, f, 9, QStringLiteral("Mes:"));
    b.add<DataField>(QRectF(59, f, 8, 5), anticipo_, QStringLiteral("Anticipo"), QStringLiteral("0#"),
                     FontStyle::times(10));
    b.add<report::Expression>(
        QRectF(67, f, 40, 5),
        [this] {
            // The month name is read from the "mes" date of TAnticipo through dm_ when the
            // expression is evaluated, not from the anticipo_ source.
            return datos::Formato::nombreMes(dm_.TAnticipo.fieldByName(QStringLiteral("mes")).asDate().month());
        },
        FontStyle::times(10));
    salida::agregarRotulo(b, kAncho - 50, f, 11, QStringLiteral("Fecha:"));
    // fechaImpresion is read when the expression is evaluated, so callers can set it after
    // construction and before printing.
    b.add<report::Expression>(QRectF(kAncho - 39, f, 37, 5), [this] { return salida::fechaDeImpresion(fechaImpresion); },
                              FontStyle::times(10));
    // This skips the 9 mm period box plus a 2 mm gap. With y = 65, the column titles start at 76.
    y += 11;

    // Títulos de las columnas.
    b.add<report::Line>(QLineF(0, y, kAncho, y));
    const FontStyle negrita = FontStyle::arial(8, true);
    // Single-line titles sit 2.5 mm into the 9.5 mm title row. "Monto Sujeto / a Percepción" is
    // split into two lines at 0.5 and 4.5 mm.
    const double medio = y + 2.5;
    b.add<Label>(celda(kFecha, medio, 4.5), QStringLiteral("Fecha"), negrita);
    b.add<Label>(celda(kCuit, medio, 4.5), QStringLiteral("CUIT"), negrita);
    b.add<Label>(celda(kRazonSocial, medio, 4.5), QStringLiteral("Razon Social"), negrita);
    b.add<Label>(celda(kSujeto, y + 0.5, 4.5), QStringLiteral("Monto Sujeto"), negrita, Align::Right);
    b.add<Label>(celda(kSujeto, y + 4.5, 4.5), QStringLiteral("a Percepción"), negrita, Align::Right);
    b.add<Label>(celda(kAlicuota, medio, 4.5), QStringLiteral("Alicuota"), negrita, Align::Right);
    b.add<Label>(celda(kPercibido, medio, 4.5), QStringLiteral("Monto Percibido"), negrita, Align::Right);
    y += 9.5;
    b.add<report::Line>(QLineF(0, y, kAncho, y));
    // The header ends 1 mm below the lower rule. With y = 76, the rule is at 85.5 and the band is
    // 86.5 mm tall.
    b.height = y + 1;
}

void TFormulario::armarDetalle()
{
    report::Band& b = reporte_.detail;
    const FontStyle letra = FontStyle::arial(7);
    // The detail band is exactly one row high (3.6 mm), so consecutive detail rows follow each
    // other with no gap.
    const double alto = 3.6;
    b.add<DataField>(celda(kFecha, 0, alto), detalle_, QStringLiteral("Fecha_Retencion"), QString(), letra);
    b.add<DataField>(celda(kCuit, 0, alto), detalle_, QStringLiteral("CUIT"), QString(), letra);
    b.add<DataField>(celda(kRazonSocial, 0, alto), detalle_, QStringLiteral("Razon_Social"), QString(), letra);
    b.add<DataField>(celda(kSujeto, 0, alto), detalle_, QStringLiteral("Monto_brt_pgdo"), QStringLiteral("$#,##0.00"),
                     letra, Align::Right);
    b.add<DataField>(celda(kAlicuota, 0, alto), detalle_, QStringLiteral("Alicuota"), QStringLiteral("0.00%"), letra,
                     Align::Right);
    b.add<DataField>(celda(kPercibido, 0, alto), detalle_, QStringLiteral("MontoRetenidoCal"),
                     QStringLiteral("$#,##0.00"), letra, Align::Right);
    b.height = alto;
}

void TFormulario::armarTotales()
{
    report::Band& b = reporte_.summary;
    const FontStyle negrita = FontStyle::arial(8, true);
    b.add<report::Line>(QLineF(0, 1, kAncho, 1));
    // "Totales:" starts at the Razon Social column, and each total sits under its own column.
    b.add<Label>(QRectF(kRazonSocial.x, 2, 40, 5), QStringLiteral("Totales:"), negrita);
    auto& cobrado = b.add<DataField>(celda(kSujeto, 2, 5), totales_, QStringLiteral("TOTAL_COBRADO"),
                                     QStringLiteral("$#,##0.00"), negrita, Align::Right);
    auto& percibido = b.add<DataField>(celda(kPercibido, 2, 5), totales_, QStringLiteral("TOTAL_PERCIBIDO"),
                                       QStringLiteral("$#,##0.00"), negrita, Align::Right);
    // A null total, for example from a declaration with no rows, gets the value 0.0 rather than
    // nothing.
    cobrado.whenNull = percibido.whenNull = 0.0;
    b.height = 8;
}

int TFormulario::imprimir(report::PageTarget& destino)
{
    // The totals query is re-run first so that the summary matches the declaration being printed.
    // The caption and the landscape orientation are set again because `reporte()` and `lblCopia`
    // are public and could have been changed. The page count from `print` is returned.
    salida::abrirTotales(dm_);
    lblCopia->caption = kCopiaNoValida;
    reporte_.orientation = QPageLayout::Landscape;
    return reporte_.print(destino);
}
