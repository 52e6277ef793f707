/*
 * Drives the agent and registry screen controllers against a data module opened on a temporary
 * base. ScriptedDialogs records each message shown (text, caption, buttons) and returns the answer
 * set with answer(). The tests change datasets directly through their fields, then call controller
 * actions and check the dialogs and record counts. Every fixture test creates the base, builds
 * TData1 on it and opens the tables before any controller exists. One plain test checks the fixed
 * province and locality lists.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/controlador_agente.h"
#include "screens/controlador_padron.h"
#include "screens/listas_geograficas.h"
#include "support/temp_base.h"

#include <gtest/gtest.h>

namespace {

// The caption expected on the refusal to delete a person who has detail lines.
const QString kTitulo = QStringLiteral("Agentes de Percepción de IIBB");

struct Registro : ::testing::Test {
    TempBase tmp;
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    // The order is required: the base exists before TData1 is built on its root, and the tables
    // are open before a controller or dataset is used.
    void SetUp() override
    {
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
    }
    // Shorthand for fieldByName with a Latin-1 field name.
    engine::Field& f(engine::Dataset& ds, const char* n) { return ds.fieldByName(QString::fromLatin1(n)); }
    // Sets the person dataset's fields on its current record. The caller must first put the
    // dataset into editing through nuevo or modificar.
    void llenarPersona(const QString& cuit, const QString& nombre)
    {
        auto& r = dm->Tretenido2;
        f(r, "CUIT").setValue(cuit);
        f(r, "Razon_Social_R").setValue(nombre);
        f(r, "Domicilio_R").setValue(QStringLiteral("SAN MARTIN 1"));
        f(r, "Localidad").setValue(QStringLiteral("ROSARIO"));
        f(r, "CodigoPostal").setValue(2000);
        f(r, "Provincia").setValue(QStringLiteral("SANTA FE"));
    }
};

TEST(ListasGeograficas, ProvinciasYLocalidades)
{
    const QStringList& p = listas::provincias();
    // The entry "SAN JUAN " is matched with its trailing space exactly as the list holds it.
    ASSERT_EQ(24, p.size());
    EXPECT_EQ(QStringLiteral("BUENOS AIRES"), p.first());
    EXPECT_EQ(QStringLiteral("TUCUMAN"), p.last());
    EXPECT_TRUE(p.contains(QStringLiteral("SAN JUAN ")));
    EXPECT_TRUE(p.contains(QStringLiteral("ISLAS MALVINAS")));
    const QStringList& l = listas::localidades();
    // There are 327 localities, all distinct, upper case and at most 30 characters long. MUÑIZ
    // sits immediately before MUNRO in this list.
    ASSERT_EQ(327, l.size());
    EXPECT_EQ(QStringLiteral("ACHIRAS"), l.first());
    EXPECT_EQ(QStringLiteral("ZAVALLA"), l.last());
    EXPECT_TRUE(l.contains(QStringLiteral("CAPITAL FEDERAL")));
    EXPECT_EQ(l.indexOf(QStringLiteral("MUÑIZ")) + 1, l.indexOf(QStringLiteral("MUNRO")));
    EXPECT_EQ(l.size(), QSet<QString>(l.begin(), l.end()).size());
    for (const QString& s : l) {
        EXPECT_LE(s.size(), 30) << s.toStdString();
        EXPECT_EQ(s.toUpper(), s);
    }
    // The same list with one empty entry added at the end, 328 in all.
    EXPECT_EQ(328, listas::localidadesConVacia().size());
    EXPECT_TRUE(listas::localidadesConVacia().last().isEmpty());
}

TEST_F(Registro, AgentIncompleteIsRefusedAndNothingIsStored)
{
    ControladorAgente c(*dm);
    c.alMostrar();
    dm->TAgente.edit();
    f(dm->TAgente, "Razon_Social").setValue(QStringLiteral("SOLO NOMBRE"));
    // With only the name set, grabar refuses with a message and leaves the dataset editing so the
    // typed values stay. salir then discards them, so no agent row exists.
    EXPECT_FALSE(c.grabar());
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(QStringLiteral("Faltan datos obligatorios"), dlg.last().text);
    EXPECT_TRUE(dm->TAgente.isEditing()) << "the typed values stay";
    c.salir();
    EXPECT_EQ(0, dm->TAgente.recordCount());
}

TEST_F(Registro, AgentStoredThenChangesDiscardedBySalir)
{
    ControladorAgente c(*dm);
    c.alMostrar();
    EXPECT_EQ(0, dm->TAgente.recordCount());
    dm->TAgente.edit();
    f(dm->TAgente, "Razon_Social").setValue(QStringLiteral("AGENTE SA"));
    f(dm->TAgente, "CUIT").setValue(QStringLiteral("20123456786"));
    f(dm->TAgente, "InscripcionIIBB").setValue(QStringLiteral("901234"));
    f(dm->TAgente, "DomicilioFiscal").setValue(QStringLiteral("MITRE 10"));
    f(dm->TAgente, "LocalidadFiscal").setValue(QStringLiteral("CAPITAL FEDERAL"));
    f(dm->TAgente, "CPFiscal").setValue(1000);
    f(dm->TAgente, "DomicilioComercial").setValue(QStringLiteral("MITRE 10"));
    f(dm->TAgente, "LocalidadComercial").setValue(QStringLiteral("ROSARIO"));
    f(dm->TAgente, "CPComercial").setValue(2000);
    f(dm->TAgente, "ProvinciaComercial").setValue(QStringLiteral("SANTA FE"));
    // grabar stores the agent row once every field is set. A later edit is dropped by salir, and
    // alMostrar shows the stored name again with a single row.
    ASSERT_TRUE(c.grabar());
    EXPECT_EQ(1, dm->TAgente.recordCount());
    c.alMostrar();
    dm->TAgente.edit();
    f(dm->TAgente, "Razon_Social").setValue(QStringLiteral("OTRO"));
    c.salir();
    c.alMostrar();
    EXPECT_EQ(QStringLiteral("AGENTE SA"), f(dm->TAgente, "Razon_Social").asString());
    EXPECT_EQ(1, dm->TAgente.recordCount()) << "one agent row at most";
}


} // namespace

namespace {

TEST_F(Registro, DeleteAsksAndRefusesAPersonWithLines)
{
    ControladorPadron c(*dm);
    // borrar on an empty registry shows no dialog and does nothing.
    c.borrar(); // empty registry: nothing happens
    EXPECT_TRUE(dlg.shown.empty());
    for (const auto& [cuit, nombre] : {std::pair{QStringLiteral("20123456786"), QStringLiteral("UNO")},
                                       std::pair{QStringLiteral("20000000010"), QStringLiteral("DOS")}}) {
        c.nuevo();
        llenarPersona(cuit, nombre);
        ASSERT_TRUE(c.aceptar());
    }
    // A line for UNO.
    dm->TAnticipo.insert();
    f(dm->TAnticipo, "Anio").setValue(2008);
    f(dm->TAnticipo, "Anticipo").setValue(3);
    f(dm->TAnticipo, "Rectificativa").setValue(0);
    dm->TAnticipo.post();
    dm->TDetalle.insert();
    f(dm->TDetalle, "CUIT").setValue(QStringLiteral("20123456786"));
    f(dm->TDetalle, "Fecha_Retencion").setValue(QDate(2008, 3, 3));
    dm->TDetalle.post();

    dlg.shown.clear();
    ASSERT_TRUE(dm->Tretenido2.locate(QStringLiteral("CUIT"), {QStringLiteral("20000000010")}));
    // With Cancel as the answer, the confirmation appears with OK/Cancel and nothing is deleted.
    // The next borrar, without Cancel set, deletes DOS.
    dlg.answer(dialogs::Answer::Cancel);
    c.borrar();
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(QStringLiteral("Se eliminará el registro selecionado"), dlg.last().text);
    EXPECT_EQ(dialogs::Buttons::OkCancel, dlg.last().buttons);
    EXPECT_EQ(2, dm->Tretenido2.recordCount());
    c.borrar();
    EXPECT_EQ(1, dm->Tretenido2.recordCount());

    dlg.shown.clear();
    ASSERT_TRUE(dm->Tretenido2.locate(QStringLiteral("CUIT"), {QStringLiteral("20123456786")}));
    c.borrar();
    // For UNO two dialogs appear, the confirmation and then the refusal with kTitulo as caption.
    // The record stays.
    ASSERT_EQ(2u, dlg.shown.size());
    EXPECT_EQ(QStringLiteral("No Se Puede Borrar el Contribuyente Seleccionado.\rExisten Ririzadidode asociadas."), dlg.last().text);
    EXPECT_EQ(kTitulo, dlg.last().caption);
    EXPECT_EQ(1, dm->Tretenido2.recordCount());
}

TEST_F(Registro, DuplicateCuitKeepsTheDialogOpenAndAPersonIsOfferedAtOnce)
{
    ControladorPadron c(*dm);
    c.nuevo();
    llenarPersona(QStringLiteral("20123456786"), QStringLiteral("UNO"));
    ASSERT_TRUE(c.aceptar());
    c.nuevo();
    llenarPersona(QStringLiteral("20123456786"), QStringLiteral("OTRO"));
    // A duplicate CUIT makes aceptar fail with a message and keeps the dataset editing. Changing
    // the CUIT lets the same record be accepted.
    EXPECT_FALSE(c.aceptar());
    EXPECT_EQ(QStringLiteral("Ya existe un Contribuyente con ese C.U.I.T."), dlg.last().text);
    EXPECT_TRUE(dm->Tretenido2.isEditing());
    f(dm->Tretenido2, "CUIT").setValue(QStringLiteral("20000000010"));
    EXPECT_TRUE(c.aceptar());
    // "&Modificar" on the current row, then cancel: nothing changes.
    c.modificar();
    f(dm->Tretenido2, "Domicilio_R").setValue(QStringLiteral("OTRA 2"));
    c.cancelar();
    EXPECT_EQ(QStringLiteral("SAN MARTIN 1"), f(dm->Tretenido2, "Domicilio_R").asString());
    // The detail line's name look-up sees the new person right away.
    dm->TAnticipo.insert();
    f(dm->TAnticipo, "Anio").setValue(2008);
    f(dm->TAnticipo, "Anticipo").setValue(3);
    f(dm->TAnticipo, "Rectificativa").setValue(0);
    dm->TAnticipo.post();
    dm->TDetalle.insert();
    f(dm->TDetalle, "CUIT").setValue(QStringLiteral("20000000010"));
    EXPECT_EQ(QStringLiteral("OTRO"), f(dm->TDetalle, "Razon_Social").asString());
    dm->TDetalle.cancel();
}

} // namespace
