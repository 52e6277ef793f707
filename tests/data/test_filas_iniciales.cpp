// The rows delivered with a new database, and the sample import files laid out by the
// delivered import layouts.

#include "data/cuit.h"
#include "data/esquema.h"
#include "data/formatos.h"
#include "data/redondeo.h"
#include "platform/engine/dataset.h"
#include "platform/engine/session.h"
#include "support/temp_base.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using engine::Dataset;

namespace {

// Checks the rows a new database is delivered with, the import layouts stored in
// Parametros_carga.DB, and the sample import files under docs/ejemplos. The FilasIniciales fixture
// opens a session on a fresh temporary base and caches one open Dataset per table in abiertas, so
// every helper and test step reuses the same cursor. filas, codigos, codigosVigentes and diseno
// read through that cache. The Ejemplos fixture cuts padron.txt into Persona records using the
// positions of layout "002". The tests then cross-check the sample declaration against the code
// tables, the rates valid in 2008/03 and the sample registry. Finally they insert both samples
// into a new base.
std::string s(const QString& t) { return t.toStdString(); }

// ---------------------------------------------------------------------------------------------
// Reading a fixed-position file the way the imports do.

// A line ends at a CR; a LF right after the CR is skipped; a character 26 ends the file.
QStringList lineasDeImportacion(const QString& texto)
{
    // Example: "A\r\nB\rC\x1A" gives "A", "B" and "C"; a lone LF stays inside the line, and an
    // empty line between two CRs is kept as an empty entry.
    QStringList lineas;
    QString actual;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() == 26)
            break;
        if (c == QLatin1Char('\r')) {
            lineas << actual;
            actual.clear();
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            continue;
        }
        actual += c;
    }
    // Text after the last CR still counts as a line, but an empty tail adds nothing, so a file
    // ending in CR LF has no trailing empty entry.
    if (!actual.isEmpty())
        lineas << actual;
    return lineas;
}

// Every character up to and including the space counts here, plus DEL, so tabs and stray NULs in
// padding are stripped like blanks.
bool blancoOControl(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; }

// The run from `desde` (1-based) of hasta - desde + 1 characters, shorter where the line ends,
// stripped of blanks and control characters at both ends.
QString campo(const QString& linea, int desde, int hasta)
{
    // Zero or negative starts, reversed ranges and starts past the end of the line all give an
    // empty field rather than an error.
    if (desde < 1 || hasta < desde || desde > linea.size())
        return {};
    // Example: line "  ABC  ", desde 2, hasta 6 takes " ABC " and trims it to "ABC"; with hasta 40
    // on the same line, mid simply returns what is left.
    QString t = linea.mid(desde - 1, hasta - desde + 1);
    qsizetype a = 0, b = t.size();
    while (a < b && blancoOControl(t.at(a)))
        ++a;
    while (b > a && blancoOControl(t.at(b - 1)))
        --b;
    return t.mid(a, b - a);
}

QString carpetaDeEjemplos()
{
    // The folder is resolved from the directory this source was compiled from, taken from
    // __FILE__, not from the working directory the tests run in.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../docs/ejemplos/");
}

QByteArray leerEjemplo(const char* nombre)
{
    QFile f(carpetaDeEjemplos() + QString::fromLatin1(nombre));
    // A missing sample records a non-fatal failure and returns empty bytes, so the caller keeps
    // going and fails on its own checks.
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no se puede leer " << s(f.fileName());
        return {};
    }
    return f.readAll();
}

QString decodificarUtf8(const QByteArray& bytes)
{
    // A fresh decoder per call, so an error flag from an earlier sample cannot carry over.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString t = utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError()) << "el ejemplo no es UTF-8 válido";
    return t;
}

bool cabeEnWindows1252(const QString& t)
{
    // The encoded bytes are thrown away: only the encoder's error state is wanted. If the codec is
    // not available, isValid is false and the text is reported as not fitting.
    QStringEncoder cp1252("windows-1252");
    (void)QByteArray(cp1252.encode(t));
    return cp1252.isValid() && !cp1252.hasError();
}

// "####.##": digits, "." and two decimals, "-" in front when negative.
bool leerImporte(const QString& t, double& v)
{
    // The pattern is static so it is compiled once. Exactly two decimals and no "+" are required,
    // so "1234.5", "1,234.50" and "+1.00" are rejected and v is left at 0.
    static const QRegularExpression forma(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    bool ok = false;
    v = forma.match(t).hasMatch() ? t.toDouble(&ok) : 0.0;
    return ok;
}

// ---------------------------------------------------------------------------------------------

struct FilasIniciales : ::testing::Test {
    // The temporary base the session points at; it is created in SetUp before the session is
    // built.
    TempBase tmp;
    std::unique_ptr<engine::Session> sesion;
    // One dataset per table file. The first call to tabla fixes its index order, and later calls
    // with another orden get the same dataset unchanged.
    std::map<QString, std::unique_ptr<Dataset>> abiertas;

    // The session needs the directory, password and links set before any dataset is opened on it.
    void SetUp() override
    {
        tmp.crear();
        sesion = std::make_unique<engine::Session>(QStringLiteral("prueba"));
        sesion->setDirectory(tmp.base());
        sesion->addPassword(esquema::kPassword);
        sesion->setLinks(esquema::vinculos());
    }
    void TearDown() override
    {
        // Datasets hold a reference to *sesion, so they are closed and destroyed before the
        // session is reset.
        for (auto& [nombre, d] : abiertas)
            d->close();
        abiertas.clear();
        sesion.reset();
    }

    Dataset& tabla(const QString& archivo, const QString& orden = {})
    {
        // operator[] inserts an empty pointer on the first request, which is what marks the table
        // as not yet opened.
        auto& d = abiertas[archivo];
        if (!d) {
            d = std::make_unique<Dataset>(*sesion, archivo);
            d->setTableName(archivo);
            d->setFieldDefs(esquema::tabla(archivo).fields);
            if (!orden.isEmpty())
                d->setIndexFieldNames(orden);
            d->open();
        }
        return *d;
    }

    // Every row of a table as field name -> value.
    std::vector<std::map<QString, QVariant>> filas(const QString& archivo, const QString& orden = {})
    {
        Dataset& d = tabla(archivo, orden);
        std::vector<std::map<QString, QVariant>> out;
        // This walks the shared cursor, so it moves the current row of any Dataset& a test holds
        // for the same table.
        for (d.first(); !d.eof(); d.next()) {
            std::map<QString, QVariant> fila;
            for (const auto& f : d.fields())
                fila[f->name()] = f->value();
            out.push_back(fila);
        }
        return out;
    }

    QStringList codigos(const QString& archivo)
    {
        QStringList out;
        // Ordered by CODIGO so the list comes out sorted, but only if this is the first request
        // for the table or it was opened with that order.
        for (const auto& f : filas(archivo, QStringLiteral("CODIGO")))
            out << f.at(QStringLiteral("CODIGO")).toString();
        return out;
    }

    // The rate codes offered for period `p` (year * 100 + month), as the declaration screen
    // filters them.
    QStringList codigosVigentes(int p)
    {
        Dataset& a = tabla(QStringLiteral("Alicuotas.DB"), QStringLiteral("CODIGO"));
        // Example: p = 200803 keeps rows whose PERIODO_DESDE is at most 200803 and whose
        // PERIODO_HASTA is null or at least 200803; the period is substituted in both places.
        a.setFilter(QStringLiteral(" PERIODO_DESDE <= %1 AND ((PERIODO_HASTA IS NULL) OR "
                                   "(PERIODO_HASTA IS NOT NULL AND PERIODO_HASTA >= %1))")
                        .arg(p));
        a.setFiltered(true);
        QStringList out;
        for (a.first(); !a.eof(); a.next())
            out << a.fieldByName(QStringLiteral("CODIGO")).asString();
        // The filter is switched off again because the dataset is shared, and later lookups and
        // filas calls expect every row.
        a.setFiltered(false);
        out.sort();
        return out;
    }

    // Col01..Col30 of a layout row (index 1..30); -1 stands for an empty column.
    std::vector<int> diseno(const QString& codigo)
    {
        Dataset& p = tabla(QStringLiteral("Parametros_carga.DB"), QStringLiteral("Codigo"));
        // The vector has 31 slots so Col01 maps to index 1; slot 0 is never filled.
        std::vector<int> cols(31, -1);
        // locate leaves the cursor on the layout row, and the field reads below depend on that.
        if (!p.locate(QStringLiteral("Codigo"), {codigo})) {
            ADD_FAILURE() << "no está el diseño " << s(codigo);
            return cols;
        }
        for (int i = 1; i <= 30; ++i) {
            // Column names are zero-padded to two digits, so 1 gives "Col01" and 30 gives "Col30".
            const engine::Field& f = p.fieldByName(QStringLiteral("Col%1").arg(i, 2, 10, QLatin1Char('0')));
            if (!f.isNull())
                cols[i] = int(f.asInteger());
        }
        return cols;
    }
};

// ---------------------------------------------------------------------------------------------
// Code tables

TEST_F(FilasIniciales, TablasDeCodigos)
{
    struct Caso {
        const char* archivo;
        QStringList codigos;
    };
    // Each table's codes must come back exactly as listed, in order, with nothing extra.
    const Caso casos[] = {
        {"Tipo_Sujeto.DB", {"001", "002", "003", "004", "005"}},
        {"Tipo_Comprobante.DB", {"001", "002", "003", "004", "005"}},
        {"Alicuotas.DB", {"001", "002", "003", "004", "005", "006"}},
    };
    for (const Caso& c : casos) {
        const QString archivo = QString::fromLatin1(c.archivo);
        SCOPED_TRACE(c.archivo);
        EXPECT_EQ(c.codigos, codigos(archivo));
        // Width 0 skips the length check; Alicuotas.DB descriptions are only checked for being
        // present and for fitting windows-1252.
        const int ancho = archivo == QLatin1String("Alicuotas.DB") ? 0
                          : archivo == QLatin1String("Tipo_Sujeto.DB") ? 60
                                                                         : 30;
        for (const auto& f : filas(archivo)) {
            const QString desc = f.at(QStringLiteral("DESCRIPCION")).toString();
            EXPECT_FALSE(desc.isEmpty());
            if (ancho) {
                EXPECT_LE(desc.size(), ancho);
            }
            EXPECT_TRUE(cabeEnWindows1252(desc)) << s(desc);
        }
    }
}

TEST_F(FilasIniciales, SujetoYComprobanteConReglaPropia)
{
    Dataset& sujetos = tabla(QStringLiteral("Tipo_Sujeto.DB"));
    EXPECT_EQ(QStringLiteral("Contribuyente local"),
              sujetos.lookup(QStringLiteral("CODIGO"), {QStringLiteral("001")}, QStringLiteral("DESCRIPCION")).toString());

    // "003" is the credit note, the only voucher stored negative; the text keeps its accent.
    for (const auto& f : filas(QStringLiteral("Tipo_Comprobante.DB"))) {
        const QString codigo = f.at(QStringLiteral("CODIGO")).toString();
        SCOPED_TRACE(s(codigo));
        // Every code other than "003" must carry "+".
        EXPECT_EQ(codigo == QLatin1String("003") ? QStringLiteral("-") : QStringLiteral("+"),
                  f.at(QStringLiteral("SIGNO")).toString());
    }
    Dataset& comprobantes = tabla(QStringLiteral("Tipo_Comprobante.DB"));
    EXPECT_EQ(QStringLiteral("Nota de Crédito"),
              comprobantes.lookup(QStringLiteral("CODIGO"), {QStringLiteral("003")}, QStringLiteral("DESCRIPCION"))
                  .toString());
}

TEST_F(FilasIniciales, AlicuotasVigentesPorPeriodo)
{
    struct Caso {
        int periodo;
        QStringList vigentes;
    };
    // Each case states the full sorted set valid in that month, so a code appearing early or
    // staying late fails the comparison.
    const Caso casos[] = {
        {200612, {}},                             // before any rate
        {200701, {"001", "002", "005"}},          // first period of the table
        {200712, {"001", "002", "005"}},          // "002" still valid in its last period
        {200801, {"001", "003", "005"}},          // "002" ended, "003" starts
        {200802, {"001", "003", "005"}},
        {200803, {"001", "003", "004", "005"}},   // "004" starts, "005" in its last period
        {200804, {"001", "003", "004", "006"}},   // "005" ended, "006" starts
        {201012, {"001", "003", "004", "006"}},   // open ranges stay valid
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        EXPECT_EQ(c.vigentes, codigosVigentes(c.periodo));
    }
}

TEST_F(FilasIniciales, AlicuotaGeneralConMinimo)
{
    Dataset& a = tabla(QStringLiteral("Alicuotas.DB"));
    ASSERT_TRUE(a.locate(QStringLiteral("CODIGO"), {QStringLiteral("001")}));
    // Exact comparisons are sound here because 2.5 and 1000 are exactly representable as doubles.
    EXPECT_EQ(2.5, a.fieldByName(QStringLiteral("ALICUOTA")).asFloat());
    EXPECT_EQ(1000.0, a.fieldByName(QStringLiteral("MINIMO")).asFloat());
    EXPECT_TRUE(a.fieldByName(QStringLiteral("PERIODO_HASTA")).isNull());
    // Example: month 7 checks period 200807; the open-ended general rate must be offered in every
    // month of 2008.
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_TRUE(codigosVigentes(2008 * 100 + mes).contains(QStringLiteral("001"))) << mes;

    for (const auto& f : filas(QStringLiteral("Alicuotas.DB"))) {
        const QString codigo = f.at(QStringLiteral("CODIGO")).toString();
        SCOPED_TRACE(s(codigo));
        EXPECT_GT(f.at(QStringLiteral("ALICUOTA")).toDouble(), 0.0);
        EXPECT_GE(f.at(QStringLiteral("MINIMO")).toDouble(), 0.0);
        EXPECT_FALSE(f.at(QStringLiteral("DESCRIPCION")).toString().isEmpty());
        const int desde = f.at(QStringLiteral("PERIODO_DESDE")).toInt();
        EXPECT_GE(desde, 200701);
        // desde % 100 is the month part, so a value such as 200713 is rejected.
        EXPECT_TRUE(desde % 100 >= 1 && desde % 100 <= 12);
        const QVariant hasta = f.at(QStringLiteral("PERIODO_HASTA"));
        if (!hasta.isNull()) {
            EXPECT_GE(hasta.toInt(), desde);
            EXPECT_TRUE(hasta.toInt() % 100 >= 1 && hasta.toInt() % 100 <= 12);
        }
    }
}

TEST_F(FilasIniciales, MesesVersionYTablasVacias)
{
    // Ordered by Mes, so entry m - 1 must be month m; names are compared in lower case against the
    // formatter's month names.
    const auto meses = filas(QStringLiteral("Meses.DB"), QStringLiteral("Mes"));
    ASSERT_EQ(12u, meses.size());
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(m, meses[m - 1].at(QStringLiteral("Mes")).toInt());
        EXPECT_EQ(datos::Formato::nombreMes(m), meses[m - 1].at(QStringLiteral("Nombre")).toString().toLower());
    }

    const auto version = filas(QStringLiteral("Actualiza.DB"));
    ASSERT_EQ(1u, version.size());
    EXPECT_EQ(QStringLiteral("2.3"), version[0].at(QStringLiteral("Version")).toString());
    EXPECT_TRUE(version[0].at(QStringLiteral("Fecha")).toDate().isValid());

    // These tables must start empty; only the code tables, months and version ship with rows.
    for (const char* archivo : {"Agente.DB", "Anticipos.DB", "Detalle.DB", "Detalle1.DB", "Retenido.DB"})
        EXPECT_EQ(0, tabla(QString::fromLatin1(archivo)).recordCount()) << archivo;
}

// ---------------------------------------------------------------------------------------------
// Import layouts

struct Campo {
    const char* nombre;
    // These are indexes into the vector returned by diseno, not character positions in the line.
    int desde; // column number of Desde
    // With 0, the span starts and ends at the Desde position, as for the one-letter Inscripto
    // flag.
    int hasta; // column number of Hasta; 0 = a single position
    // Null where the value has no text field to compare against, so no width check is made.
    const char* destino; // target field, for the width check
};

// Row "001": the declaration import.
const Campo kDeclaracion[] = {
    {"fecha", 1, 2, "Fecha_Retencion"},        {"tipo de comprobante", 3, 4, "TipoComprobante"},
    {"número de comprobante", 5, 6, nullptr},  {"CUIT", 7, 8, "CUIT"},
    {"tipo de sujeto", 9, 10, "Tipo_sujeto"},  {"inscripto", 11, 0, "Inscripto"},
    {"monto de la operación", 12, 13, nullptr}, {"monto sujeto", 14, 15, nullptr},
    {"alícuota", 16, 17, nullptr},             {"código de alícuota", 18, 19, "Cod_Alic"},
    {"monto percibido", 20, 21, nullptr},
};

// Row "002": the registry import.
const Campo kPadron[] = {
    {"CUIT", 1, 2, "CUIT"},
    {"razón social", 3, 4, "Razon_Social_R"},
    {"ingresos brutos", 5, 6, "InscripcionIIBB_R"},
    {"domicilio", 7, 8, "Domicilio_R"},
    {"localidad", 9, 10, "Localidad"},
    {"código postal", 11, 12, nullptr},
    {"provincia", 13, 14, "Provincia"},
};

int anchoDeTexto(const char* archivo, const char* campo)
{
    // Only text fields have a width to respect; numeric and date targets return 0 and skip the
    // check.
    for (const engine::FieldDef& f : esquema::tabla(QString::fromLatin1(archivo)).fields)
        if (f.name == QLatin1String(campo))
            return f.type == engine::FieldType::Text ? f.size : 0;
    // A name missing from the schema records a failure; returning 0 then skips the width check for
    // that field.
    ADD_FAILURE() << "campo desconocido " << campo;
    return 0;
}

TEST_F(FilasIniciales, DisenosDeImportacion)
{
    struct Caso {
        const char* codigo;
        // The highest ColNN that must be filled: 21 for the declaration and 14 for the registry.
        // Every column above must be empty.
        int usadas;
        const Campo* campos;
        size_t cantidad;
        const char* destino;
    };
    const Caso casos[] = {
        {"001", 21, kDeclaracion, std::size(kDeclaracion), "Detalle.DB"},
        {"002", 14, kPadron, std::size(kPadron), "Retenido.DB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const std::vector<int> col = diseno(QString::fromLatin1(c.codigo));
        for (int i = 1; i <= 30; ++i) {
            if (i <= c.usadas) {
                EXPECT_NE(-1, col[i]) << "Col" << i << " vacía";
            } else {
                EXPECT_EQ(-1, col[i]) << "Col" << i << " fuera del diseño y con valor";
            }
        }

        std::vector<std::pair<int, int>> tramos;
        for (size_t i = 0; i < c.cantidad; ++i) {
            const Campo& k = c.campos[i];
            SCOPED_TRACE(k.nombre);
            // Example: for "CUIT" in layout 001, desde is col[7] and hasta col[8]; a field with
            // hasta 0 spans the single position col[11].
            const int desde = col[k.desde];
            const int hasta = k.hasta ? col[k.hasta] : desde;
            EXPECT_GE(desde, 1);
            EXPECT_LE(desde, hasta);
            EXPECT_LE(hasta, 255); // the screen's position editors go up to 255
            if (k.destino) {
                const int ancho = anchoDeTexto(c.destino, k.destino);
                if (ancho) {
                    // Example: a span from 21 to 31 is 11 characters and fits an 11-character CUIT
                    // field, but not a field of width 10.
                    EXPECT_LE(hasta - desde + 1, ancho) << "más ancho que " << k.destino;
                }
            }
            // Each span is compared with every earlier one: 1-10 and 11-13 are disjoint, while
            // 1-10 and 10-12 overlap.
            for (const auto& [d, h] : tramos)
                EXPECT_TRUE(hasta < d || desde > h) << "se superpone con el tramo " << d << "-" << h;
            tramos.emplace_back(desde, hasta);
        }
    }
    // Codes of three characters and an eleven-character CUIT, as the rows they refer to.
    const std::vector<int> d = diseno(QStringLiteral("001"));
    // Widths of tipo de comprobante, tipo de sujeto and código de alícuota, which must match the
    // three-character CODIGO values of the code tables.
    EXPECT_EQ(3, d[4] - d[3] + 1);
    EXPECT_EQ(3, d[10] - d[9] + 1);
    EXPECT_EQ(3, d[19] - d[18] + 1);
    EXPECT_EQ(11, d[8] - d[7] + 1);
    EXPECT_EQ(10, d[2] - d[1] + 1); // dd/mm/yyyy
    const std::vector<int> p = diseno(QStringLiteral("002"));
    EXPECT_EQ(11, p[2] - p[1] + 1);
}

// ---------------------------------------------------------------------------------------------
// The sample files

struct Persona {
    QString cuit, nombre, iibb, domicilio, localidad, provincia;
    // Set to -1 when the postal code text is not a number, so the range check in the test fails
    // for it.
    int cp = 0;
};

struct Ejemplos : FilasIniciales {
    std::vector<Persona> padron()
    {
        const QByteArray bytes = leerEjemplo("padron.txt");
        const QString texto = decodificarUtf8(bytes);
        // The regex matches an LF with no CR before it; lineasDeImportacion would keep such an LF
        // inside a line.
        EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(?<!\\r)\\n")))) << "LF sin CR";
        const std::vector<int> c = diseno(QStringLiteral("002"));
        std::vector<Persona> out;
        for (const QString& linea : lineasDeImportacion(texto)) {
            Persona p;
            p.cuit = campo(linea, c[1], c[2]);
            p.nombre = campo(linea, c[3], c[4]);
            p.iibb = campo(linea, c[5], c[6]);
            p.domicilio = campo(linea, c[7], c[8]);
            p.localidad = campo(linea, c[9], c[10]);
            bool ok = false;
            p.cp = campo(linea, c[11], c[12]).toInt(&ok);
            if (!ok)
                p.cp = -1;
            p.provincia = campo(linea, c[13], c[14]);
            // c[14] is the last position of provincia, the rightmost field of layout 002, so
            // nothing may follow it.
            EXPECT_LE(linea.size(), c[14]) << s(linea);
            EXPECT_TRUE(cabeEnWindows1252(linea)) << s(linea);
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(Ejemplos, PadronCompletoYValido)
{
    const std::vector<Persona> personas = padron();
    EXPECT_GE(personas.size(), 5u);
    EXPECT_LE(personas.size(), 8u);
    QSet<QString> vistas;
    int capital = 0, sinIibb = 0;
    // Also matches an empty string, which is how a person without an IIBB number is allowed.
    static const QRegularExpression digitos(QStringLiteral("^\\d*$"));
    for (const Persona& p : personas) {
        SCOPED_TRACE(s(p.cuit));
        EXPECT_EQ(11, p.cuit.size());
        EXPECT_TRUE(datos::ValidarCuit(p.cuit));
        // vistas holds every CUIT already read, so a second person with the same CUIT fails here.
        EXPECT_FALSE(vistas.contains(p.cuit)) << "C.U.I.T. repetida";
        vistas.insert(p.cuit);
        EXPECT_FALSE(p.nombre.isEmpty());
        EXPECT_FALSE(p.domicilio.isEmpty());
        EXPECT_FALSE(p.localidad.isEmpty());
        EXPECT_GE(p.cp, 1000);
        EXPECT_LE(p.cp, 32767);
        EXPECT_TRUE(digitos.match(p.iibb).hasMatch()) << s(p.iibb);
        if (p.iibb.isEmpty())
            ++sinIibb;
        // An empty province is allowed only for Capital Federal, and exactly one such person must
        // appear.
        if (p.provincia.isEmpty()) {
            EXPECT_EQ(QStringLiteral("CAPITAL FEDERAL"), p.localidad.toUpper());
            ++capital;
        }
    }
    EXPECT_EQ(1, capital) << "una persona de Capital Federal sin provincia";
    EXPECT_GE(sinIibb, 1);
    // Positions count characters: the name with an Ñ still lines up.
    EXPECT_TRUE(std::any_of(personas.begin(), personas.end(),
                            [](const Persona& p) { return p.nombre == QStringLiteral("LA CIGUEÑA S.R.L."); }));
}

TEST_F(Ejemplos, DeclaracionDeMarzo2008)
{
    QSet<QString> registrados;
    // The CUITs of the sample registry; every declaration line must refer to one of them.
    for (const Persona& p : padron())
        registrados.insert(p.cuit);

    const QString texto = decodificarUtf8(leerEjemplo("declaracion-marzo-2008.txt"));
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("(?<!\\r)\\n")))) << "LF sin CR";
    const QStringList lineas = lineasDeImportacion(texto);
    EXPECT_GE(lineas.size(), 5);
    EXPECT_LE(lineas.size(), 8);

    const std::vector<int> c = diseno(QStringLiteral("001"));
    // The declaration is for 2008/03, so its rate codes are checked against that period's filter.
    const QStringList vigentes = codigosVigentes(200803);
    Dataset& comprobantes = tabla(QStringLiteral("Tipo_Comprobante.DB"));
    Dataset& sujetos = tabla(QStringLiteral("Tipo_Sujeto.DB"));
    Dataset& alicuotas = tabla(QStringLiteral("Alicuotas.DB"));
    // The dates may run from 1 December 2007 up to, but not including, 1 April 2008.
    const QDate desde(2007, 12, 1), hastaExcluido(2008, 4, 1);

    int notasDeCredito = 0;
    double totalPercibido = 0;
    for (int n = 0; n < lineas.size(); ++n) {
        const QString& linea = lineas[n];
        SCOPED_TRACE("línea " + std::to_string(n + 1));
        // c[21] is the last position of monto percibido, the rightmost field of layout 001.
        EXPECT_LE(linea.size(), c[21]);

        const QDate fecha = datos::Formato::leerFecha(campo(linea, c[1], c[2]));
        ASSERT_TRUE(fecha.isValid());
        EXPECT_TRUE(fecha >= desde && fecha < hastaExcluido) << s(fecha.toString(Qt::ISODate));

        const QString tipo = campo(linea, c[3], c[4]);
        EXPECT_TRUE(comprobantes.locate(QStringLiteral("CODIGO"), {tipo})) << s(tipo);

        bool ok = false;
        const double numero = campo(linea, c[5], c[6]).toDouble(&ok);
        EXPECT_TRUE(ok && numero > 0);

        // The field is trimmed, cut to 11 characters and trimmed again, so padding inside the
        // first 11 characters is dropped as well.
        const QString cuit = campo(campo(linea, c[7], c[8]).left(11), 1, 11);
        EXPECT_TRUE(!cuit.isEmpty() && datos::ValidarCuit(cuit)) << s(cuit);
        EXPECT_TRUE(registrados.contains(cuit)) << s(cuit) << " no está en el padrón de ejemplo";

        const QString sujeto = campo(linea, c[9], c[10]);
        EXPECT_TRUE(sujetos.locate(QStringLiteral("CODIGO"), {sujeto})) << s(sujeto);
        EXPECT_EQ(QStringLiteral("001"), sujeto);

        // Read by position without trimming, so a blank in that column gives " " and fails the S/N
        // check.
        const QString inscripto = linea.mid(c[11] - 1, 1).toUpper();
        EXPECT_TRUE(inscripto == QLatin1String("S") || inscripto == QLatin1String("N")) << s(inscripto);

        double operacion = 0, base = 0, alicuota = 0, percibido = 0;
        EXPECT_TRUE(leerImporte(campo(linea, c[12], c[13]), operacion));
        EXPECT_TRUE(leerImporte(campo(linea, c[14], c[15]), base));
        EXPECT_TRUE(leerImporte(campo(linea, c[16], c[17]), alicuota));
        EXPECT_TRUE(leerImporte(campo(linea, c[20], c[21]), percibido));

        const QString codigo = campo(linea, c[18], c[19]);
        EXPECT_TRUE(vigentes.contains(codigo)) << s(codigo) << " no vigente en 2008/03";
        ASSERT_TRUE(alicuotas.locate(QStringLiteral("CODIGO"), {codigo}));
        const double tasa = alicuotas.fieldByName(QStringLiteral("ALICUOTA")).asFloat();
        // A non-inscribed subject ("N") is charged twice the table rate; for example, rate 2.5
        // gives 5.00 in the line.
        EXPECT_EQ(inscripto == QLatin1String("N") ? 2 * tasa : tasa, alicuota);
        EXPECT_GE(std::fabs(base), alicuotas.fieldByName(QStringLiteral("MINIMO")).asFloat());
        // Example: base 1000.00 at 2.5 percent gives 25.00 before datos::Redondear, and the line
        // must hold exactly the rounded value.
        EXPECT_EQ(datos::Redondear(base * alicuota / 100), percibido);

        const bool negativo = tipo == QLatin1String("003");
        if (negativo)
            ++notasDeCredito;
        // A credit note must be negative in base, perceived amount and operation amount alike, and
        // any other voucher positive in all three.
        EXPECT_EQ(negativo, base < 0);
        EXPECT_EQ(negativo, percibido < 0);
        EXPECT_EQ(negativo, operacion < 0);
        EXPECT_GE(std::fabs(operacion), std::fabs(base));
        totalPercibido += percibido;
    }
    EXPECT_GE(notasDeCredito, 1);
    // A declaration whose total perceived is negative cannot be presented.
    EXPECT_GT(totalPercibido, 0.0);
}

TEST_F(Ejemplos, LosEjemplosEntranEnUnaBaseNueva)
{
    // The sample registry and declaration fit the tables and their links.
    const std::vector<Persona> personas = padron();
    Dataset& retenido = tabla(QStringLiteral("Retenido.DB"), QStringLiteral("CUIT"));
    for (const Persona& p : personas) {
        // Names, addresses, localities and provinces are upper-cased before they are stored.
        retenido.insert();
        retenido.fieldByName(QStringLiteral("CUIT")).setValue(p.cuit);
        retenido.fieldByName(QStringLiteral("Razon_Social_R")).setValue(p.nombre.toUpper());
        retenido.fieldByName(QStringLiteral("InscripcionIIBB_R")).setValue(p.iibb);
        retenido.fieldByName(QStringLiteral("Domicilio_R")).setValue(p.domicilio.toUpper());
        retenido.fieldByName(QStringLiteral("Localidad")).setValue(p.localidad.toUpper());
        retenido.fieldByName(QStringLiteral("CodigoPostal")).setValue(p.cp);
        retenido.fieldByName(QStringLiteral("Provincia")).setValue(p.provincia.toUpper());
        retenido.post();
    }
    EXPECT_EQ(int(personas.size()), retenido.recordCount());
    ASSERT_TRUE(retenido.locate(QStringLiteral("CUIT"), {QStringLiteral("30688912349")}));
    EXPECT_EQ(QStringLiteral("LA CIGUEÑA S.R.L."), retenido.fieldByName(QStringLiteral("Razon_Social_R")).asString());

    Dataset& anticipos = tabla(QStringLiteral("Anticipos.DB"));
    // The header for 2008, advance 3, original filing (0) is posted before the detail rows, which
    // carry the same three values.
    anticipos.insert();
    anticipos.fieldByName(QStringLiteral("Anio")).setValue(2008);
    anticipos.fieldByName(QStringLiteral("Anticipo")).setValue(3);
    anticipos.fieldByName(QStringLiteral("Rectificativa")).setValue(0);
    anticipos.post();

    const std::vector<int> c = diseno(QStringLiteral("001"));
    const QStringList lineas = lineasDeImportacion(decodificarUtf8(leerEjemplo("declaracion-marzo-2008.txt")));
    Dataset& detalle = tabla(QStringLiteral("Detalle.DB"));
    int id = 0;
    for (const QString& linea : lineas) {
        SCOPED_TRACE(s(linea));
        detalle.insert();
        auto poner = [&](const char* nombre, const QVariant& v) {
            detalle.fieldByName(QString::fromLatin1(nombre)).setValue(v);
        };
        poner("Anio", 2008);
        poner("Anticipo", 3);
        poner("Rectificativa", 0);
        // Detail ids run 1, 2, 3... in file order.
        poner("Detalle_id", ++id);
        poner("Fecha_Retencion", datos::Formato::leerFecha(campo(linea, c[1], c[2])));
        poner("TipoComprobante", campo(linea, c[3], c[4]));
        poner("N_comprobante", campo(linea, c[5], c[6]).toDouble());
        poner("CUIT", campo(linea, c[7], c[8]).left(11));
        poner("Tipo_sujeto", campo(linea, c[9], c[10]));
        poner("Inscripto", linea.mid(c[11] - 1, 1).toUpper());
        poner("Monto_Operacion", campo(linea, c[12], c[13]).toDouble());
        poner("Monto_brt_pgdo", campo(linea, c[14], c[15]).toDouble());
        poner("Alicuota", campo(linea, c[16], c[17]).toDouble());
        // Alicalculado receives the same rate read from the line as Alicuota.
        poner("Alicalculado", campo(linea, c[16], c[17]).toDouble());
        poner("Cod_Alic", campo(linea, c[18], c[19]));
        poner("Monto_Percibido", campo(linea, c[20], c[21]).toDouble());
        poner("Minimo", 0.0);
        poner("Procesado", QStringLiteral("P"));
        EXPECT_NO_THROW(detalle.post());
    }
    // Each line of the sample must have produced exactly one posted detail row.
    EXPECT_EQ(lineas.size(), detalle.recordCount());
}

} // namespace
