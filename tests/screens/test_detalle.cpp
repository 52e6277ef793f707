/*
 * Tests the line-entry rules of ControladorDetalle and the declaration actions of
 * ControladorDeclaraciones without any widget, over a base with one person marked registered, one
 * not, and a 2008/03 declaration. tipear sets a line's fields in the order the screen's Tab order
 * visits them and calls alSalir for each control that has an exit rule, which may rewrite fields
 * (rate, sign, amounts) or clear a rejected date. aceptar then returns Guardado, Corregido or
 * Incompleto, and messages raised along the way are drained with mensajes(). Each line is opened
 * with nuevaLinea or modificarLinea first and closed with aceptar or cancelar.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/controlador_declaraciones.h"
#include "screens/controlador_detalle.h"
#include "support/datos_de_prueba.h"
#include "support/temp_base.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using C = ControladorDetalle::Control;
using R = ControladorDetalle::Resultado;

// The two CUITs put in the registry by SetUp, one registered and one not.
const QString kInscripto = QStringLiteral("20123456786");
const QString kNoInscripto = QStringLiteral("20000000010");

// One line typed in Tab order, each exit rule running as the focus leaves its control.
struct Linea {
    // Defaults give a registered March 2008 invoice of base 1000 at rate code 001, which the tests
    // below expect to come out at 2.5 and 25.
    QDate fecha{2008, 3, 10};
    QString comprobante = QStringLiteral("001");
    QString cuit = kInscripto;
    QString sujeto = QStringLiteral("001");
    // Reset to leave the mark untyped.
    std::optional<QString> inscripto = QStringLiteral("S");
    double base = 1000.0;
    QString codigo = QStringLiteral("001");
    std::optional<double> percibido; // typed over the computed amount
};

struct Detalle : ::testing::Test {
    TempBase tmp;
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    std::unique_ptr<ControladorDetalle> c;
    std::unique_ptr<ControladorDeclaraciones> decl;

    void SetUp() override
    {
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
        c = std::make_unique<ControladorDetalle>(*dm);
        decl = std::make_unique<ControladorDeclaraciones>(*dm);
        persona(kInscripto, QStringLiteral("INSCRIPTO SA"));
        persona(kNoInscripto, QStringLiteral("NO INSCRIPTO SRL"));
        declaracion(2008, 3);
        // Activation runs once so the rates are restricted to the current declaration before any
        // line is typed.
        decl->alActivar();
    }
    engine::Field& f(const char* n) { return dm->TDetalle.fieldByName(QString::fromLatin1(n)); }
    void persona(const QString& cuit, const QString& nombre)
    { agregarPersona(*dm, cuit, nombre); }
    void declaracion(int anio, int mes)
    {
        decl->nuevaDeclaracion();
        ASSERT_TRUE(decl->grabarDeclaracion(anio, mes - 1));
        ASSERT_TRUE(dm->TAnticipo.findKey({anio, mes, 0}));
    }
    void tipear(const Linea& l)
    {
        f("Fecha_Retencion").setValue(l.fecha);
        c->alSalir(C::Fecha);
        f("TipoComprobante").setValue(l.comprobante);
        c->alSalir(C::TipoComprobante);
        // Voucher number and CUIT have no exit rule to run.
        f("N_comprobante").setValue(1234.0);
        f("CUIT").setValue(l.cuit);
        f("Tipo_sujeto").setValue(l.sujeto);
        c->alSalir(C::TipoSujeto);
        if (l.inscripto)
            f("Inscripto").setValue(*l.inscripto);
        // The operation amount is set at 21% over the base, while the base alone goes into
        // Monto_brt_pgdo.
        f("Monto_Operacion").setValue(l.base * 1.21);
        f("Monto_brt_pgdo").setValue(l.base);
        c->alSalir(C::MontoSujeto);
        f("CodAlic").setValue(l.codigo);
        c->alSalir(C::CodigoAlicuota);
        // Only when a test types over the amount computed on leaving the rate code.
        if (l.percibido) {
            f("Monto_Percibido").setValue(*l.percibido);
            c->alSalir(C::MontoPercibido);
        }
    }
    QStringList mensajes() { return dlg.takeTexts(); }
};

TEST_F(Detalle, DateWindowOfTheDeclaredMonth)
{
    struct Case {
        int anio, mes;
        QDate fecha;
        bool aceptada;
    };
    // The window runs from the first day of the third month before the declared one to the last
    // day of the declared month: for 2008/03 it is 2007-12-01 to 2008-03-31, for 2008/01 it is
    // 2007-10-01 to 2008-01-31.
    const std::vector<Case> cases = {
        {2008, 3, {2007, 12, 1}, true}, {2008, 3, {2008, 3, 31}, true}, {2008, 3, {2007, 11, 30}, false},
        {2008, 3, {2008, 4, 1}, false}, {2008, 1, {2007, 10, 1}, true}, {2008, 1, {2007, 9, 30}, false},
        {2008, 1, {2008, 1, 31}, true},
    };
    // A January declaration next to March so both windows can be checked.
    declaracion(2008, 1);
    for (const Case& k : cases) {
        ASSERT_TRUE(dm->TAnticipo.findKey({k.anio, k.mes, 0}));
        ASSERT_TRUE(decl->nuevaLinea());
        f("Fecha_Retencion").setValue(k.fecha);
        // Drains earlier messages so only the date rule's message is compared.
        mensajes();
        EXPECT_EQ(k.aceptada, c->alSalir(C::Fecha)) << k.fecha.toString().toStdString();
        if (k.aceptada) {
            EXPECT_TRUE(mensajes().isEmpty());
            EXPECT_EQ(k.fecha, f("Fecha_Retencion").asDate());
        } else {
            EXPECT_EQ(QStringList{QStringLiteral("La fecha no corresponde al anticipo que declara")}, mensajes());
            EXPECT_TRUE(f("Fecha_Retencion").isNull()) << "the date is cleared";
        }
        // Each case discards its pending line before the next one.
        c->cancelar();
    }
    // An empty date skips the test.
    ASSERT_TRUE(decl->nuevaLinea());
    EXPECT_TRUE(c->alSalir(C::Fecha));
    c->cancelar();
}

// Walks five lines through typing and repeated Aceptar, checking the messages from each phase and
// the stored rate and amount.
TEST_F(Detalle, RateMinimumRegistrationAndCorrection)
{
    struct Case {
        const char* nombre;
        Linea linea;
        QStringList mensajesAlTipear;
        std::vector<R> aceptaciones; // results of pressing "Aceptar" repeatedly
        QStringList mensajesAlAceptar;
        double alicuota, percibido;
    };
    Linea l1000;
    Linea l999;
    l999.base = 999.99;
    Linea noInsc;
    noInsc.cuit = kNoInscripto;
    noInsc.inscripto = QStringLiteral("N");
    noInsc.percibido = 25.0;
    Linea noInsc50 = noInsc;
    noInsc50.percibido = 50.0;
    Linea otroSujeto;
    otroSujeto.sujeto = QStringLiteral("002");
    otroSujeto.inscripto = QStringLiteral("N");
    const std::vector<Case> cases = {
        {"registrado 1000", l1000, {}, {R::Guardado}, {}, 2.5, 25.0},
        {"debajo del minimo", l999, {QStringLiteral("No Supera el Mínimo Alícuota 0")}, {R::Guardado}, {}, 0.0, 0.0},
        {"no inscripto con 25", noInsc, {}, {R::Guardado}, {QStringLiteral("No esta Inscripto se duplica la Alícuota")}, 5.0, 50.0},
        {"no inscripto con 50", noInsc50, {}, {R::Corregido, R::Guardado},
         {QStringLiteral("Se corrige el Monto Percibido"), QStringLiteral("No esta Inscripto se duplica la Alícuota")}, 5.0, 50.0},
        {"otro sujeto", otroSujeto, {}, {R::Guardado}, {}, 0.0, 0.0},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(decl->nuevaLinea());
        // Each case types a new line on the 2008/03 declaration; every case ends saved, so all
        // five stay.
        tipear(k.linea);
        EXPECT_EQ(k.mensajesAlTipear, mensajes()) << k.nombre;
        for (R esperado : k.aceptaciones)
            EXPECT_EQ(esperado, c->aceptar()) << k.nombre;
        EXPECT_EQ(k.mensajesAlAceptar, mensajes()) << k.nombre;
        EXPECT_FALSE(dm->TDetalle.isEditing()) << k.nombre;
        EXPECT_DOUBLE_EQ(k.alicuota, f("Alicuota").asFloat()) << k.nombre;
        EXPECT_DOUBLE_EQ(k.percibido, f("Monto_Percibido").asFloat()) << k.nombre;
    }
    // The first case computed 25.00 on leaving the rate code.
    EXPECT_EQ(5, dm->TDetalle.recordCount());
}

// A saved doubled line, reopened, is first corrected to the undoubled 25 on Aceptar, then doubled
// back to 50 on the next.
TEST_F(Detalle, AStoredDoubledLineIsCorrectedThenDoubledAgain)
{
    Linea l;
    l.cuit = kNoInscripto;
    l.inscripto = QStringLiteral("N");
    l.percibido = 25.0;
    ASSERT_TRUE(decl->nuevaLinea());
    tipear(l);
    ASSERT_EQ(R::Guardado, c->aceptar());
    // Drains the doubling message of the first save so only the reopened line's messages are
    // compared.
    mensajes();
    ASSERT_TRUE(decl->modificarLinea());
    EXPECT_EQ(R::Corregido, c->aceptar());
    EXPECT_DOUBLE_EQ(25.0, f("Monto_Percibido").asFloat());
    EXPECT_EQ(R::Guardado, c->aceptar());
    EXPECT_EQ((QStringList{QStringLiteral("Se corrige el Monto Percibido"), QStringLiteral("No esta Inscripto se duplica la Alícuota")}),
              mensajes());
    EXPECT_DOUBLE_EQ(5.0, f("Alicuota").asFloat());
    EXPECT_DOUBLE_EQ(50.0, f("Monto_Percibido").asFloat());
}

TEST_F(Detalle, CreditNoteAmountsAreNegative)
{
    Linea l;
    l.comprobante = QStringLiteral("003");
    ASSERT_TRUE(decl->nuevaLinea());
    tipear(l);
    // Voucher 003 is treated as a credit note: leaving its type negates the base, and the rate
    // step then gives -25.
    EXPECT_DOUBLE_EQ(-1000.0, f("Monto_brt_pgdo").asFloat());
    EXPECT_DOUBLE_EQ(-25.0, f("Monto_Percibido").asFloat());
    ASSERT_EQ(R::Guardado, c->aceptar());
    EXPECT_DOUBLE_EQ(-1000.0, f("Monto_brt_pgdo").asFloat());
    EXPECT_DOUBLE_EQ(-25.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).asFloat());
    // Leaving the voucher type again keeps the amounts negative.
    ASSERT_TRUE(decl->modificarLinea());
    c->alSalir(C::TipoComprobante);
    EXPECT_DOUBLE_EQ(-1000.0, f("Monto_brt_pgdo").asFloat());
    EXPECT_DOUBLE_EQ(-25.0, f("Monto_Percibido").asFloat());
    // Changed to an invoice, accepted: positive amounts.
    f("TipoComprobante").setValue(QStringLiteral("001"));
    c->alSalir(C::TipoComprobante);
    EXPECT_DOUBLE_EQ(1000.0, f("Monto_brt_pgdo").asFloat());
    ASSERT_EQ(R::Guardado, c->aceptar());
    EXPECT_DOUBLE_EQ(25.0, f("Monto_Percibido").asFloat());
    // A negative total cannot reach the documents; zero can.
    EXPECT_TRUE(decl->generarFormularios());
    ASSERT_TRUE(decl->nuevaLinea());
    // A 2000 credit note brings the total to 25 - 50 = -25.
    l.base = 2000;
    tipear(l);
    ASSERT_EQ(R::Guardado, c->aceptar());
    mensajes();
    EXPECT_FALSE(decl->generarFormularios());
    EXPECT_EQ(QStringList{QStringLiteral("El importe de la Declaración no puede ser menor que 0 (cero)")}, mensajes());
}

TEST_F(Detalle, MissingDataIsAnsweredWithCompletar)
{
    Linea sinPadron;
    // A CUIT not in the registry makes the line incomplete even though the CUIT itself is
    // accepted.
    sinPadron.cuit = QStringLiteral("20000000036"); // valid, but not in the registry
    Linea sinMarcar;
    sinMarcar.inscripto.reset();
    Linea codigoFueraDePeriodo;
    codigoFueraDePeriodo.codigo = QStringLiteral("002"); // ended in 2007
    for (const Linea& l : {sinPadron, sinMarcar, codigoFueraDePeriodo}) {
        ASSERT_TRUE(decl->nuevaLinea());
        tipear(l);
        mensajes();
        EXPECT_EQ(R::Incompleto, c->aceptar());
        EXPECT_EQ(QStringList{QStringLiteral("Completar todos los Datos")}, mensajes());
        // An incomplete line stays in edit so the user can complete it.
        EXPECT_TRUE(dm->TDetalle.isEditing());
        c->cancelar();
    }
    // All three were cancelled, so neither a line nor a total was left behind.
    EXPECT_EQ(0, dm->TDetalle.recordCount());
    EXPECT_DOUBLE_EQ(0.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalCobrado")).asFloat());
}

TEST_F(Detalle, CancelLeavesLinesAndTotals)
{
    ASSERT_TRUE(decl->nuevaLinea());
    tipear(Linea{});
    ASSERT_EQ(R::Guardado, c->aceptar());
    ASSERT_TRUE(decl->modificarLinea());
    f("Monto_brt_pgdo").setValue(5000.0);
    // Cancelling an edit, then closing the detail entry as not accepted, restores the stored 1000
    // and keeps the declaration's total at 1000.
    c->cancelar();
    decl->alCerrarDetalle(false);
    EXPECT_DOUBLE_EQ(1000.0, f("Monto_brt_pgdo").asFloat());
    EXPECT_DOUBLE_EQ(1000.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalCobrado")).asFloat());
}

TEST_F(Detalle, DeclarationsListCreationAndDeletion)
{
    // A second March 2008, a year without a month.
    decl->nuevaDeclaracion();
    // The month argument is zero-based, so 2 is March and this is a duplicate of the existing
    // 2008/03.
    EXPECT_FALSE(decl->grabarDeclaracion(2008, 2));
    EXPECT_EQ(QStringList{QStringLiteral("Ya existe esa declaración")}, mensajes());
    decl->nuevaDeclaracion();
    // A month of -1 or a year of 0 counts as missing data.
    EXPECT_FALSE(decl->grabarDeclaracion(2009, -1));
    EXPECT_EQ(QStringList{QStringLiteral("Faltan Datos Obligatorios")}, mensajes());
    decl->nuevaDeclaracion();
    EXPECT_FALSE(decl->grabarDeclaracion(0, 4));
    EXPECT_EQ(QStringList{QStringLiteral("Faltan Datos Obligatorios")}, mensajes());
    // None of the refused attempts left a record or a pending insert.
    EXPECT_EQ(1, dm->TAnticipo.recordCount());
    EXPECT_FALSE(dm->TAnticipo.isEditing());
    ASSERT_TRUE(dm->TAnticipo.findKey({2008, 3, 0}));
    EXPECT_EQ(QStringLiteral("Original"), dm->TAnticipo.fieldByName(QStringLiteral("Tipo")).asString());

    // A declaration with a line cannot be deleted; without it, it can.
    ASSERT_TRUE(decl->nuevaLinea());
    tipear(Linea{});
    ASSERT_EQ(R::Guardado, c->aceptar());
    mensajes();
    // With a line attached, the confirmation is followed by the refusal message and the
    // declaration stays.
    decl->borrarDeclaracion();
    EXPECT_EQ((QStringList{QStringLiteral("Se eliminará el registro selecionado"),
                           QStringLiteral("No se Puede eliminar la Declaración Selecionada.\rExisten Ririzadidode asociadas.")}),
              mensajes());
    EXPECT_EQ(1, dm->TAnticipo.recordCount());
    // Deleting the only line also brings the declaration's perceived total to 0.
    decl->borrarLinea();
    EXPECT_EQ(0, dm->TDetalle.recordCount());
    EXPECT_DOUBLE_EQ(0.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).asFloat());
    decl->borrarDeclaracion();
    EXPECT_EQ(0, dm->TAnticipo.recordCount());
    mensajes();
    // With no declaration the line actions do nothing and say nothing.
    EXPECT_FALSE(decl->nuevaLinea());
    EXPECT_FALSE(decl->modificarLinea());
    decl->borrarLinea();
    EXPECT_FALSE(decl->generarFormularios());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Detalle, RatesOfferedFollowTheDeclaration)
{
    // Lists the rate codes TAlicuotas currently offers, walking the whole table.
    auto codigos = [&] {
        QStringList out;
        for (dm->TAlicuotas.first(); !dm->TAlicuotas.eof(); dm->TAlicuotas.next())
            out << dm->TAlicuotas.fieldByName(QStringLiteral("CODIGO")).asString();
        return out;
    };
    const QStringList marzo = codigos();
    EXPECT_TRUE(marzo.contains(QStringLiteral("001")));
    EXPECT_FALSE(marzo.contains(QStringLiteral("002")));
    bool activa = true;
    // Reports the declaration screen as active; with that, creating the 2007/12 declaration, which
    // makes it current, also switches the offered rates to December's, which include 002.
    dm->setDeclaracionActiva([&] { return activa; });
    declaracion(2007, 12);
    EXPECT_TRUE(codigos().contains(QStringLiteral("002"))) << "moving to 2007/12 while the screen is active";
}

} // namespace
