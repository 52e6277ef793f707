// Storing a month of detail lines through the data module (numbering each line, totals once
// at the end, one transaction), side by side with a raw prepared-statement insert of the same
// rows into the same kind of encrypted file. Also: creating the data module and opening every
// table.
#include "data/data_module.h"
#include "data/esquema.h"
#include "platform/engine/table_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

// One CUIT serves both the single person and every line.
const QString kCuit = QStringLiteral("20123456786");

// Each instance is a new temporary folder holding a fresh database. It is deleted when the
// instance goes out of scope.
struct Carpeta {
    QTemporaryDir dir;
    Carpeta()
    {
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        esquema::crearBase(dir.path() + QStringLiteral("/Base"));
    }
};

// Stores the person that the lines refer to and the header of declaration 2008/3/0, before any
// line is stored.
void prepararDeclaracion(TData1& dm)
{
    auto& r = dm.Tretenido2;
    r.insert();
    r.fieldByName(QStringLiteral("CUIT")).setValue(kCuit);
    r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("PERCIBIDO SA"));
    r.fieldByName(QStringLiteral("Domicilio_R")).setValue(QStringLiteral("MITRE 100"));
    r.fieldByName(QStringLiteral("Localidad")).setValue(QStringLiteral("ROSARIO"));
    r.fieldByName(QStringLiteral("CodigoPostal")).setValue(2000);
    r.fieldByName(QStringLiteral("Provincia")).setValue(QStringLiteral("SANTA FE"));
    r.post();
    auto& a = dm.TAnticipo;
    a.insert();
    a.fieldByName(QStringLiteral("Anio")).setValue(2008);
    a.fieldByName(QStringLiteral("Anticipo")).setValue(3);
    a.fieldByName(QStringLiteral("Rectificativa")).setValue(0);
    a.post();
}

double base(int i) { return 1000.0 + (i % 997) * 1.25; }

void BM_LineasPorElModuloDeDatos(benchmark::State& state)
{
    // The line count comes from the benchmark's argument: 100 000 or 20 000.
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Making the folder, the module, the open tables and the header is kept out of the timing.
        state.PauseTiming();
        Carpeta c;
        auto dm = std::make_unique<TData1>(c.dir.path());
        dm->AbrirTablas();
        prepararDeclaracion(*dm);
        state.ResumeTiming();
        {
            // The transaction lives in its own block, so its destructor runs while the clock is
            // still on.
            engine::Transaction tx(dm->Session1);
            dm->comenzarCargaMasiva();
            auto& d = dm->TDetalle;
            // The fields are looked up once and the references reused for every inserted record,
            // so lookup cost stays out of the per-line work.
            engine::Field& cuit = d.fieldByName(QStringLiteral("CUIT"));
            engine::Field& fecha = d.fieldByName(QStringLiteral("Fecha_Retencion"));
            engine::Field& monto = d.fieldByName(QStringLiteral("Monto_brt_pgdo"));
            engine::Field& alic = d.fieldByName(QStringLiteral("Alicuota"));
            engine::Field& perc = d.fieldByName(QStringLiteral("Monto_Percibido"));
            for (int i = 0; i < n; ++i) {
                d.insert();
                cuit.setValue(kCuit);
                // Dates cycle through days 1 to 28. For example, i = 30 gives 2008-03-03.
                fecha.setValue(QDate(2008, 3, 1 + i % 28));
                monto.setValue(base(i));
                alic.setValue(2.5);
                perc.setValue(TData1::Redondear(base(i) * 2.5 / 100));
                d.post();
            }
            dm->terminarCargaMasiva();
            tx.commit();
        }
        state.PauseTiming();
        // Checked with the clock paused: the table must hold exactly n lines.
        if (dm->TDetalle.recordCount() != n)
            state.SkipWithError("faltan líneas");
        // The module is closed while the clock is paused.
        dm.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_InsercionDirecta(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // crearBase lays out the same schema, so the Detalle table exists for the raw insert.
        Carpeta c;
        sqlite3* db = nullptr;
        sqlite3_open((c.dir.path() + QStringLiteral("/Base/Detalle.DB")).toUtf8().constData(), &db);
        const QByteArray key = "PRAGMA key = \"" + engine::table_file::keyLiteral(esquema::kPassword) + "\"";
        sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // All n rows go into one transaction, as in the module's benchmark.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Detalle (Anio, Anticipo, Rectificativa, Detalle_id, CUIT, Fecha_Retencion, "
                           "Monto_brt_pgdo, Alicuota, Monto_Percibido) VALUES (?,?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        const QByteArray cuit = kCuit.toUtf8();
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_int(st, 1, 2008);
            sqlite3_bind_int(st, 2, 3);
            sqlite3_bind_int(st, 3, 0);
            // The baseline numbers lines itself, 1 to n, instead of leaving this to the data
            // module.
            sqlite3_bind_int(st, 4, i + 1);
            // SQLITE_STATIC is used because the cuit buffer lives until the loop ends.
            sqlite3_bind_text(st, 5, cuit.constData(), int(cuit.size()), SQLITE_STATIC);
            const QByteArray fecha = QDate(2008, 3, 1 + i % 28).toString(Qt::ISODate).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the date, because fecha is destroyed at the end
            // of each pass.
            sqlite3_bind_text(st, 6, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, base(i));
            sqlite3_bind_double(st, 8, 2.5);
            sqlite3_bind_double(st, 9, TData1::Redondear(base(i) * 2.5 / 100));
            sqlite3_step(st);
            // Resetting keeps the prepared statement for the next row. Every parameter is bound
            // again anyway.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // Closing the file is kept out of the timing.
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CrearModuloYAbrirTablas(benchmark::State& state)
{
    // All iterations reuse one folder and one database.
    Carpeta c;
    { TData1 primero(c.dir.path()); } // the alias is created once, as at the first start
    for (auto _ : state) {
        TData1 dm(c.dir.path());
        dm.AbrirTablas();
        // Using the agent row count keeps the opening work from being treated as unused.
        benchmark::DoNotOptimize(dm.TAgente.recordCount());
    }
}

} // namespace

// A single iteration each, because every iteration builds a whole new database.
BENCHMARK(BM_LineasPorElModuloDeDatos)->Arg(100000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsercionDirecta)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CrearModuloYAbrirTablas)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
