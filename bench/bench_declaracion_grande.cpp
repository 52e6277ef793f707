// A declaration of 100 000 lines on the declaration screen: opening its lines (the grid asks
// for the row count and the rows it shows), scrolling from the first to the last line a page
// at a time, and storing one more line by hand (numbering, post, totals). Each is measured
// side by side with a baseline of plain SQL on the same encrypted file.
#include "data/data_module.h"
#include "data/esquema.h"
#include "platform/engine/table_file.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

// This is the declaration's size before BM_GuardarUnaLinea adds lines to it.
constexpr int kLineas = 100000;
constexpr int kPagina = 30; // rows a grid shows at once
const QString kCuit = QStringLiteral("20123456786");

// Built once and shared by every benchmark in the file through base().
struct Base {
    QTemporaryDir dir;
    std::unique_ptr<TData1> dm;
    Base()
    {
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        esquema::crearBase(dir.path() + QStringLiteral("/Base"));
        dm = std::make_unique<TData1>(dir.path());
        dm->AbrirTablas();
        auto& r = dm->Tretenido2;
        r.insert();
        r.fieldByName(QStringLiteral("CUIT")).setValue(kCuit);
        r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("PERCIBIDO SA"));
        r.fieldByName(QStringLiteral("Domicilio_R")).setValue(QStringLiteral("MITRE 100"));
        r.fieldByName(QStringLiteral("Localidad")).setValue(QStringLiteral("ROSARIO"));
        r.fieldByName(QStringLiteral("CodigoPostal")).setValue(2000);
        r.fieldByName(QStringLiteral("Provincia")).setValue(QStringLiteral("SANTA FE"));
        r.post();
        auto& a = dm->TAnticipo;
        a.insert();
        a.fieldByName(QStringLiteral("Anio")).setValue(2008);
        a.fieldByName(QStringLiteral("Anticipo")).setValue(3);
        a.post();
        // The 100 000 lines go into one transaction, committed after terminarCargaMasiva.
        engine::Transaction tx(dm->Session1);
        dm->comenzarCargaMasiva();
        for (int i = 0; i < kLineas; ++i)
            agregar(i);
        dm->terminarCargaMasiva();
        tx.commit();
    }
    // Stores one line through the data module. The constructor calls it in bulk mode, and
    // BM_GuardarUnaLinea calls it outside bulk mode.
    void agregar(int i)
    {
        auto& d = dm->TDetalle;
        d.insert();
        d.fieldByName(QStringLiteral("CUIT")).setValue(kCuit);
        d.fieldByName(QStringLiteral("Fecha_Retencion")).setValue(QDate(2008, 3, 1 + i % 28));
        d.fieldByName(QStringLiteral("TipoComprobante")).setValue(QStringLiteral("001"));
        d.fieldByName(QStringLiteral("Tipo_sujeto")).setValue(QStringLiteral("001"));
        d.fieldByName(QStringLiteral("Cod_Alic")).setValue(QStringLiteral("001"));
        // The amount cycles with period 500. For example, i = 3 gives 1003 with 2.5 % perceived
        // before rounding.
        d.fieldByName(QStringLiteral("Monto_brt_pgdo")).setValue(1000.0 + i % 500);
        d.fieldByName(QStringLiteral("Alicuota")).setValue(2.5);
        d.fieldByName(QStringLiteral("Monto_Percibido")).setValue(TData1::Redondear((1000.0 + i % 500) * 2.5 / 100));
        d.post();
    }
    // Each call opens a new keyed connection on Detalle.DB. The caller must close it.
    sqlite3* raw() const
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir.path() + QStringLiteral("/Base/Detalle.DB")).toUtf8().constData(), &db);
        const QByteArray key = "PRAGMA key = \"" + engine::table_file::keyLiteral(esquema::kPassword) + "\"";
        sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
        return db;
    }
};

Base& base()
{
    static Base b;
    return b;
}

// The grid's columns, read for every row it shows.
const char* const kColumnas[] = {"comprobante_desc", "N_comprobante", "Fecha_Retencion", "CUIT", "Razon_Social",
                                 "TipoSujetodesc", "Inscripto", "Monto_brt_pgdo", "Alicuota", "Monto_Percibido"};

void BM_AbrirLineas(benchmark::State& state)
{
    // The same dataset is closed and reopened on every iteration.
    auto& d = base().dm->TDetalle;
    for (auto _ : state) {
        d.close();
        d.open();
        // After reopening, the count is read and then only the first page, at most 30 rows and
        // fewer if n is smaller.
        int n = d.recordCount();
        for (int row = 0; row < kPagina && row < n; ++row)
            for (const char* c : kColumnas)
                benchmark::DoNotOptimize(d.valueAt(row, d.fieldByName(QString::fromLatin1(c)).index()));
    }
}

void BM_AbrirLineas_SQL(benchmark::State& state)
{
    // The statements are prepared once and reset after each pass, so only stepping is timed.
    sqlite3* db = base().raw();
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Detalle WHERE Anio=2008 AND Anticipo=3 AND Rectificativa=0", -1, &count, nullptr);
    sqlite3_stmt* page = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM Detalle WHERE Anio=2008 AND Anticipo=3 AND Rectificativa=0 "
                       "ORDER BY Fecha_Retencion, rowid LIMIT 30",
                       -1, &page, nullptr);
    for (auto _ : state) {
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
        sqlite3_reset(count);
        while (sqlite3_step(page) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_double(page, 6));
        sqlite3_reset(page);
    }
    sqlite3_finalize(count);
    sqlite3_finalize(page);
    sqlite3_close(db);
}

// Walks every row a page at a time, with a name lookup for each cell, as the grid does while
// scrolling.
void BM_RecorrerTodas(benchmark::State& state)
{
    auto& d = base().dm->TDetalle;
    for (auto _ : state) {
        // The count is read again on each iteration, so lines added to the dataset before this
        // runs are included.
        const int n = d.recordCount();
        for (int top = 0; top < n; top += kPagina)
            for (int row = top; row < top + kPagina && row < n; ++row)
                for (const char* c : kColumnas)
                    benchmark::DoNotOptimize(d.valueAt(row, d.fieldByName(QString::fromLatin1(c)).index()));
    }
}

void BM_RecorrerTodas_SQL(benchmark::State& state)
{
    sqlite3* db = base().raw();
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM Detalle WHERE Anio=2008 AND Anticipo=3 AND Rectificativa=0 ORDER BY Fecha_Retencion, rowid",
                       -1, &all, nullptr);
    // Steps every row of the declaration and reads ten columns as text.
    for (auto _ : state) {
        while (sqlite3_step(all) == SQLITE_ROW)
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(all, c));
        sqlite3_reset(all);
    }
    sqlite3_finalize(all);
    sqlite3_close(db);
}

void BM_GuardarUnaLinea(benchmark::State& state)
{
    auto& b = base();
    // The counter restarts for this benchmark, so the stored values cycle from i = 0 again.
    int i = 0;
    for (auto _ : state) {
        b.agregar(i++); // numbering, store, totals and the grid's new row set
        benchmark::DoNotOptimize(b.dm->TDetalle.recordCount());
    }
}

// The baseline for storing one line: the next number as MAX + 1, an insert of fixed values, and
// both totals recomputed with SUM.
void BM_GuardarUnaLinea_SQL(benchmark::State& state)
{
    sqlite3* db = base().raw();
    sqlite3_stmt* maxId = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(Detalle_id) FROM Detalle WHERE Anio=2008 AND Anticipo=3 AND Rectificativa=0", -1, &maxId,
                       nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Detalle (Anio, Anticipo, Rectificativa, Detalle_id, CUIT, Fecha_Retencion, Monto_brt_pgdo, "
                       "Alicuota, Monto_Percibido) VALUES (2008, 3, 0, ?, '20123456786', '2008-03-05', 1000, 2.5, 25)",
                       -1, &ins, nullptr);
    sqlite3_stmt* sum = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT SUM(Monto_brt_pgdo), SUM(Monto_Percibido) FROM Detalle WHERE Anio=2008 AND Anticipo=3 AND "
                       "Rectificativa=0",
                       -1, &sum, nullptr);
    for (auto _ : state) {
        sqlite3_step(maxId);
        // MAX over no rows is NULL, which column_int reads as 0, so the first number would be 1.
        const int id = sqlite3_column_int(maxId, 0) + 1;
        sqlite3_reset(maxId);
        sqlite3_bind_int(ins, 1, id);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_step(sum);
        benchmark::DoNotOptimize(sqlite3_column_double(sum, 0));
        sqlite3_reset(sum);
    }
    sqlite3_finalize(maxId);
    sqlite3_finalize(ins);
    sqlite3_finalize(sum);
    sqlite3_close(db);
}

// The two parts of storing a line that grow with the declaration.
void BM_ReleerLineas(benchmark::State& state)
{
    // Re-reads the line set, as happens after each stored line.
    for (auto _ : state)
        base().dm->TDetalle.refresh();
}

void BM_Totales(benchmark::State& state)
{
    // Runs Actualizar alone, over the whole declaration.
    for (auto _ : state)
        base().dm->Actualizar();
}

} // namespace

// The declaration-growing benchmarks are capped at 20 iterations each, and the full walks at 3.
BENCHMARK(BM_ReleerLineas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Totales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirLineas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirLineas_SQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorrerTodas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecorrerTodas_SQL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GuardarUnaLinea)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GuardarUnaLinea_SQL)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    base(); // the 100 000 lines are laid out before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The module is released while the application object still exists. The static Base itself is
    // destroyed only after main returns.
    base().dm.reset();
    return 0;
}
