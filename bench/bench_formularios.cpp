// Printing the detail listing for control of a 10 000-line declaration into a PDF file: time and
// peak memory (the process's maximum resident set, before and after printing), side by side with
// only walking the same lines through the dataset and reading the fields the listing shows.
//
// Links the graphic library `ddgui` (Qt Gui and Print Support).

#include "data/data_module.h"
#include "data/esquema.h"
#include "output/formulario_qt.h"
#include "platform/engine/session.h"
#include "report/page_target.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int kLineas = 10000;
const QString kCuitAgente = QStringLiteral("20000000001");
const QString kCuit = QStringLiteral("20123456786");

long picoDeMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

void poner(engine::Dataset& ds, const char* campo, const QVariant& v) { ds.fieldByName(QString::fromLatin1(campo)).setValue(v); }

// A database with the agent, one person and a declaration of `kLineas` lines, made once.
struct Declaracion {
    QTemporaryDir dir;
    std::unique_ptr<TData1> dm;

    Declaracion()
    {
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        esquema::crearBase(dir.path() + QStringLiteral("/Base"));
        dm = std::make_unique<TData1>(dir.path());
        dm->AbrirTablas();
        auto& a = dm->TAgente;
        a.insert();
        poner(a, "Razon_Social", QStringLiteral("COMERCIAL DEL NORTE S.A."));
        poner(a, "CUIT", kCuitAgente);
        poner(a, "InscripcionIIBB", QStringLiteral("9012345"));
        poner(a, "DomicilioFiscal", QStringLiteral("AV. LIBERTADOR 1450"));
        poner(a, "LocalidadFiscal", QStringLiteral("VILLA NORTE"));
        poner(a, "CPFiscal", 5700);
        poner(a, "ProvinciaFiscal", QStringLiteral("VALDORIA"));
        poner(a, "DomicilioComercial", QStringLiteral("BELGRANO 20"));
        poner(a, "LocalidadComercial", QStringLiteral("VILLA NORTE"));
        poner(a, "CPComercial", 5700);
        poner(a, "ProvinciaComercial", QStringLiteral("VALDORIA"));
        a.post();
        auto& r = dm->Tretenido2;
        r.insert();
        poner(r, "CUIT", kCuit);
        poner(r, "Razon_Social_R", QStringLiteral("FERRETERIA LOS ANDES SRL"));
        poner(r, "Domicilio_R", QStringLiteral("MITRE 100"));
        poner(r, "Localidad", QStringLiteral("ROSARIO"));
        poner(r, "CodigoPostal", 2000);
        poner(r, "Provincia", QStringLiteral("SANTA FE"));
        r.post();
        auto& d = dm->TAnticipo;
        d.insert();
        poner(d, "Anio", 2008);
        poner(d, "Anticipo", 3);
        poner(d, "Rectificativa", 0);
        d.post();

        engine::Transaction tx(dm->Session1);
        dm->comenzarCargaMasiva();
        auto& l = dm->TDetalle;
        for (int i = 0; i < kLineas; ++i) {
            const double base = 1000.0 + (i % 997) * 1.25;
            l.insert();
            poner(l, "CUIT", kCuit);
            poner(l, "Fecha_Retencion", QDate(2008, 3, 1 + i % 28));
            poner(l, "Monto_brt_pgdo", base);
            poner(l, "Alicuota", 2.5);
            poner(l, "Monto_Percibido", TData1::Redondear(base * 2.5 / 100));
            l.post();
        }
        dm->terminarCargaMasiva();
        tx.commit();
    }
};

Declaracion& declaracion()
{
    static Declaracion d;
    return d;
}

void BM_DetalleDeControlEnPdf(benchmark::State& state)
{
    Declaracion& d = declaracion();
    const QString archivo = d.dir.filePath(QStringLiteral("detalle.pdf"));
    const long antes = picoDeMemoriaKb();
    int paginas = 0;
    for (auto _ : state) {
        TFormulario listado(*d.dm);
        report::PdfFileTarget destino(archivo);
        paginas = listado.imprimir(destino);
        destino.finish();
    }
    state.counters["lineas"] = kLineas;
    state.counters["paginas"] = paginas;
    state.counters["pdf_KiB"] = double(QFileInfo(archivo).size()) / 1024;
    state.counters["pico_antes_MiB"] = double(antes) / 1024;
    state.counters["pico_despues_MiB"] = double(picoDeMemoriaKb()) / 1024;
}

// The same lines walked through the dataset, reading what each row of the listing shows.
void BM_RecorrerLineas(benchmark::State& state)
{
    Declaracion& d = declaracion();
    engine::Dataset& l = d.dm->TDetalle;
    for (auto _ : state) {
        qsizetype n = 0;
        for (l.first(); !l.eof(); l.next())
            for (const char* c : {"Fecha_Retencion", "CUIT", "Razon_Social", "Monto_brt_pgdo", "Alicuota", "MontoRetenidoCal"})
                n += l.fieldByName(QString::fromLatin1(c)).asString().size();
        benchmark::DoNotOptimize(n);
    }
    state.counters["lineas"] = kLineas;
}

} // namespace

// The walk first: the listing's figures then include no first read of the table.
BENCHMARK(BM_RecorrerLineas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DetalleDeControlEnPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

