/*
 * Tests TData1, the data module, against a freshly created temporary database. The areas covered
 * are opening and closing its tables, per-field rules, store refusals and their messages, line
 * numbering, totals, calculated and look-up fields, the rate filter tied to the current
 * declaration, and bulk loading. Each test gets a new database and a module whose tables are
 * already opened. Messages the module shows collect in dlg.shown. A refusal arrives either as an
 * Abort after such a message or as an EngineError, and attempt turns both into one comparable
 * string. Persons and declarations come from the shared helpers, while linea and rate insert rows
 * here directly.
 */
#include "data/data_module.h"
#include "data/esquema.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/engine/alias_registry.h"
#include "support/datos_de_prueba.h"
#include "support/temp_base.h"

#include <QFile>
#include <gtest/gtest.h>

using engine::Abort;
using engine::EngineError;

namespace {

// Both pass the check-digit rule; kCuit1 is the person most tests register, and kCuit2 serves as a
// second, distinct person.
const QString kCuit1 = QStringLiteral("20123456786");
const QString kCuit2 = QStringLiteral("20000000010");

// tmp is declared before dm, so dm is destroyed first and the module closes while the temporary
// database still exists.
struct DataModule : ::testing::Test {
    TempBase tmp;
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;

    void SetUp() override
    {
        // The database files must exist before the constructor runs; the assertion then checks
        // that construction showed no message, before AbrirTablas opens the remaining tables.
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        ASSERT_TRUE(dlg.shown.empty()) << dlg.shown.front().text.toStdString();
        dm->AbrirTablas();
    }

    // Field names here are plain ASCII, so Latin-1 conversion is enough.
    engine::Field& f(engine::Dataset& ds, const char* n) { return ds.fieldByName(QString::fromLatin1(n)); }

    void persona(const QString& cuit, const QString& nombre)
    { agregarPersona(*dm, cuit, nombre); }

    void declaracion(int anio, int mes, int rect = 0)
    { agregarDeclaracion(*dm, anio, mes, rect); }

    // The retention date takes its year and month from the current TAnticipo row, so a declaration
    // must be current; each call posts one line to that declaration.
    void linea(double base, double percibido, const QString& cuit = kCuit1, int dia = 1)
    {
        auto& d = dm->TDetalle;
        d.insert();
        f(d, "CUIT").setValue(cuit);
        f(d, "Fecha_Retencion").setValue(QDate(int(f(dm->TAnticipo, "Anio").asInteger()),
                                              int(f(dm->TAnticipo, "Anticipo").asInteger()), dia));
        f(d, "Monto_brt_pgdo").setValue(base);
        f(d, "Monto_Percibido").setValue(percibido);
        d.post();
    }

    // hasta is a QVariant so a null value can leave the period open, as the rates "901" and "903"
    // do.
    void rate(const char* codigo, double alicuota, double minimo, int desde, QVariant hasta)
    {
        auto& t = dm->TAlicuotas;
        t.insert();
        f(t, "CODIGO").setValue(QString::fromLatin1(codigo));
        f(t, "ALICUOTA").setValue(alicuota);
        f(t, "MINIMO").setValue(minimo);
        f(t, "PERIODO_DESDE").setValue(desde);
        f(t, "PERIODO_HASTA").setValue(hasta);
        t.post();
    }

    // Runs an assignment or store; returns the message shown, or "" when accepted.
    QString attempt(const std::function<void()>& fn)
    {
        dlg.shown.clear();
        try {
            fn();
        } catch (const Abort&) {
            return dlg.shown.empty() ? QStringLiteral("<abort sin mensaje>") : dlg.last().text + QStringLiteral(" | ") + dlg.last().caption;
        } catch (const EngineError& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(DataModule, CreationRegistersTheAliasBesideTheProgramAndOpensSixTables)
{
    // Construction alone registers the alias pointing at the base folder and finds the database.
    EXPECT_EQ(tmp.base(), engine::AliasRegistry::folder(esquema::kAlias));
    EXPECT_TRUE(dm->ExisteBaseDeDatos());
    dm->CerrarTablas();
    dm.reset();
    dm = std::make_unique<TData1>(tmp.root());
    // A newly constructed module has six tables open and four still closed; AbrirTablas opens the
    // rest, including the query Qid.
    for (auto* ds : {&dm->TAgente, &dm->TRetenido, &dm->Tretenido2, &dm->TAnticipo, &dm->TDetalle, &dm->TAlicuotas})
        EXPECT_TRUE(ds->active()) << ds->name().toStdString();
    for (auto* ds : {&dm->TTipo_Sujeto, &dm->TComprobantes, &dm->TParametros_carga, &dm->TDetalleN})
        EXPECT_FALSE(ds->active()) << ds->name().toStdString();
    dm->AbrirTablas();
    EXPECT_TRUE(dm->TParametros_carga.active());
    EXPECT_TRUE(dm->Qid.active());
    dm->CerrarTablas();
    EXPECT_FALSE(dm->TAgente.active());
    dm->AbrirTablas(); // opening again is harmless
    dm->AbrirTablas();
    EXPECT_TRUE(dm->TDetalle.active());
}

TEST_F(DataModule, EveryFileCountsForTheDatabaseCheck)
{
    dm->CerrarTablas();
    // Each schema file is hidden in turn by renaming it; the check must fail for each, and
    // renaming it back restores the database before the next one.
    for (const QString& archivo : esquema::archivos()) {
        const QString path = tmp.base() + QLatin1Char('/') + archivo;
        ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".x")));
        EXPECT_FALSE(dm->ExisteBaseDeDatos()) << archivo.toStdString();
        ASSERT_TRUE(QFile::rename(path + QStringLiteral(".x"), path));
    }
    EXPECT_TRUE(dm->ExisteBaseDeDatos());
}

TEST_F(DataModule, MissingTableAtCreationIsReportedAndStopsTheOpening)
{
    dm.reset();
    // Removing one table before construction must produce exactly one message naming it. Tables
    // opened before it (TAgente) stay open, while it and the later TAlicuotas do not, so opening
    // stops at the first missing table.
    QFile::remove(tmp.base() + QStringLiteral("/Anticipos.DB"));
    dlg.shown.clear();
    dm = std::make_unique<TData1>(tmp.root());
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_TRUE(dlg.last().text.contains(QStringLiteral("Anticipos.DB"), Qt::CaseInsensitive));
    EXPECT_TRUE(dm->TAgente.active());
    EXPECT_FALSE(dm->TAnticipo.active());
    EXPECT_FALSE(dm->TAlicuotas.active());
    EXPECT_FALSE(dm->ExisteBaseDeDatos());
}

TEST_F(DataModule, AliasThatCannotBeCreated)
{
    dm.reset();
    QFile blocker(tmp.root() + QStringLiteral("/bloqueo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With XDG_CONFIG_HOME naming an ordinary file, alias creation fails: one error message, no
    // alias, no tables opened and no session passwords.
    qputenv("XDG_CONFIG_HOME", (tmp.root() + QStringLiteral("/bloqueo")).toUtf8()); // a file, not a folder
    dlg.shown.clear();
    dm = std::make_unique<TData1>(tmp.root());
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(QStringLiteral("Error creando el Alias: Rodoru2007"), dlg.last().text);
    EXPECT_EQ(dialogs::Icon::Error, dlg.last().icon);
    EXPECT_FALSE(dm->aliasDisponible());
    EXPECT_FALSE(dm->TAgente.active());
    EXPECT_TRUE(dm->Session1.passwords().isEmpty());
}

TEST_F(DataModule, FieldRulesRefuseAndKeepThePreviousValue)
{
    const QString T = QStringLiteral(" | Agentes de Percepción de IIBB");
    struct Case {
        engine::Dataset* ds;
        const char* field;
        QVariant value;
        QString message; // empty: accepted
    };
    // Both tables are put into insert mode so their fields accept values.
    dm->TAgente.insert();
    dm->Tretenido2.insert();
    const std::vector<Case> cases = {
        {&dm->TAgente, "CUIT", QStringLiteral("20123456780"), QStringLiteral("C.U.I.T. Inválido") + T},
        {&dm->TAgente, "CUIT", QStringLiteral(""), {}},
        {&dm->TAgente, "CUIT", kCuit1, {}},
        {&dm->TAgente, "InscripcionIIBB", QStringLiteral(""), QStringLiteral("Nº de Ingresos Brutos Inválido") + T},
        {&dm->TAgente, "DomicilioFiscal", QVariant(), QStringLiteral("Domicilio Fiscal Inválido") + T},
        {&dm->TAgente, "LocalidadFiscal", QStringLiteral(""), QStringLiteral("Localidad Inválido") + T},
        {&dm->TAgente, "DomicilioComercial", QStringLiteral(""), QStringLiteral("Domicilio Comercial Inválido") + T},
        {&dm->TAgente, "LocalidadComercial", QStringLiteral(""), QStringLiteral("Localidad Inválido") + T},
        {&dm->TAgente, "CPFiscal", 999, QStringLiteral("C.P. Inválido") + T},
        {&dm->TAgente, "CPFiscal", 1000, {}},
        {&dm->TAgente, "CPFiscal", QVariant(), {}},
        {&dm->TAgente, "CPComercial", 12, QStringLiteral("C.P. Inválido") + T},
        {&dm->Tretenido2, "CUIT", QStringLiteral("2012345678"), QStringLiteral("C.U.I.T. Inválido") + T},
        {&dm->Tretenido2, "CUIT", kCuit2, {}},
        {&dm->Tretenido2, "Razon_Social_R", QStringLiteral(""), QStringLiteral("Razon_Social_R Inválido") + T},
        {&dm->Tretenido2, "CodigoPostal", 999, QStringLiteral("C.P. Inválido") + T},
        {&dm->Tretenido2, "Domicilio_R", QStringLiteral(""), {}},
        {&dm->Tretenido2, "InscripcionIIBB_R", QStringLiteral(""), {}},
    };
    // Each case starts from an accepted seed and then tries its value; an empty message means
    // accepted, and a refusal must leave the seed in place, compared through convert so the seed
    // matches the field's type.
    for (const Case& c : cases) {
        engine::Field& field = f(*c.ds, c.field);
        const QVariant before = QStringLiteral("prev");
        // Start from a known accepted value.
        const QVariant seed = field.isNumeric() ? QVariant(5000) : (QString::fromLatin1(c.field) == QLatin1String("CUIT") ? QVariant(kCuit1) : before);
        field.setValue(seed);
        const QString got = attempt([&] { field.setValue(c.value); });
        EXPECT_EQ(c.message, got) << c.field;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(field.convert(seed), field.value()) << c.field << " kept its previous value";
        }
    }
    // Accepted characters.
    EXPECT_FALSE(f(dm->TAgente, "CUIT").acceptsChar(QLatin1Char('-')));
    EXPECT_TRUE(f(dm->TAgente, "CUIT").acceptsChar(QLatin1Char('7')));
    EXPECT_FALSE(f(dm->Tretenido2, "Domicilio_R").acceptsChar(QLatin1Char('*')));
    EXPECT_TRUE(f(dm->Tretenido2, "Domicilio_R").acceptsChar(QLatin1Char('#')));
    EXPECT_FALSE(f(dm->TDetalle, "Monto_brt_pgdo").acceptsChar(QLatin1Char('e')));
    EXPECT_TRUE(f(dm->TDetalle, "Monto_brt_pgdo").acceptsChar(QLatin1Char('-')));
    EXPECT_FALSE(f(dm->TDetalle, "Alicuota").acceptsChar(QLatin1Char('-')));
}

TEST_F(DataModule, AgentStoreRules)
{
    // Fills every field the agent store needs, so each case differs from a storable record only in
    // what it changes.
    auto completo = [&] {
        auto& a = dm->TAgente;
        a.insert();
        f(a, "Razon_Social").setValue(QStringLiteral("AGENTE SA"));
        f(a, "CUIT").setValue(kCuit1);
        f(a, "InscripcionIIBB").setValue(QStringLiteral("123456"));
        f(a, "DomicilioFiscal").setValue(QStringLiteral("MITRE 1"));
        f(a, "LocalidadFiscal").setValue(QStringLiteral("ROSARIO"));
        f(a, "CPFiscal").setValue(2000);
        f(a, "ProvinciaFiscal").setValue(QStringLiteral("SANTA FE"));
        f(a, "DomicilioComercial").setValue(QStringLiteral("MITRE 1"));
        f(a, "LocalidadComercial").setValue(QStringLiteral("ROSARIO"));
        f(a, "CPComercial").setValue(2000);
        f(a, "ProvinciaComercial").setValue(QStringLiteral("SANTA FE"));
    };
    const QString refused = QStringLiteral("Faltan datos obligatorios | Agentes de Percepción IIBB");
    struct Case {
        const char* field;
        QVariant value;
        const char* other;
        QVariant otherValue;
        bool stored;
    };
    // Each case blanks one field, and optionally sets another, before the store. An empty
    // ProvinciaFiscal or ProvinciaComercial is accepted only when the matching locality is
    // "Capital Federal" in any letter case; "CAPITAL" alone is refused. The last case stores the
    // complete record.
    const std::vector<Case> cases = {
        {"CUIT", QVariant(), nullptr, {}, false},
        {"Razon_Social", QVariant(), nullptr, {}, false},
        {"CPFiscal", QVariant(), nullptr, {}, false},
        {"ProvinciaFiscal", QVariant(), nullptr, {}, false},
        {"ProvinciaFiscal", QVariant(), "LocalidadFiscal", QStringLiteral("Capital Federal"), true},
        {"ProvinciaComercial", QVariant(), "LocalidadComercial", QStringLiteral("CAPITAL FEDERAL"), true},
        {"ProvinciaComercial", QVariant(), "LocalidadComercial", QStringLiteral("CAPITAL"), false},
        {nullptr, {}, nullptr, {}, true},
    };
    for (const Case& c : cases) {
        completo();
        if (c.other)
            f(dm->TAgente, c.other).setValue(c.otherValue);
        if (c.field)
            f(dm->TAgente, c.field).setValue(c.value); // the field rule lets an empty CUIT or CP through
        const QString got = attempt([&] { dm->TAgente.post(); });
        EXPECT_EQ(c.stored ? QString() : refused, got) << (c.field ? c.field : "completo");
        EXPECT_EQ(!c.stored, dm->TAgente.isEditing()) << "a refused store stays in editing";
        // Cancelling clears the edit, so the next case's insert starts clean.
        dm->TAgente.cancel();
    }
}

TEST_F(DataModule, RegistryStoreRulesAndStoreRefusals)
{
    persona(kCuit1, QStringLiteral("UNO"));
    struct Case {
        const char* field;
        QVariant value;
        QString message;
    };
    const QString faltan = QStringLiteral("Faltan datos Obligatorios | Agentes de Percepción de IIBB");
    // The first four cases blank one required registry field each; the last keeps kCuit1, already
    // stored by persona, so it is refused as a duplicate.
    const std::vector<Case> cases = {
        {"Domicilio_R", QVariant(), faltan},
        {"Localidad", QVariant(), faltan},
        {"CodigoPostal", QVariant(), faltan},
        {"Provincia", QVariant(), faltan},
        {"CUIT", kCuit1, QStringLiteral("Ya existe un Contribuyente con ese C.U.I.T. | Agentes de Percepción IIBB")},
    };
    for (const Case& c : cases) {
        auto& r = dm->Tretenido2;
        r.insert();
        f(r, "CUIT").setValue(kCuit2);
        f(r, "Razon_Social_R").setValue(QStringLiteral("DOS"));
        f(r, "Domicilio_R").setValue(QStringLiteral("X 1"));
        f(r, "Localidad").setValue(QStringLiteral("ROSARIO"));
        f(r, "CodigoPostal").setValue(2000);
        f(r, "Provincia").setValue(QStringLiteral("SANTA FE"));
        f(r, c.field).setValue(c.value);
        EXPECT_EQ(c.message, attempt([&] { r.post(); })) << c.field;
        EXPECT_TRUE(r.isEditing());
        r.cancel();
    }
    // Empty province for the federal capital in any letter case.
    auto& r = dm->Tretenido2;
    r.insert();
    f(r, "CUIT").setValue(kCuit2);
    f(r, "Razon_Social_R").setValue(QStringLiteral("DOS"));
    f(r, "Domicilio_R").setValue(QStringLiteral("X 1"));
    f(r, "Localidad").setValue(QStringLiteral("Capital Federal"));
    f(r, "CodigoPostal").setValue(1000);
    EXPECT_EQ(QString(), attempt([&] { r.post(); }));

    // A person with lines keeps its CUIT.
    declaracion(2008, 3);
    linea(100, 2.5);
    ASSERT_TRUE(r.locate(QStringLiteral("CUIT"), {kCuit1}));
    r.edit();
    f(r, "CUIT").setValue(QStringLiteral("20000000036"));
    EXPECT_EQ(QStringLiteral("No puede modificar este C.U.I.T., esta asociado a una Declaración | Agentes de Percepción IIBB"),
              attempt([&] { r.post(); }));
    r.cancel();
}

TEST_F(DataModule, LinesAreNumberedPerDeclaration)
{
    persona(kCuit1, QStringLiteral("UNO"));
    declaracion(2008, 3);
    for (int i = 0; i < 5; ++i)
        linea(10, 0.25, kCuit1, i + 1);
    // Sorted because the dataset's order is not what is tested; only the lines of the current
    // declaration are visited.
    auto ids = [&] {
        QList<qint64> out;
        for (dm->TDetalle.first(); !dm->TDetalle.eof(); dm->TDetalle.next())
            out << f(dm->TDetalle, "Detalle_id").asInteger();
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ((QList<qint64>{1, 2, 3, 4, 5}), ids());
    // Numbering is the highest existing number plus one. Deleting 5 from 1..5 and adding gives 5
    // again, while deleting 3 and adding gives 6, so a gap below the top is not refilled.
    ASSERT_TRUE(dm->TDetalle.locate(QStringLiteral("Detalle_id"), {5}));
    dm->TDetalle.del();
    linea(10, 0.25);
    EXPECT_EQ((QList<qint64>{1, 2, 3, 4, 5}), ids()) << "the highest number freed is used again";
    ASSERT_TRUE(dm->TDetalle.locate(QStringLiteral("Detalle_id"), {3}));
    dm->TDetalle.del();
    linea(10, 0.25);
    EXPECT_EQ((QList<qint64>{1, 2, 4, 5, 6}), ids());
    // Another declaration starts again at 1.
    declaracion(2008, 4);
    linea(10, 0.25);
    EXPECT_EQ((QList<qint64>{1}), ids());
}

TEST_F(DataModule, TotalsFollowEveryStoreAndDeletion)
{
    persona(kCuit1, QStringLiteral("UNO"));
    declaracion(2008, 3);
    auto totales = [&] {
        return std::make_pair(f(dm->TAnticipo, "TotalCobrado").asFloat(), f(dm->TAnticipo, "TotalPercibido").asFloat());
    };
    linea(1000.10, 25.01);
    linea(0.2, 0.004); // sums are rounded when stored
    // The sums are 1000.10 + 0.2 = 1000.3 and 25.01 + 0.004 = 25.014, the latter stored as 25.01;
    // exact equality holds because the totals are rounded to two decimals.
    EXPECT_EQ(std::make_pair(1000.3, 25.01), totales());
    dm->TDetalle.first();
    dm->TDetalle.edit();
    f(dm->TDetalle, "Monto_Percibido").setValue(30.0);
    dm->TDetalle.post();
    // 30.0 + 0.004 = 30.004, stored rounded to 30.0.
    EXPECT_EQ(30.0, totales().second);
    while (!dm->TDetalle.isEmpty())
        dm->TDetalle.del();
    EXPECT_EQ(std::make_pair(0.0, 0.0), totales());
    EXPECT_FALSE(f(dm->TAnticipo, "TotalPercibido").isNull()) << "an empty sum is stored as 0";
}

TEST_F(DataModule, LineRefusals)
{
    // No declaration yet.
    EXPECT_EQ(QStringLiteral("Debe crear una Declaración | Agentes de Percepción de IIBB"),
              attempt([&] { dm->TDetalle.insert(); }));
    EXPECT_FALSE(dm->TDetalle.isEditing());
    persona(kCuit1, QStringLiteral("UNO"));
    declaracion(2008, 3);
    // The first empty required field refuses the store by name.
    dm->TDetalle.insert();
    f(dm->TDetalle, "Fecha_Retencion").setValue(QDate(2008, 3, 1));
    EXPECT_EQ(QStringLiteral("Field 'CUIT' must have a value"), attempt([&] { dm->TDetalle.post(); }));
    // A person not in the registry.
    f(dm->TDetalle, "CUIT").setValue(kCuit2);
    EXPECT_EQ(QStringLiteral("El C.U.I.T. no está en el Padrón de Percibidos. | Agentes de Percepción de IIBB"),
              attempt([&] { dm->TDetalle.post(); }));
    // A value the store itself requires.
    f(dm->TDetalle, "CUIT").setValue(kCuit1);
    // Lifting the field's required flag lets the store's own rule for the date show its message;
    // the flag is restored afterwards.
    f(dm->TDetalle, "Fecha_Retencion").setRequired(false);
    f(dm->TDetalle, "Fecha_Retencion").setValue(QVariant());
    EXPECT_EQ(QStringLiteral("Faltan Datos Obligatorios | Agentes de Percepción de IIBB"), attempt([&] { dm->TDetalle.post(); }));
    f(dm->TDetalle, "Fecha_Retencion").setRequired(true);
    EXPECT_TRUE(dm->TDetalle.isEditing());
    dm->TDetalle.cancel();
    // A declaration with lines cannot be deleted.
    linea(10, 0.25);
    // The lambda returns 0 when no EngineError is thrown, so a delete that succeeds fails the
    // comparison instead of escaping the test.
    EXPECT_EQ(engine::kDetailRecordsExist, [&] {
        try {
            dm->TAnticipo.del();
        } catch (const EngineError& e) {
            return e.code();
        }
        return 0;
    }());
}

TEST_F(DataModule, CalculatedFields)
{
    struct Case {
        int mes, rect;
        const char* tipo;
        int mesMostrado;
    };
    // Tipo is "Original" for rectification 0 and otherwise the two-digit number; mes holds the
    // declaration's month on day 1 of 1980.
    for (const Case& c : std::vector<Case>{{3, 0, "Original", 3}, {12, 2, "02", 12}, {1, 12, "12", 1}}) {
        declaracion(2008, c.mes, c.rect);
        EXPECT_EQ(QString::fromLatin1(c.tipo), f(dm->TAnticipo, "Tipo").asString());
        EXPECT_EQ(QDate(1980, c.mesMostrado, 1), f(dm->TAnticipo, "mes").asDate());
    }
    persona(kCuit1, QStringLiteral("UNO"));
    dm->TDetalle.insert();
    f(dm->TDetalle, "Monto_brt_pgdo").setValue(1000.0);
    f(dm->TDetalle, "Alicuota").setValue(2.5);
    // With base 1000 and rate 2.5 the calculated amount is 1000 × 2.5 / 100 = 25; a null base
    // gives 0, not null.
    EXPECT_DOUBLE_EQ(25.0, f(dm->TDetalle, "MontoRetenidoCal").asFloat());
    f(dm->TDetalle, "Monto_brt_pgdo").setValue(QVariant());
    EXPECT_DOUBLE_EQ(0.0, f(dm->TDetalle, "MontoRetenidoCal").asFloat());
    f(dm->TDetalle, "CUIT").setValue(kCuit1);
    EXPECT_EQ(QStringLiteral("UNO"), f(dm->TDetalle, "Razon_Social").asString());
    dm->TDetalle.cancel();
}

TEST_F(DataModule, ComputedRateReplacesTheRateUnlessItIsZero)
{
    persona(kCuit1, QStringLiteral("UNO"));
    declaracion(2008, 3);
    struct Case {
        QVariant alicuota;
        double nueva;
        double esperada;
    };
    // Setting Alicalculado replaces a null or nonzero Alicuota (null or 3.5 become 5.0), but an
    // Alicuota of 0 stays 0.
    for (const Case& c : std::vector<Case>{{QVariant(), 5.0, 5.0}, {3.5, 5.0, 5.0}, {0.0, 5.0, 0.0}}) {
        dm->TDetalle.insert();
        f(dm->TDetalle, "Alicuota").setValue(c.alicuota);
        f(dm->TDetalle, "Alicalculado").setValue(c.nueva);
        EXPECT_DOUBLE_EQ(c.esperada, f(dm->TDetalle, "Alicuota").asFloat());
        dm->TDetalle.cancel();
    }
}

TEST_F(DataModule, RateFilterFollowsTheDeclarationWhileItsScreenIsActive)
{
    // Periods are written as year times 100 plus month, so 200803 is March 2008.
    rate("901", 2.5, 1000, 200801, QVariant());
    rate("902", 3.0, 0, 200803, 200803);
    rate("903", 4.0, 0, 200804, QVariant());
    rate("904", 1.0, 0, 200701, 200802);
    declaracion(2008, 3);
    declaracion(2008, 5);
    bool activa = false;
    dm->setDeclaracionActiva([&] { return activa; });
    auto codigos = [&] {
        QStringList out;
        for (dm->TAlicuotas.first(); !dm->TAlicuotas.eof(); dm->TAlicuotas.next())
            out << f(dm->TAlicuotas, "CODIGO").asString();
        // Keeps only codes containing "90", so only the four rates added here are counted.
        return out.filter(QStringLiteral("90"));
    };
    ASSERT_TRUE(dm->TAnticipo.findKey({2008, 3}));
    EXPECT_EQ(4, codigos().size()) << "no filter while the screen is not active";
    activa = true;
    dm->TAnticipo.first();
    ASSERT_TRUE(dm->TAnticipo.findKey({2008, 3}));
    // For 200803, 901 (open-ended) and 902 (only 200803) match, 903 starts at 200804 and 904 ended
    // at 200802; for 200805, 902 drops out and 903 comes in.
    EXPECT_EQ((QStringList{QStringLiteral("901"), QStringLiteral("902")}), codigos());
    EXPECT_EQ(QStringLiteral(" PERIODO_DESDE <= 200803 AND ((PERIODO_HASTA IS NULL) OR (PERIODO_HASTA IS NOT NULL AND PERIODO_HASTA >= 200803))"),
              dm->TAlicuotas.filter());
    ASSERT_TRUE(dm->TAnticipo.findKey({2008, 5}));
    EXPECT_EQ((QStringList{QStringLiteral("901"), QStringLiteral("903")}), codigos());

    // Look-ups follow the filter: a code outside the period shows nothing.
    persona(kCuit1, QStringLiteral("UNO"));
    dm->TDetalle.insert();
    // The current declaration is 2008/5, where 902 is outside its period, so the look-up fields
    // stay null.
    f(dm->TDetalle, "Cod_Alic").setValue(QStringLiteral("902"));
    EXPECT_TRUE(f(dm->TDetalle, "CodAlic").isNull());
    EXPECT_TRUE(f(dm->TDetalle, "Alic_luc").isNull());
    f(dm->TDetalle, "CodAlic").setValue(QStringLiteral("901"));
    EXPECT_EQ(QStringLiteral("901"), f(dm->TDetalle, "Cod_Alic").asString());
    EXPECT_DOUBLE_EQ(1000, f(dm->TDetalle, "MinDesc").asFloat());
    EXPECT_DOUBLE_EQ(2.5, f(dm->TDetalle, "Alicuota").asFloat()) << "choosing a code takes its rate";
    dm->TDetalle.cancel();
    // Choosing the code's row, as the drop-down does, runs the same rule.
    dm->TDetalle.insert();
    f(dm->TDetalle, "CodAlic").chooseLookupRow({QStringLiteral("903")});
    EXPECT_EQ(QStringLiteral("903"), f(dm->TDetalle, "Cod_Alic").asString());
    EXPECT_DOUBLE_EQ(4.0, f(dm->TDetalle, "Alicuota").asFloat());
    dm->TDetalle.cancel();
}

TEST_F(DataModule, BulkLoadTotalsOnceAtTheEnd)
{
    persona(kCuit1, QStringLiteral("UNO"));
    declaracion(2008, 3);
    {
        // Inside one transaction, comenzarCargaMasiva holds back totals until terminarCargaMasiva,
        // which must run before the commit. The days cycle through 1 to 28 so every date is valid
        // in March.
        engine::Transaction tx(dm->Session1);
        dm->comenzarCargaMasiva();
        for (int i = 0; i < 50; ++i)
            linea(10, 0.25, kCuit1, 1 + i % 28);
        EXPECT_DOUBLE_EQ(0.0, f(dm->TAnticipo, "TotalCobrado").asFloat());
        dm->terminarCargaMasiva();
        tx.commit();
    }
    // 50 lines of 10 each give 500, computed once at the end.
    EXPECT_DOUBLE_EQ(500.0, f(dm->TAnticipo, "TotalCobrado").asFloat());
    EXPECT_EQ(50, dm->TDetalle.recordCount());
    dm->TDetalle.last();
    linea(10, 0.25);
    // Qid is closed before its parameters change and reopened with the declaration's key, so after
    // 51 lines it reports 51 for Renglon.
    dm->Qid.close();
    dm->Qid.setParam(QStringLiteral("PANIO"), 2008);
    dm->Qid.setParam(QStringLiteral("PANTICIPO"), 3);
    dm->Qid.setParam(QStringLiteral("PRECTIFICATIVA"), 0);
    dm->Qid.open();
    EXPECT_EQ(51, dm->Qid.fieldByName(QStringLiteral("Renglon")).asInteger());
}

} // namespace
