// Writing the ".per" file of a 100 000-line declaration through the declaration generator (the
// data module's session, the control code, the folder writer with its temporary file), side by
// side with a baseline that reads the same rows with one raw query per table on its own
// connection and writes the same text with one plain file write.
#include "data/data_module.h"
#include "data/esquema.h"
#include "data/formatos.h"
#include "output/archivo_declaracion.h"
#include "output/codigo_control.h"
#include "data/formatos.h"
#include "platform/drives/system_drives.h"
#include "platform/engine/table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <memory>
#include <unistd.h>

namespace {

using datos::Formato;

// Every benchmark reports its throughput per detail line, so the item count is this number times
// the iterations.
constexpr int kLineas = 100000;
// Lines take their CUIT as cuitDe(i % kPersonas), so each of the 2000 persons appears in 50 lines.
// Each person is listed once in the PERCIBIDOS section.
constexpr int kPersonas = 2000;

// Builds "30" followed by i zero-padded to nine digits, giving an 11-character string. For
// example, i = 7 gives "30000000007".
QString cuitDe(int i) { return QStringLiteral("30%1").arg(i, 9, 10, QLatin1Char('0')); }
double base(int i) { return 1000.0 + (i % 997) * 1.25; }

// One database with one declaration of March 2008, laid out once for every benchmark.
struct Declaracion {
    // Holds the database and both output folders. It is removed only when the static Declaracion
    // is destroyed at exit.
    QTemporaryDir dir;
    std::unique_ptr<TData1> dm;
    // Each benchmark writes into its own subfolder of this one, so that the two files can be
    // compared byte for byte afterwards.
    QString salida;

    Declaracion()
    {
        // Set before the data module is constructed, so that Qt's configuration locations on Linux
        // resolve inside the temporary folder and not the user's own.
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        esquema::crearBase(dir.path() + QStringLiteral("/Base"));
        salida = dir.path() + QStringLiteral("/salida");
        // Both folders are made here because the baseline opens its file with QFile, which does
        // not create missing folders.
        QDir().mkpath(salida + QStringLiteral("/generador"));
        QDir().mkpath(salida + QStringLiteral("/directo"));
        dm = std::make_unique<TData1>(dir.path());
        // The tables must be open before any insert below.
        dm->AbrirTablas();
        // Looks up a field of the dataset's current record by its Latin-1 name. It returns a
        // reference, so setValue acts on the record being inserted.
        auto f = [](engine::Dataset& ds, const char* n) -> engine::Field& { return ds.fieldByName(QString::fromLatin1(n)); };

        // Only one agent row is stored. The baseline steps its Agente query once and reads that
        // first row.
        auto& a = dm->TAgente;
        a.insert();
        f(a, "Razon_Social").setValue(QStringLiteral("DISTRIBUIDORA DEL LITORAL S.A."));
        f(a, "CUIT").setValue(QStringLiteral("20000000001"));
        f(a, "InscripcionIIBB").setValue(QStringLiteral("9012345"));
        f(a, "DomicilioFiscal").setValue(QStringLiteral("AV. COLON 1234"));
        f(a, "LocalidadFiscal").setValue(QStringLiteral("CORDOBA"));
        f(a, "CPFiscal").setValue(5000);
        f(a, "ProvinciaFiscal").setValue(QStringLiteral("CORDOBA"));
        f(a, "DomicilioComercial").setValue(QStringLiteral("SAN MARTIN 55"));
        f(a, "LocalidadComercial").setValue(QStringLiteral("CORDOBA"));
        f(a, "CPComercial").setValue(5000);
        f(a, "ProvinciaComercial").setValue(QStringLiteral("CORDOBA"));
        a.post();

        // One transaction covers the 2000 persons, the declaration header and all the lines. It is
        // committed only after terminarCargaMasiva.
        engine::Transaction tx(dm->Session1);
        auto& r = dm->TRetenido;
        for (int i = 0; i < kPersonas; ++i) {
            r.insert();
            f(r, "CUIT").setValue(cuitDe(i));
            f(r, "Razon_Social_R").setValue(QStringLiteral("PERCIBIDO NUMERO %1 S.R.L.").arg(i));
            f(r, "InscripcionIIBB_R").setValue(QString::number(100000 + i));
            f(r, "Domicilio_R").setValue(QStringLiteral("RIVADAVIA %1").arg(i));
            f(r, "Localidad").setValue(QStringLiteral("ROSARIO"));
            f(r, "CodigoPostal").setValue(2000);
            f(r, "Provincia").setValue(QStringLiteral("SANTA FE"));
            r.post();
        }
        // The declaration header uses year 2008, period 3 and Rectificativa 0. The baseline's
        // queries filter Detalle and Anticipos on exactly these values.
        auto& d = dm->TAnticipo;
        d.insert();
        f(d, "Anio").setValue(2008);
        f(d, "Anticipo").setValue(3);
        f(d, "Rectificativa").setValue(0);
        d.post();

        // The 100 000 lines are inserted between comenzarCargaMasiva and terminarCargaMasiva, both
        // still inside the open transaction.
        dm->comenzarCargaMasiva();
        auto& l = dm->TDetalle;
        for (int i = 0; i < kLineas; ++i) {
            const bool nota = i % 10 == 9; // every tenth line a credit note, with negative amounts
            const double b = nota ? -base(i) : base(i);
            l.insert();
            f(l, "CUIT").setValue(cuitDe(i % kPersonas));
            // (i * 7) % 28 only ever takes the values 0, 7, 14 and 21, so every line falls on day
            // 1, 8, 15 or 22. Lines on the same day are then ordered by rowid in the baseline.
            f(l, "Fecha_Retencion").setValue(QDate(2008, 3, 1 + (i * 7) % 28));
            f(l, "Tipo_sujeto").setValue(QStringLiteral("001"));
            f(l, "Cod_Alic").setValue(QStringLiteral("101"));
            f(l, "TipoComprobante").setValue(nota ? QStringLiteral("003") : QStringLiteral("001"));
            // Stored as a double, so the baseline prints it through numeroGeneral like the
            // amounts.
            f(l, "N_comprobante").setValue(double(i + 1));
            f(l, "Inscripto").setValue(QStringLiteral("S"));
            // The operation amount is the base times 1.21 passed through Redondear. For example, i
            // = 0 gives 1000 * 1.21 = 1210.
            f(l, "Monto_Operacion").setValue(TData1::Redondear(b * 1.21));
            f(l, "Monto_brt_pgdo").setValue(b);
            f(l, "Alicuota").setValue(2.5);
            // The perceived amount is 2.5 % of the base. For example, i = 0 gives 25. Credit notes
            // carry the negative of this.
            f(l, "Monto_Percibido").setValue(TData1::Redondear(b * 2.5 / 100));
            l.post();
        }
        dm->terminarCargaMasiva();
        tx.commit();
    }

    // Builds the fixed path of the ".per" file inside the given subfolder. BM_ConsultaDirecta
    // opens the generator's file by this same name, so if the generator names its file differently
    // the comparison fails and the run is marked as an error.
    QString archivo(const char* cual) const
    {
        return salida + QLatin1Char('/') + QString::fromLatin1(cual) + QStringLiteral("/200000000012008030001.per");
    }
};

// This function-local static is built on the first call only. main makes that call before any
// timing, and both benchmarks then share the same database.
Declaracion& declaracion()
{
    static Declaracion d;
    return d;
}

// --- baseline ---------------------------------------------------------------------------------

struct Conexion {
    // Stays null until sqlite3_open runs in the constructor. The destructor closes whatever handle
    // it holds.
    sqlite3* db = nullptr;
    explicit Conexion(const QString& carpeta)
    {
        const QByteArray key = engine::table_file::keyLiteral(esquema::kPassword);
        // Detalle.DB is the main database. The other three table files are attached to it.
        sqlite3_open((carpeta + QStringLiteral("/Detalle.DB")).toUtf8().constData(), &db);
        // With SQLCipher the key must be set before the first read of an encrypted file.
        sqlite3_exec(db, ("PRAGMA key = \"" + key + "\"").constData(), nullptr, nullptr, nullptr);
        // A negative cache_size is a size in KiB, so this asks for about 32 000 KiB of page cache.
        sqlite3_exec(db, "PRAGMA cache_size = -32000", nullptr, nullptr, nullptr);
        // Single quotes are doubled so the key stays one SQL string literal inside the ATTACH
        // statement.
        const QByteArray clave = QByteArray(key).replace("'", "''");
        // Each file is attached under its own table name, so unqualified names such as Agente,
        // Anticipos and Retenido resolve to the attached schemas in the queries below.
        for (const char* t : {"Retenido", "Agente", "Anticipos"}) {
            const QByteArray sql = "ATTACH DATABASE '" + (carpeta + QLatin1Char('/') + QLatin1String(t)).toUtf8() +
                                   ".DB' AS " + t + " KEY '" + clave + "'";
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(db, (QByteArray("PRAGMA ") + t + ".cache_size = -32000").constData(), nullptr, nullptr, nullptr);
        }
    }
    ~Conexion() { sqlite3_close(db); }
};

// Returns a null QString for a NULL column. Otherwise it uses the reported byte length rather than
// relying on the terminator.
QString texto(sqlite3_stmt* st, int c)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}
// A NULL column gives an empty string, so the line is still written, but empty.
QString general(sqlite3_stmt* st, int c)
{
    return sqlite3_column_type(st, c) == SQLITE_NULL ? QString() : datos::Formato::numeroGeneral(sqlite3_column_double(st, c));
}
// Reads the value as a 64-bit integer and formats it with Formato::entero. NULL gives an empty
// string.
QString entero(sqlite3_stmt* st, int c)
{
    return sqlite3_column_type(st, c) == SQLITE_NULL ? QString() : Formato::entero(sqlite3_column_int64(st, c));
}
// Every value, even an empty one, takes its own CRLF-terminated line, so the line positions in the
// file never shift.
void linea(QString& s, const QString& v)
{
    s += v;
    s += QLatin1String("\r\n");
}

// The same file, written by hand from raw queries.
void escribirDirecto(sqlite3* db, const QString& ruta)
{
    // The whole file is built in memory, then encoded and written once at the end.
    QString s;
    sqlite3_stmt* st = nullptr;
    // A single row returns the line count plus the two totals, taken from the declaration header
    // through scalar subqueries. These three values feed the control code.
    sqlite3_prepare_v2(db,
                       "SELECT COUNT(*), (SELECT TotalCobrado FROM Anticipos WHERE Anio=2008 AND Anticipo=3 AND "
                       "Rectificativa=0), (SELECT TotalPercibido FROM Anticipos WHERE Anio=2008 AND Anticipo=3 AND "
                       "Rectificativa=0) FROM Detalle WHERE Anio=2008 AND Anticipo=3 AND Rectificativa=0",
                       -1, &st, nullptr);
    sqlite3_step(st);
    const qint64 n = sqlite3_column_int64(st, 0);
    const double cobrado = sqlite3_column_double(st, 1);
    const double percibido = sqlite3_column_double(st, 2);
    sqlite3_finalize(st);

    sqlite3_prepare_v2(db,
                       "SELECT Razon_Social, CUIT, InscripcionIIBB, DomicilioFiscal, LocalidadFiscal, CPFiscal, "
                       "ProvinciaFiscal, DomicilioComercial, LocalidadComercial, CPComercial, ProvinciaComercial FROM Agente",
                       -1, &st, nullptr);
    sqlite3_step(st);
    const QString cuit = texto(st, 1);
    // The control code is computed from the agent's CUIT, the period, both totals and the line
    // count. Only its Encriptar form goes into the file.
    const QString codigo = salida::CodigoDeControl({cuit, 2008, 3, 0, cobrado, percibido, n});
    linea(s, QStringLiteral("D1"));
    linea(s, QStringLiteral("KQVEMRTV2.3"));
    linea(s, salida::Encriptar(codigo));
    linea(s, QStringLiteral("Datos del Agente"));
    linea(s, texto(st, 0));
    linea(s, cuit);
    linea(s, texto(st, 2));
    // Fiscal address, locality, postal code and province are joined with '|', and the line ends
    // with a trailing '|'. The postal code goes through entero.
    linea(s, texto(st, 3) + QLatin1Char('|') + texto(st, 4) + QLatin1Char('|') + entero(st, 5) + QLatin1Char('|') +
                 texto(st, 6) + QLatin1Char('|'));
    linea(s, texto(st, 7) + QLatin1Char('|') + texto(st, 8) + QLatin1Char('|') + entero(st, 9) + QLatin1Char('|') +
                 texto(st, 10) + QLatin1Char('|'));
    // texto copies each value into a QString, so finalizing the statement here leaves the strings
    // read above valid.
    sqlite3_finalize(st);
    linea(s, QStringLiteral("Datos del Anticipo"));
    // The period is written as fixed text, with two-digit month and rectification.
    linea(s, QStringLiteral("2008"));
    linea(s, QStringLiteral("03"));
    linea(s, QStringLiteral("00"));
    linea(s, QStringLiteral("TOTALES"));
    linea(s, Formato::importeFijo(cobrado));
    linea(s, Formato::importeFijo(percibido));
    // This extra line is written only when the perceived total is exactly zero, so the rest of the
    // file shifts by one line in that case.
    if (percibido == 0)
        linea(s, QStringLiteral("NSPPEEP"));
    linea(s, QStringLiteral("Detalle del Anticipo"));

    // Lines are ordered by date and then rowid. The byte comparison at the end depends on this
    // matching the generator's order.
    sqlite3_prepare_v2(db,
                       "SELECT Fecha_Retencion, CUIT, Tipo_sujeto, Cod_Alic, TipoComprobante, N_comprobante, Inscripto, "
                       "Monto_Operacion, Monto_brt_pgdo, Alicuota, Monto_Percibido FROM Detalle "
                       "WHERE Anio=2008 AND Anticipo=3 AND Rectificativa=0 ORDER BY Fecha_Retencion, rowid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString iso = texto(st, 0);
        linea(s, QStringLiteral("ID"));
        // Turns the stored ISO date into dd/mm/yyyy. For example, "2008-03-08" becomes
        // "08/03/2008".
        linea(s, iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4));
        linea(s, texto(st, 1));
        linea(s, texto(st, 2));
        linea(s, texto(st, 3));
        linea(s, texto(st, 4));
        linea(s, general(st, 5));
        linea(s, texto(st, 6));
        linea(s, general(st, 7));
        linea(s, general(st, 8));
        linea(s, general(st, 9));
        linea(s, general(st, 10));
        linea(s, QStringLiteral("FD"));
    }
    sqlite3_finalize(st);
    linea(s, QStringLiteral("PERCIBIDOS"));
    // IN keeps each person only once, even though a person has 50 lines, and the result is ordered
    // by CUIT. With this data all 2000 persons are listed.
    sqlite3_prepare_v2(db,
                       "SELECT R.Razon_Social_R, R.CUIT, R.InscripcionIIBB_R, R.Domicilio_R, R.Localidad, R.CodigoPostal, "
                       "R.Provincia FROM Retenido R WHERE R.CUIT IN (SELECT CUIT FROM Detalle WHERE Anio=2008 AND "
                       "Anticipo=3 AND Rectificativa=0) ORDER BY R.CUIT",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Writes seven columns, each followed by '|'. Column 5, the postal code, is formatted as
        // an integer. The CRLF is appended by hand because the trailing separator belongs to the
        // same line.
        for (int c = 0; c < 7; ++c) {
            s += c == 5 ? entero(st, c) : texto(st, c);
            s += QLatin1Char('|');
        }
        s += QLatin1String("\r\n");
    }
    sqlite3_finalize(st);
    linea(s, QStringLiteral("Eof"));

    // The whole text is converted to windows-1252 in one call.
    QStringEncoder codificador("windows-1252");
    const QByteArray bytes = codificador.encode(s);
    QFile f(ruta);
    // Truncate ensures that the bytes of an earlier iteration cannot remain past the end of the
    // new file.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.flush();
    ::fsync(f.handle()); // the generator's file is on the disk when it says so; so is this one
    f.close();
}

// --- benchmarks -------------------------------------------------------------------------------

void BM_ArchivoPorElGenerador(benchmark::State& state)
{
    Declaracion& d = declaracion();
    // The drives object is created once and passed to every generator.
    drives::SystemDrives unidades;
    const QString carpeta = d.salida + QStringLiteral("/generador");
    for (auto _ : state) {
        // A fresh generator is made each iteration. The control code is computed first and then
        // passed to escribirEnCarpeta along with the root of the file name.
        salida::GeneradorDeclaracion g(*d.dm, unidades);
        const QString codigo = g.codigoDeControl();
        g.escribirEnCarpeta(g.raizDelNombre(), codigo, carpeta);
    }
    state.SetItemsProcessed(state.iterations() * kLineas);
}

void BM_ConsultaDirecta(benchmark::State& state)
{
    Declaracion& d = declaracion();
    // The connection is opened once, outside the loop, so only the queries, the formatting and the
    // write are timed.
    Conexion c(d.dir.path() + QStringLiteral("/Base"));
    for (auto _ : state)
        escribirDirecto(c.db, d.archivo("directo"));
    state.SetItemsProcessed(state.iterations() * kLineas);

    // Both must have written the same bytes.
    QFile a(d.archivo("generador")), b(d.archivo("directo"));
    // This check runs after timing. It needs the generator's file from BM_ArchivoPorElGenerador,
    // so if that benchmark did not run first in the same process, the open fails and the run is
    // marked as an error.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        state.SkipWithError("el archivo directo no es igual al del generador");
}

} // namespace

// Each benchmark repeats for at least 3 seconds. The generator's benchmark is registered first, so
// its file exists before the comparison.
BENCHMARK(BM_ArchivoPorElGenerador)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ConsultaDirecta)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv)
{
    // The application object is created before the data module or any other Qt code runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    declaracion(); // laid out before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
