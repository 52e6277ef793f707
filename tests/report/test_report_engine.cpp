// The banded report engine: where bands go on the pages, page breaks, page numbers, element
// placement, and the PDF file target's all-or-nothing writing.

#include "report/elements.h"
#include "report/page_target.h"
#include "report/print_error.h"
#include "report/record_source.h"
#include "report/report.h"
#include "pdf_texto.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using report::Align;
using report::BandKind;
using report::FontStyle;
using report::PrintError;
using report::Report;

// Pages painted on one image (4 dots per millimetre), with a log of what the report asked for.
class TargetDePrueba : public report::PageTarget {
public:
    // 840 x 1188 pixels is A4 (210 x 297 mm) at the 4 dots per millimetre that dotsPerMm reports,
    // so millimetres become pixels by multiplying by 4.
    TargetDePrueba() : imagen(840, 1188, QImage::Format_Grayscale8) { imagen.fill(Qt::white); }
    // endRun only logs and leaves the painter open, so painting is ended here.
    ~TargetDePrueba() override
    {
        if (pintor.isActive())
            pintor.end();
    }
    // Logs every run and its layout. The painter is begun only once, so successive runs paint on
    // the same image.
    void beginRun(const QPageLayout& layout) override
    {
        registro.push_back("run");
        layouts.push_back(layout);
        if (!pintor.isActive())
            pintor.begin(&imagen);
    }
    // When fallarEnPagina is set, newPage throws PrintError to simulate a failing target.
    // Otherwise it logs and repaints the image white, so after a run the image shows only the last
    // page. The log expected by esperado has no "page" before the first page.
    void newPage() override
    {
        if (fallarEnPagina)
            throw PrintError(QStringLiteral("sin papel"));
        registro.push_back("page");
        pintor.fillRect(imagen.rect(), Qt::white);
    }
    void endRun() override { registro.push_back("end"); }
    QPainter& painter() override { return pintor; }
    double dotsPerMm() const override { return 4.0; }

    // Whether some pixel of the rectangle (millimetres) is dark.
    bool tinta(const QRectF& mm)
    {
        // Multiplies the millimetre rectangle by 4 to get pixels, scans it while skipping pixels
        // outside the image, and counts grey below 128 as ink. For example, QRectF(50, 266.5, 1,
        // 1) becomes a 4 x 4 pixel area starting at (200, 1066).
        const QRect px = QRectF(mm.topLeft() * 4, mm.size() * 4).toRect();
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (imagen.valid(x, y) && qGray(imagen.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    // Holds, in order, the target's own "run", "page" and "end" entries and the band tokens logged
    // by anotar.
    std::vector<std::string> registro;
    std::vector<QPageLayout> layouts;
    bool fallarEnPagina = false;
    QImage imagen;
    QPainter pintor;
};

// Each band writes what it is into the target's log when painted.
void anotar(Report& r, TargetDePrueba& t, report::RecordSource& filas)
{
    // Each band gets an Expression whose callback logs a token and returns empty text, so the log
    // records the order in which bands are painted. The header logs H page/total, the detail logs
    // D plus the row's n, the summary logs S and the footer logs F page. The lambdas capture the
    // report, the log and the source by reference, so all three must outlive the print.
    auto& reg = t.registro;
    r.pageHeader.add<report::Expression>(QRectF(0, 0, 10, 5), [&r, &reg] {
        reg.push_back("H" + std::to_string(r.page()) + "/" + std::to_string(r.pageCount()));
        return QString();
    });
    r.detail.add<report::Expression>(QRectF(0, 0, 10, 5), [&filas, &reg] {
        reg.push_back("D" + filas.value(QStringLiteral("n")).toString().toStdString());
        return QString();
    });
    r.summary.add<report::Expression>(QRectF(0, 0, 10, 5), [&reg] {
        reg.push_back("S");
        return QString();
    });
    r.pageFooter.add<report::Expression>(QRectF(0, 0, 10, 5), [&r, &reg] {
        reg.push_back("F" + std::to_string(r.page()));
        return QString();
    });
}

// Rows whose only field n runs from 0 to n-1, so the D tokens name the row that was printed.
std::vector<QVariantMap> filas(int n)
{
    std::vector<QVariantMap> v;
    for (int i = 0; i < n; ++i)
        v.push_back({{QStringLiteral("n"), i}});
    return v;
}

// The log of a report whose pages hold the detail lines [desde, hasta) each.
struct PaginaEsperada {
    // desde and hasta are a half-open range of row numbers. When desde equals hasta the page has
    // no detail lines.
    int desde, hasta;
    bool resumen;
};
// Builds the log a correct run must produce. It starts with "run", then for each page adds "page"
// (except the first), the header with page and total, the details, S if resumen is set and the
// footer, and ends with "end". For example, {{0, 2, true}} gives run, H1/1, D0, D1, S, F1, end.
std::vector<std::string> esperado(const std::vector<PaginaEsperada>& paginas)
{
    std::vector<std::string> r{"run"};
    const int total = int(paginas.size());
    for (int p = 0; p < total; ++p) {
        if (p > 0)
            r.push_back("page");
        r.push_back("H" + std::to_string(p + 1) + "/" + std::to_string(total));
        for (int i = paginas[p].desde; i < paginas[p].hasta; ++i)
            r.push_back("D" + std::to_string(i));
        if (paginas[p].resumen)
            r.push_back("S");
        r.push_back("F" + std::to_string(p + 1));
    }
    r.push_back("end");
    return r;
}

// Portrait A4 inside 10 mm margins is 277 mm tall: with a header of 27 mm and a footer of 50 mm
// there are 200 mm for the details (20 mm each: ten per page) and the summary.
TEST(Bandas, OrdenSaltosDePaginaYResumenDespuesDelUltimoDetalle)
{
    struct Caso {
        const char* nombre;
        int filas;
        double resumen; // height; 0: no summary
        std::vector<PaginaEsperada> paginas;
    };
    // With 200 mm of body space, ten 20-mm details fill a page exactly. Nine details (180 mm)
    // leave exactly 20 mm, so a 20-mm summary fits. After ten details a 10-mm summary no longer
    // fits, so it goes alone to a second page that still has a header and a footer.
    const Caso casos[] = {
        {"sin filas: encabezado, resumen y pie", 0, 10, {{0, 0, true}}},
        {"pocas filas", 3, 10, {{0, 3, true}}},
        {"página justa sin resumen", 10, 0, {{0, 10, false}}},
        {"el resumen no cabe: va solo a una página nueva", 10, 10, {{0, 10, false}, {10, 10, true}}},
        {"el resumen cabe justo", 9, 20, {{0, 9, true}}},
        {"una fila de más pasa a la página siguiente", 11, 0, {{0, 10, false}, {10, 11, false}}},
        {"tres páginas", 25, 10, {{0, 10, false}, {10, 20, false}, {20, 25, true}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Report r;
        r.pageHeader.height = 27;
        r.detail.height = 20;
        r.summary.height = c.resumen;
        r.pageFooter.height = 50;
        report::RowsSource fuente(filas(c.filas));
        r.setSource(&fuente);
        TargetDePrueba t;
        anotar(r, t, fuente);
        // print returns the page count, which must match pagesFor computed from the row count
        // alone. Every header already logs the final total, so the total is known before the first
        // page is painted.
        EXPECT_EQ(r.print(t), int(c.paginas.size()));
        EXPECT_EQ(t.registro, esperado(c.paginas));
        EXPECT_EQ(r.pagesFor(c.filas), int(c.paginas.size()));
    }
}

TEST(Bandas, SinFuenteNoHayDetalleYUnaBandaInvisibleNoOcupaLugar)
{
    // setSource is not called here, so no detail band prints even though the source holds 12 rows.
    Report r;
    r.pageHeader.height = 27;
    r.detail.height = 20;
    r.summary.height = 10;
    r.pageFooter.height = 50;
    report::RowsSource fuente(filas(12));
    TargetDePrueba t;
    anotar(r, t, fuente);
    EXPECT_EQ(r.print(t), 1);
    EXPECT_EQ(t.registro, (std::vector<std::string>{"run", "H1/1", "S", "F1", "end"}));

    // Without its footer, the page holds the 12 details (240 mm) and the summary.
    r.setSource(&fuente);
    // An invisible footer takes no height and logs nothing. 27 mm of header plus 12 x 20 mm of
    // details is 267 mm, and the 10-mm summary ends exactly at 277 mm. The log is run, H1/1,
    // twelve D entries, S and end, 16 entries.
    r.pageFooter.visible = false;
    t.registro.clear();
    EXPECT_EQ(r.print(t), 1);
    EXPECT_EQ(t.registro.size(), 1 + 1 + 12 + 1 + 1u);
}

TEST(Bandas, LaFuenteSeAbreYSeCierraAlrededorDeLaCorridaAunqueElDestinoFalle)
{
    // Counts how many times the report opens and closes the source around a run.
    struct Contada : report::RowsSource {
        using RowsSource::RowsSource;
        int abiertas = 0, cerradas = 0;
        void beginRun() override { ++abiertas; }
        void endRun() override { ++cerradas; }
    };
    Report r;
    // With no header or footer, 100-mm details fit two per 277-mm page, so 5 rows take 3 pages.
    r.detail.height = 100;
    Contada fuente(filas(5));
    r.setSource(&fuente);
    TargetDePrueba t;
    EXPECT_EQ(r.print(t), 3);
    EXPECT_EQ(fuente.abiertas, 1);
    EXPECT_EQ(fuente.cerradas, 1);

    // The failing run throws when the second page starts. The source's endRun must still be
    // called, so the counters stay paired.
    t.fallarEnPagina = true;
    EXPECT_THROW(r.print(t), PrintError);
    EXPECT_EQ(fuente.abiertas, 2);
    EXPECT_EQ(fuente.cerradas, 2);
}

TEST(Bandas, UnaBandaMasAltaQueLaPaginaEsUnError)
{
    Report r;
    // 100 + 100 mm of header and footer leave 77 mm. A 78-mm summary can never fit, so print
    // throws before calling the target and the log stays empty. At 77 mm it fits exactly.
    r.pageHeader.height = 100;
    r.pageFooter.height = 100;
    r.summary.height = 78; // 277 - 200 = 77 mm left
    TargetDePrueba t;
    EXPECT_THROW(r.print(t), PrintError);
    EXPECT_TRUE(t.registro.empty());
    r.summary.height = 77;
    EXPECT_EQ(r.print(t), 1);
}

TEST(Bandas, NumeroDePagina)
{
    struct Caso {
        int pagina, total;
        const char* texto;
    };
    // The first pattern is used when the total is known. With a total of 0 the second pattern,
    // without the total, is used.
    const Caso casos[] = {{1, 3, "Página 1 de 3"}, {3, 3, "Página 3 de 3"}, {2, 0, "Página 2"}};
    for (const Caso& c : casos)
        EXPECT_EQ(report::PageNumber::text(QStringLiteral("Página %1 de %2"), QStringLiteral("Página %1"), c.pagina,
                                           c.total),
                  QString::fromUtf8(c.texto));
}

TEST(Pagina, A4ConMargenesDeDiezMilimetrosVerticalYApaisada)
{
    Report r;
    // A4 minus 10-mm margins on each side gives 210 - 20 = 190 mm by 297 - 20 = 277 mm. Landscape
    // swaps the two sizes.
    EXPECT_EQ(r.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(r.printableSize(), QSizeF(190, 277));
    r.orientation = QPageLayout::Landscape;
    EXPECT_EQ(r.printableSize(), QSizeF(277, 190));
    TargetDePrueba t;
    // The layout handed to beginRun carries the orientation and the full paper size, 297 x 210 mm
    // in landscape.
    r.print(t);
    ASSERT_EQ(t.layouts.size(), 1u);
    EXPECT_EQ(t.layouts[0].orientation(), QPageLayout::Landscape);
    EXPECT_EQ(t.layouts[0].fullRect(QPageLayout::Millimeter).size().toSize(), QSize(297, 210));
}

// Pixels of the page show where the elements went: the header at the top margin, the footer
// ending at the bottom margin, texts aligned in their boxes.
TEST(Pagina, UbicacionDeLosElementos)
{
    // The three 10-mm label rows sit under the 10-mm top margin, at page heights 10-20, 20-30 and
    // 30-40 mm. Each row is 190 mm wide starting at the 10-mm left margin.
    Report r;
    r.pageHeader.height = 30;
    const FontStyle letra = FontStyle::arial(20, true);
    r.pageHeader.add<report::Label>(QRectF(0, 0, 190, 10), QStringLiteral("MMM"), letra, Align::Left);
    r.pageHeader.add<report::Label>(QRectF(0, 10, 190, 10), QStringLiteral("MMM"), letra, Align::Center);
    r.pageHeader.add<report::Label>(QRectF(0, 20, 190, 10), QStringLiteral("MMM"), letra, Align::Right);
    r.pageFooter.height = 20;
    r.pageFooter.add<report::Rect>(QRectF(0, 0, 190, 20), 0.5);
    TargetDePrueba t;
    r.print(t);

    // Left: from the left margin; centred: around the middle (105 mm); right: up to 200 mm.
    EXPECT_TRUE(t.tinta(QRectF(10, 10, 3, 10)));
    EXPECT_FALSE(t.tinta(QRectF(0, 0, 9.5, 297)));
    EXPECT_FALSE(t.tinta(QRectF(60, 10, 130, 10)));
    // The centred text covers 103-107 mm, around 10 + 190/2 = 105 mm, and both sides of it stay
    // blank.
    EXPECT_TRUE(t.tinta(QRectF(103, 20, 4, 10)));
    EXPECT_FALSE(t.tinta(QRectF(10, 20, 70, 10)));
    EXPECT_FALSE(t.tinta(QRectF(130, 20, 68, 10)));
    // The right-aligned text reaches 196-199.5 mm, just inside the right edge at 10 + 190 = 200
    // mm.
    EXPECT_TRUE(t.tinta(QRectF(196, 30, 3.5, 10)));
    EXPECT_FALSE(t.tinta(QRectF(10, 30, 140, 10)));
    // The footer's frame: from 267 mm to the bottom margin at 287 mm, nothing below.
    EXPECT_TRUE(t.tinta(QRectF(50, 266.5, 1, 1)));
    // The 20-mm footer ends at 297 - 10 = 287 mm, so its frame edges lie near 267 and 287 mm. The
    // probes start half a millimetre above each edge.
    EXPECT_TRUE(t.tinta(QRectF(50, 286.5, 1, 1)));
    EXPECT_FALSE(t.tinta(QRectF(50, 240, 100, 26)));
    EXPECT_FALSE(t.tinta(QRectF(0, 288, 210, 9)));
}

TEST(Pagina, UnTextoLargoSeCortaEnSuCajaOSeAngostaSiDebeEntero)
{
    Report r;
    r.pageHeader.height = 20;
    // Sixty 12-pt capitals are far wider than the 50-mm box, which ends at page x 60 mm. Ink at
    // 56-59 mm and none from 61 mm shows that the plain label is cut at its box and the fitWidth
    // label is narrowed to the box.
    const QString largo(60, QLatin1Char('M'));
    r.pageHeader.add<report::Label>(QRectF(0, 0, 50, 10), largo, FontStyle::arial(12));
    r.pageHeader.add<report::Label>(QRectF(0, 10, 50, 10), largo, FontStyle::arial(12)).fitWidth = true;
    TargetDePrueba t;
    r.print(t);
    EXPECT_TRUE(t.tinta(QRectF(56, 10, 3, 10)));   // the first one reaches its box's right edge...
    EXPECT_FALSE(t.tinta(QRectF(61, 10, 100, 10))); // ...and stops there
    EXPECT_TRUE(t.tinta(QRectF(56, 20, 3, 10)));   // the narrowed one reaches it too
    EXPECT_FALSE(t.tinta(QRectF(61, 20, 100, 10)));
}

TEST(Pagina, UnaImagenOcupaSuCajaSinDeformarse)
{
    // The square picture keeps its shape in the 100 x 40 mm box. It is scaled to 40 x 40 mm and
    // centred at band x 30-70 mm, which is page x 40-80 mm and page y 10-50 mm.
    QImage negro(100, 100, QImage::Format_RGB32);
    negro.fill(Qt::black);
    Report r;
    r.pageHeader.height = 40;
    r.pageHeader.add<report::Picture>(QRectF(0, 0, 100, 40), negro); // square picture, wide box
    // The line lies at band y 39 mm, which is page y 49 mm. With a 0.5-mm pen it spans about
    // 48.75-49.25 mm, and the probe at 48.8-49.2 mm sits inside it.
    r.pageHeader.add<report::Line>(QLineF(0, 39, 190, 39), 0.5);
    TargetDePrueba t;
    r.print(t);
    // 40 x 40 mm in the middle of the box: from 30 to 70 mm of the band, 40 to 80 mm of the page.
    EXPECT_TRUE(t.tinta(QRectF(41, 11, 1, 1)));
    EXPECT_TRUE(t.tinta(QRectF(78, 48, 1, 1)));
    EXPECT_FALSE(t.tinta(QRectF(10, 10, 29, 28)));
    EXPECT_FALSE(t.tinta(QRectF(81, 10, 29, 28)));
    // The line across the band, at its foot.
    EXPECT_TRUE(t.tinta(QRectF(150, 48.8, 1, 0.4)));
    EXPECT_FALSE(t.tinta(QRectF(150, 44, 1, 4)));
}

TEST(Valores, ComoSeEscribenLosCamposDeDatos)
{
    struct Caso {
        QVariant valor;
        const char* mascara;
        const char* texto;
    };
    // The mask "$#,##0.00" groups thousands with a space and puts the minus sign before the
    // dollar. An empty mask prints numbers unchanged and dates as dd/MM/yyyy. A string ignores the
    // mask, and a null value gives empty text.
    const Caso casos[] = {
        {1234.5, "$#,##0.00", "$1 234.50"},
        {-1234.5, "$#,##0.00", "-$1 234.50"},
        {2.5, "0.00%", "2.50%"},
        {5, "0#", "05"},
        {5700, "", "5700"},
        {1234.5, "", "1234.5"},
        {QDate(2007, 5, 3), "", "03/05/2007"},
        {QStringLiteral("ALMACEN"), "$#,##0.00", "ALMACEN"},
        {QVariant(), "$#,##0.00", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(report::formatValue(c.valor, QString::fromLatin1(c.mascara)), QString::fromUtf8(c.texto))
            << c.valor.toString().toStdString();

    // After first(), the field reads TOTAL from the current row. The null value prints as empty
    // until whenNull supplies 0.0, which is then formatted with the mask.
    report::RowsSource fuente({{{QStringLiteral("TOTAL"), QVariant()}}});
    fuente.first();
    report::DataField campo(QRectF(), fuente, QStringLiteral("TOTAL"), QStringLiteral("$#,##0.00"));
    EXPECT_EQ(campo.text(), QString());
    campo.whenNull = 0.0;
    EXPECT_EQ(campo.text(), QStringLiteral("$0.00"));
}

// --- the PDF file ---------------------------------------------------------------------------

void unaPagina(report::PageTarget& t, const QString& texto, QPageLayout::Orientation o = QPageLayout::Portrait)
{
    // Prints a one-page report, a 10-mm header holding one label, to any target in the given
    // orientation.
    Report r;
    r.orientation = o;
    r.pageHeader.height = 10;
    r.pageHeader.add<report::Label>(QRectF(0, 0, 100, 10), texto);
    r.print(t);
}

QByteArray leer(const QString& archivo)
{
    QFile f(archivo);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ArchivoPdf, VariasCorridasEnUnArchivoCadaUnaConSuOrientacion)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("corridas.pdf"));
    // Three runs go to one target. The pages add up in a single file and each page keeps its own
    // run's orientation, and the file is read only after finish.
    report::PdfFileTarget t(archivo);
    unaPagina(t, QStringLiteral("primera"));
    unaPagina(t, QStringLiteral("segunda"), QPageLayout::Landscape);
    unaPagina(t, QStringLiteral("tercera"));
    t.finish();
    EXPECT_EQ(t.pages(), 3);
    ASSERT_EQ(pdf::cantidadDePaginas(archivo), 3);
    EXPECT_TRUE(pdf::texto(archivo, 1).contains(QStringLiteral("primera")));
    EXPECT_TRUE(pdf::texto(archivo, 2).contains(QStringLiteral("segunda")));
    EXPECT_LT(pdf::tamanio(archivo, 1).width(), pdf::tamanio(archivo, 1).height());
    EXPECT_GT(pdf::tamanio(archivo, 2).width(), pdf::tamanio(archivo, 2).height());
    EXPECT_LT(pdf::tamanio(archivo, 3).width(), pdf::tamanio(archivo, 3).height());
}

TEST(ArchivoPdf, ReemplazaAlAnteriorSoloCuandoSeEscribioEntero)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("formulario.pdf"));
    {
        QFile f(archivo);
        // A file with known contents must survive a run that is never finished.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    {
        // A run that fails halfway: the previous file stays, no temporary file is left.
        report::PdfFileTarget t(archivo);
        // The target is destroyed without finish.
        unaPagina(t, QStringLiteral("a medias"));
    }
    EXPECT_EQ(leer(archivo), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("formulario.pdf")});

    report::PdfFileTarget t(archivo);
    unaPagina(t, QStringLiteral("nuevo"));
    t.finish();
    // After finish, the old file is replaced by a real PDF, and the directory still holds a single
    // file.
    EXPECT_TRUE(leer(archivo).startsWith("%PDF"));
    EXPECT_TRUE(pdf::texto(archivo).contains(QStringLiteral("nuevo")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("formulario.pdf")});
}

TEST(ArchivoPdf, LoQueNoSePuedeEscribirEsUnErrorConLaRuta)
{
    QTemporaryDir dir;
    {
        report::PdfFileTarget t(dir.filePath(QStringLiteral("no-existe/f.pdf")));
        // The error must come out of the print itself and name the file in its text.
        try {
            unaPagina(t, QStringLiteral("x"));
            ADD_FAILURE() << "se esperaba un error";
        } catch (const PrintError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("No se pudo crear el archivo"))) << e.what();
            EXPECT_TRUE(e.text().contains(QStringLiteral("f.pdf"))) << e.what();
        }
    }
    {
        report::PdfFileTarget t(dir.filePath(QStringLiteral("vacio.pdf")));
        // Calling finish with no page printed throws. Neither failure may leave any file in the
        // directory.
        EXPECT_THROW(t.finish(), PrintError); // no page was printed
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ArchivoPdf, UnDispositivoCualquiera)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // DeviceTarget paints onto a QPdfWriter owned by the caller, here writing to memory.
        // finish runs before the writer goes out of scope, and the buffer then starts with the PDF
        // header.
        QPdfWriter writer(&buffer);
        report::DeviceTarget t(writer);
        unaPagina(t, QStringLiteral("en memoria"));
        unaPagina(t, QStringLiteral("otra"));
        EXPECT_EQ(t.pages(), 2);
        t.finish();
    }
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
}

} // namespace
