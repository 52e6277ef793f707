/*
 * Fills the code tables of a new database from fixed arrays: subject types, voucher types, rates,
 * import layouts, month names and the version row. cargar works through its own session pointed at
 * the folder and carrying the table password, so it needs no alias. Carga wraps one dataset opened
 * on one table with its controls disabled. Its destructor closes any table still open, so an
 * exception thrown partway through still releases every table when the vector is destroyed. All
 * rows are written inside a single transaction and committed together before the tables are
 * closed.
 */
#include "data/filas_iniciales.h"

#include "data/esquema.h"
#include "platform/engine/dataset.h"
#include "platform/engine/session.h"

#include <QDate>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace filas_iniciales {

namespace {

struct TipoSujeto {
    const char* codigo;
    const char* descripcion;
};

// "001" es el único tipo de sujeto al que se le aplica alícuota.
const TipoSujeto kTiposSujeto[] = {
    {"001", "Contribuyente local"},
    {"002", "Contribuyente de Convenio Multilateral"},
    {"003", "Exento"},
    {"004", "Consumidor final"},
    {"005", "No alcanzado por el impuesto"},
};

struct TipoComprobante {
    const char* codigo;
    const char* descripcion;
    const char* signo;
};

// "003" es el comprobante cuyos importes se guardan negativos.
const TipoComprobante kTiposComprobante[] = {
    {"001", "Factura", "+"},
    {"002", "Nota de Débito", "+"},
    {"003", "Nota de Crédito", "-"},
    {"004", "Recibo", "+"},
    {"005", "Tique factura", "+"},
};

// `desde` and `hasta` are year-month integers. An empty `hasta` leaves PERIODO_HASTA unset when
// the row is stored.
struct Alicuota {
    const char* codigo;
    double alicuota; // por ciento
    double minimo;
    const char* descripcion;
    int desde;                 // aaaamm
    std::optional<int> hasta;  // aaaamm; sin valor = sigue vigente
};

const Alicuota kAlicuotas[] = {
    {"001", 2.5, 1000.0, "Percepción general a contribuyentes locales", 200701, std::nullopt},
    {"002", 3.5, 500.0, "Percepción a grandes distribuidores (régimen derogado en diciembre de 2007)", 200701,
     200712},
    {"003", 1.75, 300.0, "Percepción reducida para actividades industriales", 200801, std::nullopt},
    {"004", 5.0, 0.0, "Percepción a sujetos con riesgo fiscal", 200803, std::nullopt},
    {"005", 0.75, 2000.0, "Percepción a productores primarios (vigente hasta marzo de 2008)", 200701, 200803},
    {"006", 3.0, 0.0, "Percepción a ventas de combustibles", 200804, std::nullopt},
};

// Posiciones de los diseños de importación: desde y hasta de cada campo, contadas desde 1.
// "001", declaración mensual: fecha, tipo de comprobante, número de comprobante, C.U.I.T.,
// tipo de sujeto, inscripto (una sola posición), monto de la operación, monto sujeto a
// percepción, alícuota, código de alícuota y monto percibido.
const std::initializer_list<int> kDisenoDeclaracion = {1,  10, 12, 14, 16, 27, 29, 39, 41, 43, 45,
                                                       47, 58, 60, 71, 73, 78, 80, 82, 84, 95};
// "002", padrón: C.U.I.T., razón social, ingresos brutos, domicilio, localidad, código postal
// y provincia.
const std::initializer_list<int> kDisenoPadron = {1, 11, 13, 62, 64, 78, 80, 129, 131, 160, 162, 165, 167, 196};

// Indexed by month minus one, so month 1 reads kMeses[0].
const char* const kMeses[12] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// UTF-8 decoding keeps the accented characters of the descriptions intact.
QString texto(const char* s) { return QString::fromUtf8(s); }

// Una tabla del lote abierta para agregar filas.
class Carga {
public:
    // Field definitions are taken from esquema so that the dataset matches the file crearBase
    // created. An unknown table name throws from esquema::tabla.
    Carga(engine::Session& s, const QString& archivo) : d_(s, archivo)
    {
        d_.setTableName(archivo);
        d_.setFieldDefs(esquema::tabla(archivo).fields);
        d_.open();
        // Controls stay disabled for the whole load; cerrar or the destructor enables them again
        // before closing.
        d_.disableControls();
    }
    ~Carga()
    {
        // Tables already closed by cerrar are skipped here. Errors are swallowed because a
        // destructor must not throw while another exception is unwinding.
        if (d_.active()) {
            try {
                d_.enableControls();
                d_.close();
            } catch (...) {
            }
        }
    }
    // Not copyable, since two copies would close the same dataset.
    Carga(const Carga&) = delete;
    Carga& operator=(const Carga&) = delete;

    void nueva() { d_.insert(); }
    void poner(const QString& campo, const QVariant& valor) { d_.fieldByName(campo).setValue(valor); }
    // Overload for Latin-1 literal field names.
    void poner(const char* campo, const QVariant& valor) { poner(QString::fromLatin1(campo), valor); }
    void grabar() { d_.post(); }
    void cerrar()
    {
        d_.enableControls();
        d_.close();
    }

private:
    engine::Dataset d_;
};

// Writes the layout code, then each position into Col01, Col02 and so on, in order. Layout "001"
// fills Col01 to Col21 and "002" fills Col01 to Col14, and the remaining columns stay unset. More
// than thirty positions would name a column the table lacks.
void cargarDiseno(Carga& t, const char* codigo, std::initializer_list<int> posiciones)
{
    t.nueva();
    t.poner("Codigo", texto(codigo));
    int columna = 1;
    for (int p : posiciones)
        t.poner(QStringLiteral("Col%1").arg(columna++, 2, 10, QLatin1Char('0')), p);
    t.grabar();
}

} // namespace

void cargar(const QString& carpeta)
{
    // The local session is destroyed when cargar returns and does not depend on the module's
    // session.
    engine::Session sesion(QStringLiteral("carga"));
    sesion.setDirectory(carpeta);
    sesion.addPassword(esquema::kPassword);

    // Las tablas se abren antes de empezar la transacción y se cierran después de confirmarla.
    std::vector<std::unique_ptr<Carga>> tablas;
    // Each Carga sits behind a unique_ptr, so the references returned here stay valid while the
    // vector grows.
    auto abrir = [&](const char* archivo) -> Carga& {
        tablas.push_back(std::make_unique<Carga>(sesion, QString::fromLatin1(archivo)));
        return *tablas.back();
    };
    Carga& sujetos = abrir("Tipo_Sujeto.DB");
    Carga& comprobantes = abrir("Tipo_Comprobante.DB");
    Carga& alicuotas = abrir("Alicuotas.DB");
    Carga& disenos = abrir("Parametros_carga.DB");
    Carga& meses = abrir("Meses.DB");
    Carga& version = abrir("Actualiza.DB");

    // The transaction starts only after all six tables are open.
    engine::Transaction tx(sesion);

    for (const TipoSujeto& s : kTiposSujeto) {
        sujetos.nueva();
        sujetos.poner("CODIGO", texto(s.codigo));
        sujetos.poner("DESCRIPCION", texto(s.descripcion));
        sujetos.grabar();
    }

    for (const TipoComprobante& c : kTiposComprobante) {
        comprobantes.nueva();
        comprobantes.poner("CODIGO", texto(c.codigo));
        comprobantes.poner("DESCRIPCION", texto(c.descripcion));
        comprobantes.poner("SIGNO", texto(c.signo));
        comprobantes.grabar();
    }

    for (const Alicuota& a : kAlicuotas) {
        alicuotas.nueva();
        alicuotas.poner("CODIGO", texto(a.codigo));
        alicuotas.poner("ALICUOTA", a.alicuota);
        alicuotas.poner("MINIMO", a.minimo);
        alicuotas.poner("DESCRIPCION", texto(a.descripcion));
        alicuotas.poner("PERIODO_DESDE", a.desde);
        // Rates that are still in force keep PERIODO_HASTA empty.
        if (a.hasta)
            alicuotas.poner("PERIODO_HASTA", *a.hasta);
        alicuotas.grabar();
    }

    cargarDiseno(disenos, "001", kDisenoDeclaracion);
    cargarDiseno(disenos, "002", kDisenoPadron);

    for (int m = 1; m <= 12; ++m) {
        meses.nueva();
        meses.poner("Mes", m);
        meses.poner("Nombre", texto(kMeses[m - 1]));
        meses.grabar();
    }

    version.nueva();
    version.poner("Version", QStringLiteral("2.3"));
    version.poner("Fecha", QDate(2008, 1, 14));
    version.grabar();

    // Rows become permanent only here; an exception before this point skips the commit.
    tx.commit();
    // cerrar leaves each dataset inactive, so the destructors that run afterwards do nothing.
    for (auto& t : tablas)
        t->cerrar();
}

} // namespace filas_iniciales
