// Where the printed forms go: the default printer, one job per copy, or, on a machine without a
// printer, a PDF file in the "ddjj" folder of the database; and what happens when printing fails.

#include "base_de_prueba.h"
#include "pdf_texto.h"

#include "output/form_resumen_qt.h"
#include "output/formulario_qt.h"
#include "output/formularios_qt.h"
#include "report/print_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests that drive salida::imprimirCopiasDePresentacion and imprimirDetalleDeControl through
// ServicioImpresion subclasses that override the default printer name and printer creation.
// SinImpresora reports no printer, so output goes to PDF files in the database's ddjj folder.
// ImpresoraEnArchivos names a printer and points each QPrinter it creates at a numbered PDF, so
// tests can count jobs and read each one back. Both calls return an optional result that is empty
// when nothing is printed, and failures arrive as report::PrintError.
const QString kCodigo = QStringLiteral("4055637648");

// A machine without a printer, whatever this one has.
class SinImpresora : public salida::ServicioImpresion {
protected:
    // An empty name stands for a machine without a default printer, which sends output to a PDF
    // file instead.
    QString impresoraPredeterminada() const override { return {}; }
};

// A machine whose default printer "Oficina" prints each job into a PDF file of its own
// (job-1.pdf, job-2.pdf...) in `carpeta`.
class ImpresoraEnArchivos : public salida::ServicioImpresion {
public:
    explicit ImpresoraEnArchivos(QString carpeta) : carpeta_(std::move(carpeta)) {}
    // Mutable because crearImpresora is const. It is incremented before naming, so the first job
    // is job-1.pdf, and it doubles as the job count.
    mutable int trabajos = 0;
    QString trabajo(int n) const { return QDir(carpeta_).filePath(QStringLiteral("job-%1.pdf").arg(n)); }

protected:
    QString impresoraPredeterminada() const override { return QStringLiteral("Oficina"); }
    std::unique_ptr<QPrinter> crearImpresora(const QString&) const override
    {
        // Each job goes to its own PDF file instead of a device; the requested printer name is
        // ignored.
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(trabajo(++trabajos));
        return p;
    }

private:
    QString carpeta_;
};

struct Impresion : ::testing::Test {
    BaseDePrueba base;

    void SetUp() override
    {
        base.agente();
        base.persona(BaseDePrueba::kCuitPersona, QStringLiteral("FERRETERIA LOS ANDES SRL"));
        base.declaracion(2007, 5);
    }
    QString ddjj() const { return base.carpetaBase() + QStringLiteral("/ddjj"); }
};

TEST_F(Impresion, SinImpresoraLasCopiasQuedanEnUnPdfEnLaCarpetaDdjjConElNombreDeLaDeclaracion)
{
    base.linea(3, 1000, 2.5, 25);
    SinImpresora servicio;
    // Both copies land as two pages of one "-formularios.pdf" file in ddjj, and the message names
    // that file's path.
    const auto r = salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, servicio);
    ASSERT_TRUE(r.has_value());
    const QString esperado = ddjj() + QStringLiteral("/2000000000120070500-formularios.pdf");
    EXPECT_TRUE(r->enArchivo);
    EXPECT_EQ(r->archivo, QDir::toNativeSeparators(esperado));
    EXPECT_EQ(r->paginas, 2);
    EXPECT_TRUE(r->mensaje().contains(r->archivo)) << r->mensaje().toStdString();
    ASSERT_EQ(pdf::cantidadDePaginas(esperado), 2);
    EXPECT_TRUE(pdf::texto(esperado, 1).contains(TFormResumen::kParaVelq));
    EXPECT_TRUE(pdf::texto(esperado, 2).contains(TFormResumen::kParaAgente));

    // Printing again replaces the file.
    ASSERT_TRUE(salida::imprimirCopiasDePresentacion(base.dm(), QStringLiteral("3333333333"), servicio));
    EXPECT_TRUE(pdf::texto(esperado, 1).contains(QStringLiteral("3333333333")));
    EXPECT_FALSE(pdf::texto(esperado, 1).contains(kCodigo));
}

// Printing the listing replaces the stored totals 1.0 and 2.0 with sums of the lines: 1000 + 500 =
// 1500 and 25 + 12.5 = 37.5.
TEST_F(Impresion, SinImpresoraElDetalleQuedaEnSuPdfYLosTotalesGuardadosSeRecalculan)
{
    base.linea(3, 1000, 2.5, 25);
    base.linea(4, 500, 2.5, 12.5);
    auto& a = base.dm().TAnticipo;
    a.edit();
    a.fieldByName(QStringLiteral("TotalCobrado")).setValue(1.0);
    a.fieldByName(QStringLiteral("TotalPercibido")).setValue(2.0);
    a.post();

    SinImpresora servicio;
    const auto r = salida::imprimirDetalleDeControl(base.dm(), servicio);
    ASSERT_TRUE(r.has_value());
    const QString esperado = ddjj() + QStringLiteral("/2000000000120070500-detalle.pdf");
    EXPECT_EQ(r->archivo, QDir::toNativeSeparators(esperado));
    EXPECT_EQ(pdf::cantidadDePaginas(esperado), 1);
    EXPECT_DOUBLE_EQ(a.fieldByName(QStringLiteral("TotalCobrado")).asFloat(), 1500.0);
    EXPECT_DOUBLE_EQ(a.fieldByName(QStringLiteral("TotalPercibido")).asFloat(), 37.5);
}

TEST_F(Impresion, SinDatosNoSeImprimeNada)
{
    SinImpresora servicio;
    // The detail listing of a declaration without lines prints nothing.
    EXPECT_FALSE(salida::imprimirDetalleDeControl(base.dm(), servicio).has_value());
    // Nor anything without the agent's CUIT.
    auto& ag = base.dm().TAgente;
    // Deleting the agent record removes the CUIT, so the copies return an empty result, and no
    // file is left in ddjj.
    ag.first();
    ag.del();
    EXPECT_FALSE(salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, servicio).has_value());
    EXPECT_TRUE(QDir(ddjj()).entryList(QDir::Files).isEmpty());
}

TEST_F(Impresion, LaCarpetaDdjjSeBuscaSinDistinguirMayusculasYSeCreaSiFalta)
{
    SinImpresora servicio;
    // An existing "DDJJ" folder is used as found, whatever its case. Once it is removed, the
    // folder is created again.
    ASSERT_TRUE(QDir(ddjj()).removeRecursively());
    ASSERT_TRUE(QDir(base.carpetaBase()).mkdir(QStringLiteral("DDJJ")));
    auto r = salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, servicio);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(QFileInfo(r->archivo).dir().dirName(), QStringLiteral("DDJJ"));

    ASSERT_TRUE(QDir(base.carpetaBase() + QStringLiteral("/DDJJ")).removeRecursively());
    r = salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, servicio);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(QFileInfo::exists(ddjj() + QStringLiteral("/2000000000120070500-formularios.pdf")));
}

// A print that fails is reported as a failure, with its reason, and never as done.
TEST_F(Impresion, UnaImpresionFallidaSeInformaComoFallo)
{
    base.linea(3, 1000, 2.5, 25);
    SinImpresora sinImpresora;

    // The "ddjj" folder cannot be created: a file has its name.
    ASSERT_TRUE(QDir(ddjj()).removeRecursively());
    {
        // A plain file named ddjj blocks creating the folder, so both printing calls throw
        // PrintError.
        QFile estorbo(ddjj());
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    try {
        salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, sinImpresora);
        ADD_FAILURE() << "se esperaba un error";
    } catch (const report::PrintError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("No se pudo crear la carpeta"))) << e.what();
    }
    EXPECT_THROW(salida::imprimirDetalleDeControl(base.dm(), sinImpresora), report::PrintError);

    // The printer refuses the job (its output cannot be opened).
    ImpresoraEnArchivos rota(base.carpetaTemporal() + QStringLiteral("/no-existe"));
    try {
        salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, rota);
        ADD_FAILURE() << "se esperaba un error";
    } catch (const report::PrintError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("«Oficina»"))) << e.what();
    }
}

TEST_F(Impresion, ConImpresoraCadaCopiaEsUnTrabajoDeUnaHoja)
{
    base.linea(3, 1000, 2.5, 25);
    QTemporaryDir carpeta;
    ImpresoraEnArchivos oficina(carpeta.path());
    const auto r = salida::imprimirCopiasDePresentacion(base.dm(), kCodigo, oficina);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->enArchivo);
    EXPECT_EQ(r->impresora, QStringLiteral("Oficina"));
    EXPECT_EQ(r->paginas, 2);
    EXPECT_TRUE(r->mensaje().isEmpty());
    ASSERT_EQ(oficina.trabajos, 2);
    const QString copias[] = {TFormResumen::kParaVelq, TFormResumen::kParaAgente};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(pdf::cantidadDePaginas(oficina.trabajo(i + 1)), 1);
        const QString texto = pdf::texto(oficina.trabajo(i + 1));
        EXPECT_TRUE(texto.contains(copias[i]));
        EXPECT_FALSE(texto.contains(copias[1 - i]));
        const QSizeF hoja = pdf::tamanio(oficina.trabajo(i + 1), 1);
        EXPECT_LT(hoja.width(), hoja.height());
    }
    EXPECT_FALSE(QFileInfo::exists(ddjj() + QStringLiteral("/2000000000120070500-formularios.pdf")));

    // The listing: one landscape job.
    const auto d = salida::imprimirDetalleDeControl(base.dm(), oficina);
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(oficina.trabajos, 3);
    const QSizeF hoja = pdf::tamanio(oficina.trabajo(3), 1);
    EXPECT_GT(hoja.width(), hoja.height());
    EXPECT_TRUE(pdf::texto(oficina.trabajo(3)).contains(TFormulario::kCopiaNoValida));

    // On a printer the listing needs no file name, so no agent's CUIT either.
    auto& ag = base.dm().TAgente;
    // Even after the agent is deleted, the listing still prints, as a fourth job.
    ag.first();
    ag.del();
    ASSERT_TRUE(salida::imprimirDetalleDeControl(base.dm(), oficina).has_value());
    EXPECT_EQ(oficina.trabajos, 4);
}

} // namespace
