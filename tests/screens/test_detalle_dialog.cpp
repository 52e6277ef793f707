/*
 * Drives the TFDetalle1 detail-entry screen with real key presses, mouse clicks and focus changes
 * over a temporary database. The tests check its captions, its look-up lists, the Enter and Tab
 * order, the rules that run as each control loses focus, and how a line is stored or thrown away.
 * The fixture builds the data module and adds two registry persons. It then creates and activates
 * the 2008/03 declaration through ControladorDeclaraciones, and only after that builds the screen.
 * Each test opens a row with nuevaLinea or modificarLinea before mostrar, and reads stored values
 * back through f. Messages go to the scripted dialogs, and textos reads them and empties that
 * record.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/controlador_declaraciones.h"
#include "screens/detalle_dialog.h"
#include "support/datos_de_prueba.h"
#include "support/temp_base.h"
#include "widgets/dataset_model.h"
#include "widgets/db_check_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_lookup_combo.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Caption every message of this screen must carry; textos checks each shown message against it.
const QString kTitulo = QStringLiteral("Agentes de Percepción de IIBB");

// The detail entry over a declaration 2008/03, with two persons in the registry.
struct DetalleDialogo : ::testing::Test {
    // Temporary database directory; crear runs first in SetUp, before the data module opens its
    // tables there.
    TempBase tmp;
    // Records every message box instead of showing it: shown keeps caption and text, takeTexts
    // hands the texts over and empties the record.
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    std::unique_ptr<ControladorDeclaraciones> decl;
    std::unique_ptr<TFDetalle1> s;

    void SetUp() override
    {
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
        decl = std::make_unique<ControladorDeclaraciones>(*dm);
        persona(QStringLiteral("20123456786"), QStringLiteral("INSCRIPTO SA"));
        persona(QStringLiteral("20000000010"), QStringLiteral("ALFA SRL"));
        decl->nuevaDeclaracion();
        // The month argument counts from zero, so 2 stores March 2008, the month the date rules
        // below test against: 10/03/2008 and 01/12/2007 pass, while 01/04/2008 and 30/11/2007 are
        // refused.
        ASSERT_TRUE(decl->grabarDeclaracion(2008, 2));
        decl->alActivar();
        // Built only after the declaration exists and is active; its rate list then holds the four
        // codes in force in March 2008 that the first test expects.
        s = std::make_unique<TFDetalle1>(*dm);
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of construction: the screen and the controller were given
        // the data module by reference, so they go before it.
        s.reset();
        decl.reset();
        dm.reset();
    }
    void persona(const QString& cuit, const QString& nombre)
    { agregarPersona(*dm, cuit, nombre); }
    // Reads a field of the detail table's current row by name, so tests can preset values or check
    // what a rule wrote, bypassing the controls.
    engine::Field& f(const char* n) { return dm->TDetalle.fieldByName(QString::fromLatin1(n)); }

    // A new line, and the screen shown with the input focus.
    void abrirNueva()
    {
        // An ASSERT inside a helper only returns from the helper; the calling test goes on, so a
        // failure here is followed by further failed checks.
        ASSERT_TRUE(decl->nuevaLinea());
        mostrar();
    }
    void mostrar()
    {
        // The window must be active before key events and QApplication::focusWidget mean anything;
        // qWaitForWindowActive blocks until the window manager agrees.
        s->show();
        s->activateWindow();
        QApplication::setActiveWindow(s.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
        // Starts each opening with an empty list of shown messages, so the caption check in textos
        // covers only what follows.
        dlg.shown.clear();
    }
    static void entrar(QWidget* w)
    {
        // TabFocusReason makes the control receive the same kind of focus-in as a user's Tab;
        // processEvents delivers it before any keys are typed.
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    static void tipear(QWidget* w, const QString& texto)
    {
        entrar(w);
        QTest::keyClicks(w, texto);
    }
    static void elegir(widgets::DbLookupCombo* c, const QString& texto)
    {
        entrar(c);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        // The current index is not set here; emitting activated sends the same signal a user's
        // pick sends, and the tests read the choice back from the screen.
        Q_EMIT c->activated(i);
    }
    static void tab()
    {
        // Sent to whatever holds the focus, so that control's exit rule runs before the focus
        // moves on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // A whole line typed the clerk's way, each control left with Tab; the focus ends in the
    // rate code.
    void tipearLinea(const QString& fecha, const QString& comprobante, const QString& monto)
    {
        tipear(s->fecha(), fecha);
        tab();
        elegir(s->tipoComprobante(), comprobante);
        tab();
        // No entrar here: the Tab before it has already moved the focus to the voucher number, and
        // the same holds for the taxable amount below.
        QTest::keyClicks(s->numeroComprobante(), QStringLiteral("1234"));
        tab();
        elegir(s->razonSocial(), QStringLiteral("INSCRIPTO SA"));
        tab();
        elegir(s->tipoSujeto(), QStringLiteral("Contribuyente local"));
        tab();
        // The check box is toggled by a click, not by Tab; the next tipear moves the focus on
        // explicitly.
        QTest::mouseClick(s->inscripto(), Qt::LeftButton);
        tipear(s->montoOperacion(), monto);
        tab();
        QTest::keyClicks(s->montoSujeto(), monto);
        tab();
        // No Tab after the rate code, so its exit rule has not run yet; callers either Tab or
        // click a button to trigger it.
        elegir(s->codigo(), QStringLiteral("001"));
    }
    // The messages shown since the last call, with their caption checked.
    std::string textos()
    {
        // Each message is checked separately, so a wrong caption fails the test but the text is
        // still returned for the caller's comparison.
        for (const auto& m : dlg.shown)
            EXPECT_EQ(kTitulo, m.caption) << m.text.toStdString();
        // Several messages compare as one string joined by " | "; with none shown the result is
        // empty.
        return dlg.takeTexts().join(QStringLiteral(" | ")).toStdString();
    }
};

// findChildren searches all descendants, so labels and group boxes nested inside other containers
// are included; callers split the result on '|' to test whether a caption is present.
QString titulosDe(QWidget& w)
{
    QStringList out;
    for (QLabel* l : w.findChildren<QLabel*>())
        out << l->text();
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        out << g->title();
    return out.join(QLatin1Char('|'));
}

TEST_F(DetalleDialogo, CaptionsListsAndTheTabOrder)
{
    EXPECT_EQ(QStringLiteral("Detalles"), s->windowTitle());
    const QString titulos = titulosDe(*s);
    // Only presence is checked; neither the order of the captions nor any extra captions matter.
    for (const char* t : {"Detalles", "Tipo Operación", "Fecha de Percepción", "Tipo de Comprobante", "N° de Comprobante",
                          "Razon Social", "Tipo de Sujeto", "Monto de la Operación", "Monto Sujeto a Percepción", "Código",
                          "Cuit", "Monto Percibido", "Alicuota", "Detalle", "Alícuota"})
        EXPECT_TRUE(titulos.split(QLatin1Char('|')).contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(QStringLiteral("Inscripto"), s->inscripto()->text());
    // The values written to the field when the box is checked or unchecked.
    EXPECT_EQ(QStringLiteral("S"), s->inscripto()->checkedValue());
    EXPECT_EQ(QStringLiteral("N"), s->inscripto()->uncheckedValue());

    // The look-up lists: voucher and subject types in code order, the registry by name, the
    // rates of March 2008 in code order with their description and rate, ten rows at a time.
    const struct {
        widgets::DbLookupCombo* combo;
        QStringList primeros;
    } listas[] = {
        {s->tipoComprobante(), {QStringLiteral("Factura"), QStringLiteral("Nota de Débito"), QStringLiteral("Nota de Crédito")}},
        {s->razonSocial(), {QStringLiteral("ALFA SRL"), QStringLiteral("INSCRIPTO SA")}},
        {s->tipoSujeto(), {QStringLiteral("Contribuyente local"), QStringLiteral("Contribuyente de Convenio Multilateral")}},
        {s->codigo(), {QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")}},
    };
    // Only the first items are compared, as many as primeros lists; a list shorter than expected
    // fails because vistos comes out shorter.
    for (const auto& l : listas) {
        QStringList vistos;
        for (int i = 0; i < l.combo->count() && vistos.size() < l.primeros.size(); ++i)
            vistos << l.combo->itemText(i);
        EXPECT_EQ(l.primeros, vistos);
    }
    // The four codes left are 001, 003, 004 and 005, as the list check above shows.
    EXPECT_EQ(4, s->codigo()->count()) << "002 ended in 2007, 006 starts in April 2008";
    EXPECT_EQ(10, s->codigo()->maxVisibleItems());
    EXPECT_EQ(3, s->codigo()->listModel()->columnCount());

    // Enter walks the Tab order; the applied rate is not in it.
    abrirNueva();
    EXPECT_EQ(s->fecha(), QApplication::focusWidget()) << "the screen opens on the date";
    const std::vector<QWidget*> orden = {
        s->fecha(),         s->tipoComprobante(), s->numeroComprobante(), s->razonSocial(), s->tipoSujeto(),
        s->inscripto(),     s->montoOperacion(),  s->montoSujeto(),       s->codigo(),      s->botonAceptar(),
        s->botonCancelar(), s->botonSalir(),      s->cuit(),              s->montoPercibido(), s->descripcionAlicuota(),
        s->alicuotaDelCodigo(), s->fecha()};
    // Starts from the focused date and presses Return sixteen times, recording the focus after
    // each press; the expected list ends on the date again, so the order wraps around.
    std::vector<QWidget*> visto{QApplication::focusWidget()};
    for (size_t i = 1; i < orden.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        visto.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(orden, visto);
    EXPECT_TRUE(s->isVisible()) << "Enter on the buttons moves on instead of pressing them";
    // The applied rate can never take the focus, which is why it is missing from the order above.
    EXPECT_EQ(Qt::NoFocus, s->alicuota()->focusPolicy());
    EXPECT_TRUE(s->alicuota()->isReadOnly());
    EXPECT_TRUE(s->alicuotaDelCodigo()->isReadOnly());
    EXPECT_TRUE(s->descripcionAlicuota()->isReadOnly());
    // Walking the whole order leaves every control empty, so no exit rule may complain.
    EXPECT_TRUE(textos().empty()) << "walking over empty controls says nothing";
}

TEST_F(DetalleDialogo, ALineTypedWithTheKeyboardIsStoredByAceptar)
{
    abrirNueva();
    // Worked example: code 001 at rate 2.5 on a taxable amount of 1000 gives 1000 × 2.5 / 100 =
    // 25.00 perceived.
    tipearLinea(QStringLiteral("10032008"), QStringLiteral("Factura"), QStringLiteral("1000"));
    EXPECT_EQ(QStringLiteral("20123456786"), s->cuit()->text()) << "the name chosen sets the CUIT";
    EXPECT_EQ(QStringLiteral("2.5"), s->alicuotaDelCodigo()->text());
    EXPECT_EQ(QStringLiteral("Percepción general a contribuyentes locales"), s->descripcionAlicuota()->toPlainText());
    tab(); // leaving the rate code computes the perceived amount
    EXPECT_EQ(s->botonAceptar(), QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("25.00"), s->montoPercibido()->text());
    // The amount is shown with a space as the thousands separator and two decimals.
    EXPECT_EQ(QStringLiteral("1 000.00"), s->montoSujeto()->text());

    // The spy must exist before the button is pressed to catch the finished signal.
    QSignalSpy cerrada(s.get(), &QDialog::finished);
    // Space on the focused button clicks it, unlike Return, which only moves the focus.
    QTest::keyClick(s->botonAceptar(), Qt::Key_Space);
    EXPECT_TRUE(textos().empty());
    EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(1, cerrada.count());
    // Even a stored line closes the screen with Rejected, so callers cannot tell from the result
    // code whether anything was stored.
    EXPECT_EQ(QDialog::Rejected, cerrada.front().front().toInt()) << "the screen ends with the cancel result";
    EXPECT_FALSE(dm->TDetalle.isEditing());
    EXPECT_EQ(1, dm->TDetalle.recordCount());
    // The declaration's total perceived already includes the 25.00 of the new line.
    EXPECT_DOUBLE_EQ(25.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).asFloat());
    // The screen's own focus widget persists after hiding, so the next opening starts on the date.
    EXPECT_EQ(s->fecha(), s->focusWidget()) << "the focus went back to the date";

    // Reopened on the stored line: the focus starts on the date again.
    ASSERT_TRUE(decl->modificarLinea());
    mostrar();
    EXPECT_EQ(s->fecha(), QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("10/03/2008"), s->fecha()->text());
    EXPECT_EQ(QStringLiteral("INSCRIPTO SA"), s->razonSocial()->currentText());
    EXPECT_TRUE(s->inscripto()->isChecked());
    s->botonCancelar()->click();
}

TEST_F(DetalleDialogo, ACuitTypedShowsItsNameAtOnce)
{
    abrirNueva();
    // Ten digits match no registry entry, so no name is selected.
    tipear(s->cuit(), QStringLiteral("2000000001"));
    EXPECT_EQ(-1, s->razonSocial()->currentIndex()) << "ten digits are no one";
    // The eleventh digit triggers the look-up while typing, without leaving the field.
    QTest::keyClicks(s->cuit(), QStringLiteral("0"));
    EXPECT_EQ(QStringLiteral("ALFA SRL"), s->razonSocial()->currentText()) << "before the CUIT is left";
    EXPECT_EQ(s->cuit(), QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("20000000010"), s->cuit()->text());
    // Going back to ten digits clears the name again.
    QTest::keyClick(s->cuit(), Qt::Key_Backspace);
    EXPECT_EQ(-1, s->razonSocial()->currentIndex());
    s->botonCancelar()->click();
}

// Each exit rule runs as the focus leaves its control, by Tab.
TEST_F(DetalleDialogo, LeavingAControlRunsItsRule)
{
    const struct Caso {
        const char* nombre;
        // Runs with a new line open and must leave the focus in the control under test; the Tab in
        // the loop then triggers that control's rule.
        std::function<void(DetalleDialogo&)> preparar; // leaves the focus in the control
        // Expected messages joined by " | ", empty when the rule says nothing.
        std::string mensajes;
        std::function<void(DetalleDialogo&)> comprobar;
    } casos[] = {
        {"date outside the declared month",
         [](DetalleDialogo& t) { tipear(t.s->fecha(), QStringLiteral("01042008")); },
         "La fecha no corresponde al anticipo que declara",
         [](DetalleDialogo& t) {
             // A refused date is cleared from the field, and the focus is sent back to the date.
             EXPECT_TRUE(t.f("Fecha_Retencion").isNull());
             EXPECT_EQ(t.s->fecha(), QApplication::focusWidget()) << "the focus went back to the date";
         }},
        {"date three months back",
         [](DetalleDialogo& t) { tipear(t.s->fecha(), QStringLiteral("01122007")); },
         "",
         [](DetalleDialogo& t) {
             // December 2007 is three months before the declared March 2008 and is accepted.
             EXPECT_EQ(QDate(2007, 12, 1), t.f("Fecha_Retencion").asDate());
             EXPECT_EQ(t.s->tipoComprobante(), QApplication::focusWidget());
         }},
        {"credit note makes the amounts negative",
         [](DetalleDialogo& t) {
             t.f("Monto_brt_pgdo").setValue(1000.0);
             t.f("Monto_Percibido").setValue(25.0);
             // The amounts are preset through the fields; choosing the credit note and leaving it
             // flips their signs: 1000 becomes −1000 and 25 becomes −25.
             elegir(t.s->tipoComprobante(), QStringLiteral("Nota de Crédito"));
         },
         "",
         [](DetalleDialogo& t) {
             EXPECT_DOUBLE_EQ(-1000.0, t.f("Monto_brt_pgdo").asFloat());
             EXPECT_DOUBLE_EQ(-25.0, t.f("Monto_Percibido").asFloat());
         }},
        {"subject type without a rate",
         [](DetalleDialogo& t) { elegir(t.s->tipoSujeto(), QStringLiteral("Exento")); },
         "",
         [](DetalleDialogo& t) { EXPECT_EQ(QStringLiteral("0"), t.s->alicuota()->text()); }},
        {"taxable amount of a credit note",
         [](DetalleDialogo& t) {
             // Code 003 is the credit note in these cases; the amount typed on leaving becomes
             // negative, 500 turning into −500.
             t.f("TipoComprobante").setValue(QStringLiteral("003"));
             tipear(t.s->montoSujeto(), QStringLiteral("500"));
         },
         "",
         [](DetalleDialogo& t) { EXPECT_DOUBLE_EQ(-500.0, t.f("Monto_brt_pgdo").asFloat()); }},
        {"rate code below the minimum",
         [](DetalleDialogo& t) {
             // 999.99 falls short of the minimum for code 001, while 1000 in the other tests
             // passes it; the rate and the amount perceived drop to zero.
             t.f("Monto_brt_pgdo").setValue(999.99);
             elegir(t.s->codigo(), QStringLiteral("001"));
         },
         "No Supera el Mínimo Alícuota 0",
         [](DetalleDialogo& t) {
             EXPECT_EQ(QStringLiteral("0"), t.s->alicuota()->text());
             EXPECT_EQ(QStringLiteral("0.00"), t.s->montoPercibido()->text());
         }},
        {"perceived amount of a credit note",
         [](DetalleDialogo& t) {
             t.f("TipoComprobante").setValue(QStringLiteral("003"));
             tipear(t.s->montoPercibido(), QStringLiteral("30"));
         },
         "",
         [](DetalleDialogo& t) { EXPECT_DOUBLE_EQ(-30.0, t.f("Monto_Percibido").asFloat()); }},
    };
    // Each case opens a new line and cancels it at the end, so no case sees another's values; the
    // ASSERT stops the loop if the screen stayed open.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrirNueva();
        c.preparar(*this);
        EXPECT_TRUE(textos().empty()) << "nothing runs before the control is left";
        tab();
        EXPECT_EQ(c.mensajes, textos());
        c.comprobar(*this);
        s->botonCancelar()->click();
        ASSERT_FALSE(s->isVisible());
    }
}

TEST_F(DetalleDialogo, AClickOnAButtonRunsTheRuleFirst)
{
    // A refused date keeps the focus, and the click does not press "Aceptar".
    abrirNueva();
    // 30/11/2007 is four months before the declared month and is refused, unlike 01/12/2007 above.
    tipear(s->fecha(), QStringLiteral("30112007"));
    QSignalSpy pulsado(s->botonAceptar(), &QPushButton::clicked);
    // The click first takes the focus from the date, which runs its rule; the refusal puts the
    // focus back and the button never sees the click.
    QTest::mouseClick(s->botonAceptar(), Qt::LeftButton);
    EXPECT_EQ("La fecha no corresponde al anticipo que declara", textos())
        << "no \"Completar todos los Datos\": the acceptance did not run";
    EXPECT_EQ(0, pulsado.count());
    EXPECT_EQ(s->fecha(), QApplication::focusWidget());
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(dm->TDetalle.isEditing());
    // The date is now empty: the next click acts.
    QTest::mouseClick(s->botonAceptar(), Qt::LeftButton);
    EXPECT_EQ(1, pulsado.count());
    EXPECT_EQ("Completar todos los Datos", textos());
    EXPECT_TRUE(s->isVisible());
    s->botonCancelar()->click();

    // Leaving the rate code by a click on "Aceptar": the minimum first, then the line stored
    // with no rate and nothing perceived.
    abrirNueva();
    tipearLinea(QStringLiteral("15032008"), QStringLiteral("Factura"), QStringLiteral("999.99"));
    ASSERT_EQ(s->codigo(), QApplication::focusWidget());
    // Discards the messages produced while the line was typed.
    textos();
    // Leaving the rate code by this click runs the minimum rule first, and then Aceptar stores the
    // line with a rate of 0.
    QTest::mouseClick(s->botonAceptar(), Qt::LeftButton);
    EXPECT_EQ("No Supera el Mínimo Alícuota 0", textos());
    EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(1, dm->TDetalle.recordCount());
    EXPECT_DOUBLE_EQ(0.0, f("Alicuota").asFloat());
    EXPECT_DOUBLE_EQ(0.0, f("Monto_Percibido").asFloat());
}

TEST_F(DetalleDialogo, AceptarStopsOnMissingDataAndOnACorrection)
{
    abrirNueva();
    tipearLinea(QStringLiteral("10032008"), QStringLiteral("Factura"), QStringLiteral("1000"));
    // Leaving the rate code computes 25.00 perceived on 1000, which the typed 30 then overwrites.
    tab();
    // The amount typed over the computed one is corrected, and the screen stays.
    tipear(s->montoPercibido(), QStringLiteral("30"));
    tab();
    textos();
    // Aceptar recomputes the amount perceived, reports the correction and keeps the screen open
    // instead of storing the line.
    s->botonAceptar()->click();
    EXPECT_EQ("Se corrige el Monto Percibido", textos());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(QStringLiteral("25.00"), s->montoPercibido()->text()) << "the corrected amount shows";
    // A CUIT that is not in the registry leaves the name empty.
    tipear(s->cuit(), QStringLiteral("20000000036"));
    tab();
    EXPECT_EQ(-1, s->razonSocial()->currentIndex());
    s->botonAceptar()->click();
    EXPECT_EQ("Completar todos los Datos", textos());
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(dm->TDetalle.isEditing());
    // Nothing was stored; the row is still being edited until Salir discards it.
    EXPECT_EQ(0, dm->TDetalle.recordCount());
    s->botonSalir()->click();
}

// "Cancelar", "Salir", Escape and the title-bar close box all discard the change.
TEST_F(DetalleDialogo, EveryWayOutDiscardsThePendingChange)
{
    abrirNueva();
    tipearLinea(QStringLiteral("10032008"), QStringLiteral("Factura"), QStringLiteral("1000"));
    tab();
    s->botonAceptar()->click();
    // One stored line of 1000 that every exit below edits and must leave unchanged.
    ASSERT_EQ(1, dm->TDetalle.recordCount());
    textos();

    const struct {
        const char* nombre;
        std::function<void(TFDetalle1&)> salir;
    } salidas[] = {
        {"Cancelar", [](TFDetalle1& d) { QTest::mouseClick(d.botonCancelar(), Qt::LeftButton); }},
        {"Salir", [](TFDetalle1& d) { QTest::mouseClick(d.botonSalir(), Qt::LeftButton); }},
        {"Escape", [](TFDetalle1& d) { QTest::keyClick(d.botonAceptar(), Qt::Key_Escape); }},
        {"title-bar close box", [](TFDetalle1& d) { d.close(); }},
    };
    for (const auto& salida : salidas) {
        SCOPED_TRACE(salida.nombre);
        // Each exit reopens the same stored line, so each one starts again from 1000.
        ASSERT_TRUE(decl->modificarLinea());
        mostrar();
        tipear(s->montoSujeto(), QStringLiteral("5000"));
        tab();
        // The 5000 reaches the field on Tab, before any way out is taken.
        EXPECT_DOUBLE_EQ(5000.0, f("Monto_brt_pgdo").asFloat());
        QSignalSpy cerrada(s.get(), &QDialog::finished);
        salida.salir(*s);
        EXPECT_FALSE(s->isVisible());
        ASSERT_EQ(1, cerrada.count());
        EXPECT_EQ(QDialog::Rejected, cerrada.front().front().toInt());
        EXPECT_FALSE(dm->TDetalle.isEditing());
        // After the exit the field is back at 1000, and so is the declaration's total.
        EXPECT_DOUBLE_EQ(1000.0, f("Monto_brt_pgdo").asFloat());
        EXPECT_DOUBLE_EQ(1000.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalCobrado")).asFloat());
        EXPECT_TRUE(textos().empty());
    }
}

} // namespace
