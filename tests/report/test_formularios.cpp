// The two printed reports read back from their PDF files: the summary form's two presentation
// copies and the detail listing for control, and where their pages go.

#include "base_de_prueba.h"
#include "pdf_texto.h"

#include "data/importe_en_letras.h"
#include "output/form_resumen_qt.h"
#include "output/formulario_qt.h"
#include "output/formularios_qt.h"
#include "report/page_target.h"
#include "report/print_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests that print the summary form's two presentation copies and the detail listing into PDF
// files, then read their text and page sizes back through the pdf helpers. Before each test the
// fixture fills a fresh test database with an agent, two persons and a declaration for May 2007
// that has no lines. Each test then adds lines or changes stored totals, and calls copias() or
// listado(). Those helpers build the form, set the fixed print date used in the "Fecha:
// 12/06/2007" checks, print into a PdfFileTarget and finish it. Text comparisons pass both sides
// through pdf::simple, so expected and extracted strings are matched on equal terms.
const QDate kFecha(2007, 6, 12);
const QString kCodigo = QStringLiteral("4055637648");

// Normalises both the haystack and the needle, so whatever pdf::simple evens out cannot make a
// match fail.
bool contiene(const QString& texto, const QString& buscado) { return pdf::simple(texto).contains(pdf::simple(buscado)); }

// Counts occurrences after normalising. A count of 2 is how the tests check that text appears once
// in each presentation copy.
int veces(const QString& texto, const QString& buscado) { return int(pdf::simple(texto).count(pdf::simple(buscado))); }

// The word "CUIT" on its own, as the column caption writes it ("C.U.I.T.:" is another label).
bool tieneCaption(const QString& texto, const QString& caption)
{
    // The caption is escaped and must be bounded by whitespace or a line edge. With
    // MultilineOption, ^ and $ match at every line, so a caption alone on its line counts but a
    // longer word that contains it does not.
    return QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(caption)),
                              QRegularExpression::MultilineOption)
        .match(texto)
        .hasMatch();
}

// The database and the temporary directory are rebuilt for every test, so PDFs from one test never
// meet those of another.
struct Formularios : ::testing::Test {
    BaseDePrueba base;
    QTemporaryDir salida;

    void SetUp() override
    {
        // The person with kCuitPersona and "ALMACEN DON PEDRO" are the names the listing tests
        // later look for.
        base.agente();
        base.persona(BaseDePrueba::kCuitPersona, QStringLiteral("FERRETERIA LOS ANDES SRL"));
        base.persona(QStringLiteral("20000000010"), QStringLiteral("ALMACEN DON PEDRO"));
        base.declaracion(2007, 5);
    }

    QString ruta(const QString& nombre) const { return salida.filePath(nombre); }

    // The presentation copies into a PDF file of their own.
    QString copias(const QString& codigo = kCodigo)
    {
        // The file name is fixed, so calling copias() repeatedly in a loop overwrites the same
        // file.
        const QString archivo = ruta(QStringLiteral("copias.pdf"));
        TFormResumen form(base.dm());
        form.fechaImpresion = kFecha;
        report::PdfFileTarget destino(archivo);
        form.imprimirCopias(codigo, destino);
        // finish() runs before the path is returned, so the pages are written out by the time the
        // caller reads the file.
        destino.finish();
        return archivo;
    }

    QString listado()
    {
        const QString archivo = ruta(QStringLiteral("detalle.pdf"));
        TFormulario form(base.dm());
        form.fechaImpresion = kFecha;
        report::PdfFileTarget destino(archivo);
        form.imprimir(destino);
        destino.finish();
        return archivo;
    }
};

// 1000 at 2.5 perceiving 25, plus 234.5 perceiving 5.86, give totals of 1234.50 and 30.86, which
// the "Totales" and "Son Pesos: Treinta con 86/100." checks expect. Replacing each page's own
// label with "@" makes the pages equal, so the label is their only difference.
TEST_F(Formularios, LasDosCopiasSonIgualesSalvoSuRotuloYNoMuestranLosCaptionsCuitYRazonSocial)
{
    base.linea(3, 1000, 2.5, 25);
    base.linea(9, 234.5, 2.5, 5.86, QStringLiteral("20000000010"));
    const QString archivo = copias();
    const QStringList paginas = pdf::paginas(archivo);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(contiene(paginas[0], TFormResumen::kParaVelq));
    EXPECT_FALSE(contiene(paginas[0], TFormResumen::kParaAgente));
    EXPECT_TRUE(contiene(paginas[1], TFormResumen::kParaAgente));
    EXPECT_FALSE(contiene(paginas[1], TFormResumen::kParaVelq));
    QString primera = paginas[0], segunda = paginas[1];
    EXPECT_EQ(pdf::simple(primera.replace(TFormResumen::kParaVelq, QStringLiteral("@"))),
              pdf::simple(segunda.replace(TFormResumen::kParaAgente, QStringLiteral("@"))));

    for (const QString& p : paginas) {
        SCOPED_TRACE(p.toStdString());
        for (const char* t : {"MINISTERIO DE HACIENDA Y FINANZAS", "DIRECCION DE RENTAS VELQ", "PROVINCIA DE VALDORIA",
                              "Agente de Percepción sobre los Ingresos Brutos", "Declaración Jurada",
                              "Resumen de Operaciones", "Sello Recepción", "4055637648", "Agente de Percepción:",
                              "COMERCIAL DEL NORTE S.A.", "C.U.I.T.: 20000000001", "Nro. Ingresos Brutos: 9012345",
                              "Domicilio Fiscal: AV. LIBERTADOR 1450", "C.P.: 5700", "Localidad: VILLA NORTE",
                              "Provincia: VALDORIA", "Año: 2007", "Mes: mayo", "Fecha: 12/06/2007", "Monto Sujeto",
                              "a Percepción", "Monto Percibido", "Totales: $1 234.50 $30.86",
                              "Son Pesos: Treinta con 86/100.", "Lugar y Fecha :", "Firma :"})
            EXPECT_TRUE(contiene(p, QString::fromUtf8(t))) << t;
        // The CUIT and Razon Social column captions are hidden on the copies, and the
        // no-perceptions legend is not expected here.
        EXPECT_FALSE(tieneCaption(p, QStringLiteral("CUIT")));
        EXPECT_FALSE(contiene(p, QStringLiteral("Razon Social")));
        EXPECT_FALSE(contiene(p, TFormResumen::kLeyendaSinPercepciones));
    }
}

// Checks that the captions are visible again both after a successful run and after imprimirCopias
// throws.
TEST_F(Formularios, LosCaptionsVuelvenAMostrarseDespuesDeLasCopiasAunqueLaImpresionFalle)
{
    TFormResumen form(base.dm());
    {
        report::PdfFileTarget destino(ruta(QStringLiteral("bien.pdf")));
        form.imprimirCopias(kCodigo, destino);
        destino.finish();
    }
    EXPECT_TRUE(form.lblCuit->visible);
    EXPECT_TRUE(form.lblRazonSocial->visible);

    // The subdirectory does not exist, so the target cannot open its file and printing throws
    // PrintError.
    report::PdfFileTarget imposible(ruta(QStringLiteral("no-existe/mal.pdf")));
    EXPECT_THROW(form.imprimirCopias(kCodigo, imposible), report::PrintError);
    EXPECT_TRUE(form.lblCuit->visible);
    EXPECT_TRUE(form.lblRazonSocial->visible);
}

// The amount line and the legend follow the declaration's stored total perceived.
TEST_F(Formularios, LineaDelImporteEnLetrasYLeyenda)
{
    struct Caso {
        double percibido;
        const char* final;
        bool leyenda;
    };
    // Cents are not zero-padded: 1234.05 ends in " con 5/100.". Only a zero total gives the full
    // line "Son Pesos: Cero con 0/100." and the legend.
    const Caso casos[] = {
        {1234.50, " con 50/100.", false},
        {1234.05, " con 5/100.", false},
        {2000.00, " con 0/100.", false},
        {0.0, "Son Pesos: Cero con 0/100.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.percibido);
        // Writes TotalPercibido straight onto the declaration record, with edit and post, so the
        // stored value rather than any line drives the amount line.
        auto& a = base.dm().TAnticipo;
        a.edit();
        a.fieldByName(QStringLiteral("TotalPercibido")).setValue(c.percibido);
        a.post();
        const QString texto = pdf::texto(copias());
        const QString linea = datos::ImporteEnLetras(c.percibido);
        EXPECT_TRUE(linea.endsWith(QString::fromUtf8(c.final))) << linea.toStdString();
        // The line and the legend each appear once per copy: 2 in total, or 0 for the legend when
        // it is not expected.
        EXPECT_EQ(veces(texto, linea), 2) << texto.toStdString();
        EXPECT_EQ(veces(texto, TFormResumen::kLeyendaSinPercepciones), c.leyenda ? 2 : 0);
    }
}

TEST_F(Formularios, TextoDeLaDeclaracionConSusPuntosYBlancos)
{
    const QString texto = pdf::texto(copias());
    // The blanks for name and role are runs of 80 and 59 dots. Each full sentence must appear once
    // per copy.
    const QStringList lineas = {
        QStringLiteral("El que suscribe ") + QString(80, QLatin1Char('.')) + QStringLiteral(" en su carácter de ") +
            QString(59, QLatin1Char('.')) + QStringLiteral(", declara que"),
        QStringLiteral("los datos consignados en esta Declaración Jurada son completos y exactos, siendo fiel expresión "
                       "de la verdad.-"),
        QStringLiteral("Se acepta con reserva al solo efecto formal y sujeta a posterior verificación.-"),
    };
    for (const QString& l : lineas)
        EXPECT_EQ(veces(texto, l), 2) << l.toStdString() << "\n" << texto.toStdString();
}

TEST_F(Formularios, DeclaracionSinLineasMuestraTotalesEnCero)
{
    // No lines are added in this test, so both totals print as zero on each copy.
    const QString texto = pdf::texto(copias());
    EXPECT_EQ(veces(texto, QStringLiteral("Totales: $0.00 $0.00")), 2) << texto.toStdString();
}

TEST_F(Formularios, DetalleApaisadoConMontoCalculadoPorLineaYTotalesGuardados)
{
    // The listing shows 25.00, rate times base, not the stored 30. Yet the totals are 30 + 37.04 =
    // 67.04 and 1000 + 1234.5 = 2234.50, so the totals come from stored values.
    base.linea(3, 1000, 2.5, 30);      // stored perceived differs from rate x base (25.00)
    base.linea(1, 1234.5, 3, 37.04, QStringLiteral("20000000010")); // 37.035 computes as 37.03
    const QString archivo = listado();
    // One page in A4 landscape measured in points (841.89 × 595.28), with a tolerance of one
    // point.
    ASSERT_EQ(pdf::cantidadDePaginas(archivo), 1);
    const QSizeF hoja = pdf::tamanio(archivo, 1);
    EXPECT_NEAR(hoja.width(), 841.89, 1.0);
    EXPECT_NEAR(hoja.height(), 595.28, 1.0);

    const QString texto = pdf::texto(archivo);
    for (const char* t : {"Página 1 de 1", "Copia No Válida para Presentación ante la V.E.L.Q.",
                          "Detalle de Operaciones", "Año: 2007", "Mes: 05 mayo", "Fecha: 12/06/2007", "Fecha",
                          "Razon Social", "Alicuota", "Monto Percibido",
                          "01/05/2007 20000000010 ALMACEN DON PEDRO $1 234.50 3.00% $37.03",
                          "03/05/2007 20123456786 FERRETERIA LOS ANDES SRL $1 000.00 2.50% $25.00",
                          "Totales: $2 234.50 $67.04"})
        EXPECT_TRUE(contiene(texto, QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_TRUE(tieneCaption(texto, QStringLiteral("CUIT")));
    // Lines in date order.
    EXPECT_LT(texto.indexOf(QStringLiteral("ALMACEN")), texto.indexOf(QStringLiteral("FERRETERIA")));
    // None of the presentation-only parts appear on the listing.
    for (const char* no : {"Sello Recepción", "Son Pesos", "El que suscribe", "Firma :", "4055637648"})
        EXPECT_FALSE(contiene(texto, QString::fromUtf8(no))) << no;
}

TEST_F(Formularios, DetalleLargoRepiteElEncabezadoEnCadaPaginaYLosTotalesUnaVezAlFinal)
{
    base.lineas(200);
    const QString archivo = listado();
    TFormulario form(base.dm());
    // The expected page count comes from the report's own pagesFor. Requiring more than 3 pages
    // makes the test exercise repeated headers across several page breaks.
    const int esperadas = form.reporte().pagesFor(200);
    ASSERT_GT(esperadas, 3);
    const QStringList paginas = pdf::paginas(archivo);
    ASSERT_EQ(paginas.size(), esperadas);
    int lineas = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QString& p = paginas[i];
        EXPECT_TRUE(contiene(p, QStringLiteral("Página %1 de %2").arg(i + 1).arg(esperadas)));
        for (const char* t : {"Copia No Válida para Presentación ante la V.E.L.Q.", "DIRECCION DE RENTAS VELQ",
                              "Detalle de Operaciones", "COMERCIAL DEL NORTE S.A.", "Monto Percibido"})
            EXPECT_TRUE(contiene(p, QString::fromUtf8(t))) << t;
        // "Totales:" appears only on the last page.
        EXPECT_EQ(veces(p, QStringLiteral("Totales:")), i + 1 == paginas.size() ? 1 : 0);
        // Each of the 200 lines names this person, so a sum of 200 means no line was lost or
        // repeated at a page break.
        lineas += veces(p, QStringLiteral("FERRETERIA LOS ANDES SRL"));
    }
    EXPECT_EQ(lineas, 200);
    for (int i = 1; i <= esperadas; ++i) {
        const QSizeF hoja = pdf::tamanio(archivo, i);
        EXPECT_GT(hoja.width(), hoja.height()) << "página " << i;
    }
}

TEST_F(Formularios, ElDetalleDejaLaLineaActualDondeEstaba)
{
    base.lineas(30);
    // Printing the listing must leave the table's current record where it was: 7 before and 7
    // after.
    base.dm().TDetalle.setRecNo(7);
    listado();
    EXPECT_EQ(base.dm().TDetalle.recNo(), 7);
}

} // namespace
