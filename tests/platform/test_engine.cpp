/*
 * Exercises the database engine, in which a session resolves a registered alias to a temporary
 * folder of keyed SQLite table files. Datasets are opened per file with schema field definitions,
 * alongside queries and transactions. The fixture registers the alias and builds the session in
 * SetUp, and its helpers insert registry, declaration and detail rows. Tests check column types by
 * opening a file directly with the key, and error codes for a wrong password, a missing file, and
 * key and link violations. They also cover master-detail ordering, filters, SQL naming tables by
 * file, rollback, dataset signals, and that closing datasets detaches files.
 */
#include "data/esquema.h"
#include "platform/engine/alias_registry.h"
#include "platform/engine/dataset.h"
#include "platform/engine/query.h"
#include "platform/engine/session.h"
#include "platform/engine/table_file.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using namespace engine;

namespace {

struct Engine : ::testing::Test {
    TempBase tmp;
    std::unique_ptr<Session> session;
    void SetUp() override
    {
        // Prepares the folder the alias points at. Later tests expect table files such as
        // Agente.DB, Retenido.DB and Alicuotas.DB to be present in it.
        tmp.crear();
        AliasRegistry reg;
        reg.create(QStringLiteral("Prueba"), tmp.base(), QStringLiteral("PARADOX"));
        // Saved so that the session created next can resolve the database name "Prueba".
        reg.save();
        session = std::make_unique<Session>(QStringLiteral("s"));
        session->setDatabaseName(QStringLiteral("Prueba"));
        session->addPassword(esquema::kPassword);
        // The schema links make the engine check master rows on post and dependent rows on delete
        // or key change, and attach linked files together.
        session->setLinks(esquema::vinculos());
    }
    // Opens a dataset on one file with the schema's field definitions. order is an optional
    // semicolon-separated list of fields that sets the row order.
    std::unique_ptr<Dataset> table(const QString& file, const QString& order = {})
    {
        auto d = std::make_unique<Dataset>(*session, file);
        d->setTableName(file);
        d->setFieldDefs(esquema::tabla(file).fields);
        if (!order.isEmpty())
            d->setIndexFieldNames(order);
        d->open();
        return d;
    }
    void persona(Dataset& r, const QString& cuit, const QString& nombre)
    {
        r.insert();
        r.fieldByName(QStringLiteral("CUIT")).setValue(cuit);
        r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(nombre);
        r.post();
    }
    // A declaration is keyed by year, month and rectification number, so repeating the same three
    // values is a key violation.
    void declaracion(Dataset& a, int anio, int mes, int rect = 0)
    {
        a.insert();
        a.fieldByName(QStringLiteral("Anio")).setValue(anio);
        a.fieldByName(QStringLiteral("Anticipo")).setValue(mes);
        a.fieldByName(QStringLiteral("Rectificativa")).setValue(rect);
        a.post();
    }
    // When the dataset has a master, the key fields are expected to come from the current master
    // row, so they are set here only for a standalone dataset.
    void linea(Dataset& d, int id, const QString& cuit, const QDate& fecha, double monto)
    {
        d.insert();
        if (!d.master()) {
            d.fieldByName(QStringLiteral("Anio")).setValue(fecha.year());
            d.fieldByName(QStringLiteral("Anticipo")).setValue(fecha.month());
            d.fieldByName(QStringLiteral("Rectificativa")).setValue(0);
        }
        d.fieldByName(QStringLiteral("Detalle_id")).setValue(id);
        d.fieldByName(QStringLiteral("CUIT")).setValue(cuit);
        d.fieldByName(QStringLiteral("Fecha_Retencion")).setValue(fecha);
        d.fieldByName(QStringLiteral("Monto_brt_pgdo")).setValue(monto);
        d.post();
    }
    // Returns the engine error code of a refused operation, or 0 if fn succeeded. Exceptions other
    // than EngineError still propagate.
    int refusal(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const EngineError& e) {
            return e.code();
        }
        return 0;
    }
};

// The stored file must be plain SQLite readable with the key: integers as integer, the date as ISO
// text, the amount as real, and an unset field as NULL.
TEST_F(Engine, StoresPlainTypesReadableWithTheKey)
{
    auto r = table(QStringLiteral("RETENIDO.DB"), QStringLiteral("Razon_Social_R"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("ZETA SA"));
    auto a = table(QStringLiteral("anticipos.db"));
    declaracion(*a, 2008, 3);
    auto d = table(QStringLiteral("Detalle.DB"));
    linea(*d, 1, QStringLiteral("20123456786"), QDate(2008, 3, 15), 1234.5);
    d->close();
    a->close();
    r->close();
    // Every dataset is closed and the session destroyed first, so the file is released before
    // being opened directly.
    session.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((tmp.base() + QStringLiteral("/Detalle.DB")).toUtf8().constData(), &db));
    const QByteArray key = "PRAGMA key = \"" + table_file::keyLiteral(esquema::kPassword) + "\"";
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db,
                                            "SELECT typeof(Anio), typeof(Fecha_Retencion), Fecha_Retencion, "
                                            "typeof(Monto_brt_pgdo), typeof(Alicuota) FROM Detalle",
                                            -1, &st, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_STREQ("integer", reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    EXPECT_STREQ("text", reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    EXPECT_STREQ("2008-03-15", reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    EXPECT_STREQ("real", reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    EXPECT_STREQ("null", reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A wrong key must surface as kInvalidPassword with a readable message, and the dataset must stay
// inactive.
TEST_F(Engine, WrongPasswordIsAClearError)
{
    session->removeAllPasswords();
    session->addPassword(QStringLiteral("OTRA"));
    Dataset d(*session, QStringLiteral("TAgente"));
    d.setTableName(QStringLiteral("Agente.DB"));
    try {
        d.open();
        FAIL() << "se abrió con otra contraseña";
    } catch (const EngineError& e) {
        EXPECT_EQ(kInvalidPassword, e.code());
        EXPECT_TRUE(e.message().contains(QStringLiteral("contraseña")));
    }
    EXPECT_FALSE(d.active());
}

TEST_F(Engine, MissingFileIsAClearError)
{
    QFile::remove(tmp.base() + QStringLiteral("/Alicuotas.DB"));
    Dataset d(*session, QStringLiteral("TAlicuotas"));
    d.setTableName(QStringLiteral("Alicuotas.DB"));
    EXPECT_EQ(kTableNotFound, refusal([&] { d.open(); }));
}

// Duplicate CUIT, duplicate declaration (2008, 3, 0) and duplicate Detalle_id 1 are key violations
// even when the other fields differ. A refused post leaves the dataset inserting or editing, hence
// each cancel.
TEST_F(Engine, RefusalsAcrossFiles)
{
    auto r = table(QStringLiteral("Retenido.DB"), QStringLiteral("CUIT"));
    auto a = table(QStringLiteral("Anticipos.DB"), QStringLiteral("Anio;Anticipo;Rectificativa"));
    auto d = table(QStringLiteral("Detalle.DB"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
    persona(*r, QStringLiteral("20000000010"), QStringLiteral("DOS"));
    declaracion(*a, 2008, 3);
    linea(*d, 1, QStringLiteral("20123456786"), QDate(2008, 3, 1), 10);
    persona(*r, QStringLiteral("20000000029"), QStringLiteral("TRES"));

    EXPECT_EQ(kKeyViolation, refusal([&] { persona(*r, QStringLiteral("20123456786"), QStringLiteral("OTRO")); }));
    r->cancel();
    EXPECT_EQ(kKeyViolation, refusal([&] { declaracion(*a, 2008, 3); }));
    a->cancel();
    EXPECT_EQ(kKeyViolation, refusal([&] { linea(*d, 1, QStringLiteral("20000000010"), QDate(2008, 3, 2), 5); }));
    d->cancel();
    // A line for a person not in the registry, or for a declaration that does not exist.
    EXPECT_EQ(kMasterRecordMissing, refusal([&] { linea(*d, 2, QStringLiteral("20999999998"), QDate(2008, 3, 2), 5); }));
    d->cancel();
    // The date 2009-01-02 points at declaration (2009, 1, 0), which was never stored.
    EXPECT_EQ(kMasterRecordMissing, refusal([&] { linea(*d, 2, QStringLiteral("20000000010"), QDate(2009, 1, 2), 5); }));
    d->cancel();
    // Changing a stored line to name a missing person is refused too.
    d->first();
    d->edit();
    d->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20999999998"));
    EXPECT_EQ(kMasterRecordMissing, refusal([&] { d->post(); }));
    d->cancel();

    // A person with detail lines can be neither deleted nor given another CUIT.
    ASSERT_TRUE(r->locate(QStringLiteral("CUIT"), {QStringLiteral("20123456786")}));
    EXPECT_EQ(kDetailRecordsExist, refusal([&] { r->del(); }));
    r->edit();
    r->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20000000037"));
    EXPECT_EQ(kDetailRecordsExist, refusal([&] { r->post(); }));
    r->cancel();
    // A change that keeps the CUIT is allowed.
    r->edit();
    r->fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("UNO SRL"));
    r->post();
    ASSERT_TRUE(a->findKey({2008, 3, 0}));
    EXPECT_EQ(kDetailRecordsExist, refusal([&] { a->del(); }));
    // The unused person can go.
    ASSERT_TRUE(r->locate(QStringLiteral("CUIT"), {QStringLiteral("20000000010")}));
    r->del();
    // Three people were stored and one deleted, leaving 2.
    EXPECT_EQ(2, r->recordCount());
}

// Fecha_Retencion is made optional at the dataset level, yet the post is still refused. That shows
// the table itself enforces the required value, and the dataset stays in Insert.
TEST_F(Engine, RequiredValueAndLinksHoldWithoutTheDatasetChecks)
{
    auto d = table(QStringLiteral("Detalle.DB"));
    d->fieldByName(QStringLiteral("Fecha_Retencion")).setRequired(false);
    auto r = table(QStringLiteral("Retenido.DB"));
    auto a = table(QStringLiteral("Anticipos.DB"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
    declaracion(*a, 2008, 3);
    d->insert();
    d->fieldByName(QStringLiteral("Anio")).setValue(2008);
    d->fieldByName(QStringLiteral("Anticipo")).setValue(3);
    d->fieldByName(QStringLiteral("Rectificativa")).setValue(0);
    d->fieldByName(QStringLiteral("Detalle_id")).setValue(1);
    d->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20123456786"));
    EXPECT_EQ(kRequiredFieldMissing, refusal([&] { d->post(); }));
    EXPECT_EQ(DatasetState::Insert, d->state());
}

// The detail shows only lines whose key matches the current declaration, ordered by date. Ids 2
// (5th), 3 (10th) and 1 (20th) come out as 2, 3, 1.
TEST_F(Engine, MasterDetailOrderingAndFilter)
{
    auto r = table(QStringLiteral("Retenido.DB"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
    auto a = table(QStringLiteral("Anticipos.DB"), QStringLiteral("Anio;Anticipo;Rectificativa"));
    declaracion(*a, 2008, 3);
    declaracion(*a, 2008, 4);
    Dataset d(*session, QStringLiteral("TDetalle"));
    d.setTableName(QStringLiteral("Detalle.DB"));
    d.setFieldDefs(esquema::tabla(QStringLiteral("Detalle.DB")).fields);
    d.setIndexFieldNames(QStringLiteral("Anio;Anticipo;Rectificativa;Fecha_Retencion"));
    d.setMasterSource(a.get(), QStringLiteral("Anio;Anticipo;Rectificativa"), QStringLiteral("Anio;Anticipo;Rectificativa"));
    d.open();
    // findKey with two of the three key fields locates the first declaration of 2008-03.
    ASSERT_TRUE(a->findKey({2008, 3}));
    // linea sees a master, so the year, month and rectification number come from declaration
    // (2008, 3, 0).
    linea(d, 1, QStringLiteral("20123456786"), QDate(2008, 3, 20), 1);
    linea(d, 2, QStringLiteral("20123456786"), QDate(2008, 3, 5), 2);
    linea(d, 3, QStringLiteral("20123456786"), QDate(2008, 3, 10), 3);
    ASSERT_TRUE(a->findKey({2008, 4}));
    EXPECT_EQ(0, d.recordCount());
    linea(d, 1, QStringLiteral("20123456786"), QDate(2008, 4, 1), 9);
    ASSERT_TRUE(a->findKey({2008, 3}));
    ASSERT_EQ(3, d.recordCount());
    QList<qint64> ids;
    for (d.first(); !d.eof(); d.next())
        ids << d.fieldByName(QStringLiteral("Detalle_id")).asInteger();
    EXPECT_EQ((QList<qint64>{2, 3, 1}), ids);
    d.setFilter(QStringLiteral(" Monto_brt_pgdo >= 2 "));
    d.setFiltered(true);
    // Amounts 1, 2 and 3 under the filter >= 2 leave 2 rows; leading and trailing blanks in the
    // filter are accepted.
    EXPECT_EQ(2, d.recordCount());
    // A malformed filter is refused with kDatasetError, and the previous filter stays in force.
    EXPECT_EQ(kDatasetError, refusal([&] { d.setFilter(QStringLiteral("Monto_brt_pgdo >>")); }));
    EXPECT_EQ(2, d.recordCount()); // the previous filter stays in force
}

// SQL may name a table as "DETALLE.DB" or "DETALLE" in any case, and parameters are bound by name.
// DISTINCT folds the two lines of one CUIT into one row.
TEST_F(Engine, QueriesAcceptTableFileNames)
{
    auto r = table(QStringLiteral("Retenido.DB"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
    auto a = table(QStringLiteral("Anticipos.DB"));
    declaracion(*a, 2008, 3);
    auto d = table(QStringLiteral("Detalle.DB"));
    linea(*d, 1, QStringLiteral("20123456786"), QDate(2008, 3, 1), 10.25);
    linea(*d, 2, QStringLiteral("20123456786"), QDate(2008, 3, 2), 5);
    Query q(*session, QStringLiteral("QCUIT"));
    q.setSql({QStringLiteral("SELECT DISTINCT CUIT "), QStringLiteral("FROM DETALLE.DB"), QStringLiteral("WHERE ANIO=:P_ANIO"),
              QStringLiteral("AND ANTICIPO=:P_ANTICIPO"), QStringLiteral("AND RECTIFICATIVA=:P_RECTIFICATIVA")});
    q.setParam(QStringLiteral("P_ANIO"), 2008);
    q.setParam(QStringLiteral("P_ANTICIPO"), 3);
    q.setParam(QStringLiteral("P_RECTIFICATIVA"), 0);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(QStringLiteral("20123456786"), q.fieldByName(QStringLiteral("CUIT")).asString());
    q.next();
    EXPECT_TRUE(q.eof());
    q.close();

    Query t(*session, QStringLiteral("QTotales"));
    t.setSql({QStringLiteral("SELECT  SUM(Monto_brt_pgdo) AS TOTAL_COBRADO , SUM(Monto_Percibido) AS TOTAL_PERCIBIDO"),
              QStringLiteral("FROM DETALLE"), QStringLiteral("WHERE"), QStringLiteral("DETALLE.ANIO=:PANIO"),
              QStringLiteral("AND DETALLE.ANTICIPO=:PANTICIPO"), QStringLiteral("AND DETALLE.RECTIFICATIVA=:PRECTIFICATIVA")});
    t.setParam(QStringLiteral("PANIO"), 2008);
    t.setParam(QStringLiteral("PANTICIPO"), 3);
    t.setParam(QStringLiteral("PRECTIFICATIVA"), 0);
    t.open();
    // 10.25 + 5 = 15.25. Monto_Percibido was never set, and SUM over only NULLs is NULL in SQL.
    EXPECT_DOUBLE_EQ(15.25, t.fieldByName(QStringLiteral("TOTAL_COBRADO")).asFloat());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("TOTAL_PERCIBIDO")).isNull());
}

TEST_F(Engine, GroupOfPostsIsOneTransaction)
{
    auto r = table(QStringLiteral("Retenido.DB"));
    {
        // Destroying a Transaction without commit rolls back both posts, and refresh is needed for
        // the open dataset to see the result.
        Transaction tx(*session);
        persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
        persona(*r, QStringLiteral("20000000010"), QStringLiteral("DOS"));
        // not committed: rolled back when it ends
    }
    r->refresh();
    EXPECT_EQ(0, r->recordCount());
    {
        Transaction tx(*session);
        persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
        tx.commit();
    }
    r->refresh();
    EXPECT_EQ(1, r->recordCount());
}

TEST_F(Engine, ClosedTablesLeaveTheirFilesFree)
{
    auto r = table(QStringLiteral("Retenido.DB"));
    // Opening Retenido.DB also attaches the linked Detalle.DB.
    EXPECT_TRUE(session->isAttached(QStringLiteral("Detalle.DB"))); // linked files come together
    r->close();
    EXPECT_FALSE(session->isAttached(QStringLiteral("Retenido.DB")));
    EXPECT_FALSE(session->isAttached(QStringLiteral("Detalle.DB")));
    // With no dataset open, both files are detached, so removing the file succeeds.
    EXPECT_TRUE(QFile::remove(tmp.base() + QStringLiteral("/Retenido.DB")));
}

} // namespace

namespace {

// aboutToPost runs before the row is stored, so a handler can still fill a field. stateChanged
// back to Browse then sees the stored value.
TEST_F(Engine, ListenersSeeTheStoredRowAndCanHandOverPendingText)
{
    auto r = table(QStringLiteral("Retenido.DB"), QStringLiteral("CUIT"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
    const int nombre = r->fieldByName(QStringLiteral("Razon_Social_R")).index();
    // A control with text not yet given to its field hands it over when the row is stored.
    QObject::connect(r.get(), &Dataset::aboutToPost, [&] {
        if (r->fieldByName(QStringLiteral("Razon_Social_R")).isNull())
            r->fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("TIPEADO"));
    });
    QStringList seen;
    QObject::connect(r.get(), &Dataset::stateChanged, [&] {
        if (r->state() == DatasetState::Browse)
            seen << r->valueAt(r->recNo(), nombre).toString();
    });
    r->insert();
    r->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20000000010"));
    // valueAt reads stored rows, so row 0 still shows "UNO" while a new row is being inserted.
    EXPECT_EQ(QStringLiteral("UNO"), r->valueAt(0, nombre).toString()) << "an insertion does not hide the stored row";
    r->post();
    EXPECT_EQ(QStringList{QStringLiteral("TIPEADO")}, seen);
    // A row or column out of range gives a null value instead of an error.
    EXPECT_TRUE(r->valueAt(99, nombre).isNull());
    EXPECT_TRUE(r->valueAt(0, 999).isNull());
}

} // namespace

namespace {

// Closing datasets releases their files even while a query over one of them is still open and
// readable.
TEST_F(Engine, AnOpenQueryDoesNotHoldTheFilesOfClosedTables)
{
    auto agente = table(QStringLiteral("Agente.DB"));
    auto r = table(QStringLiteral("Retenido.DB"));
    persona(*r, QStringLiteral("20123456786"), QStringLiteral("UNO"));
    Query q(*session, QStringLiteral("Q"));
    q.setSql({QStringLiteral("SELECT CUIT FROM RETENIDO")});
    q.open(); // one row read, more could follow
    agente->close();
    r->close();
    // Reopening shows Agente.DB was detached and can be attached again.
    agente->open(); // the file was released and can be attached again
    EXPECT_TRUE(agente->active());
    EXPECT_EQ(QStringLiteral("20123456786"), q.fieldByName(QStringLiteral("CUIT")).asString());
    q.close();
    agente->close();
    EXPECT_TRUE(QFile::remove(tmp.base() + QStringLiteral("/Agente.DB")));
}

} // namespace
