/*
 * Drives the agent screen (TFAgente) and the registry list (TFRetenido, which is handed a
 * TFARetenido edit dialog) through real focus, key and click events over a freshly created
 * temporary base. SetUp builds the data module and opens its tables, each test shows a screen,
 * then tipear focuses the control bound to a field, types and presses Tab so the screen's exit
 * handling runs. Results are checked both on the widgets and in the TAgente and Tretenido2 tables,
 * while ScriptedDialogs collects the messages and beeps. Modal dialogs are driven from zero-delay
 * timers queued before the click that opens them.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/agente_dialog.h"
#include "screens/padron_dialog.h"
#include "support/temp_base.h"
#include "widgets/db_combo_box.h"
#include "widgets/db_edit.h"
#include "widgets/db_grid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Pantallas : ::testing::Test {
    TempBase tmp;
    // Collects the messages and beeps the screens raise, read back through shown, last() and
    // beeps, and supplies the answer set with answer().
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    void SetUp() override
    {
        // The base must exist on disk before TData1 is built over its root.
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
    }
    // Releases the data module while the temporary base it was opened over still exists.
    void TearDown() override { dm.reset(); }

    template <typename W>
    static W* control(QWidget& root, const QString& campo)
    {
        // Returns the first child of type W whose bound field matches; callers must handle nullptr
        // when no control is bound to that field.
        for (W* w : root.findChildren<W*>())
            if (w->fieldName() == campo)
                return w;
        return nullptr;
    }
    static void mostrar(QWidget& w)
    {
        // The window must be active for setFocus and the simulated keys to reach its controls;
        // processEvents lets the show and activation events finish before the test goes on.
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    // Types into the control bound to `campo` and leaves it with Tab.
    template <typename W = widgets::DbEdit>
    static void tipear(QWidget& root, const QString& campo, const QString& texto)
    {
        W* w = control<W>(root, campo);
        // A failed ASSERT here returns only from this helper, so the calling test keeps running
        // after the failure is recorded.
        ASSERT_NE(nullptr, w) << campo.toStdString();
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Keys go to whatever holds the focus rather than to w, because a combo box can pass the
        // focus to an inner editor.
        QTest::keyClicks(QApplication::focusWidget(), texto);
        // The Tab is what runs the control's exit handling, e.g. upper-casing "agente del sur"
        // before the test reads the table.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
};

TEST_F(Pantallas, AgentScreenTabOrderEnterAndUpperCase)
{
    TFAgente s(*dm);
    mostrar(s);
    // The eleven bound fields in the order the user is meant to visit them. ProvinciaFiscal sits
    // between CPFiscal and DomicilioComercial.
    const QStringList orden{QStringLiteral("Razon_Social"), QStringLiteral("CUIT"), QStringLiteral("InscripcionIIBB"),
                            QStringLiteral("DomicilioFiscal"), QStringLiteral("LocalidadFiscal"), QStringLiteral("CPFiscal"),
                            QStringLiteral("ProvinciaFiscal"), QStringLiteral("DomicilioComercial"),
                            QStringLiteral("LocalidadComercial"), QStringLiteral("CPComercial"),
                            QStringLiteral("ProvinciaComercial")};
    // Names the focused widget: by bound field for edits and combo boxes, by its parent combo box
    // when the focus sits in a combo's inner editor, by text for buttons, and as an empty string
    // for anything else, so a stray stop shows up as a mismatch.
    auto campoDe = [](QWidget* w) -> QString {
        if (auto* e = qobject_cast<widgets::DbEdit*>(w))
            return e->fieldName();
        if (auto* c = qobject_cast<widgets::DbComboBox*>(w))
            return c->fieldName();
        if (auto* c = qobject_cast<widgets::DbComboBox*>(w ? w->parentWidget() : nullptr))
            return c->fieldName();
        if (auto* b = qobject_cast<QPushButton*>(w))
            return b->text();
        return {};
    };
    control<widgets::DbEdit>(s, orden.first())->setFocus();
    QApplication::processEvents();
    QStringList visto;
    // Eleven fields plus the two buttons gives thirteen stops, so the loop also proves Enter
    // reaches &Grabar and then &Salir.
    for (int i = 0; i < orden.size() + 2; ++i) {
        visto << campoDe(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // Enter moves on, as Tab
        QApplication::processEvents();
    }
    const QStringList esperado = orden + QStringList{QStringLiteral("&Grabar"), QStringLiteral("&Salir")};
    EXPECT_EQ(esperado, visto);
    // Enter reached &Salir without closing the screen, so Enter on a button only moves the focus.
    EXPECT_TRUE(s.isVisible()) << "Enter on the buttons moves on instead of acting";

    tipear(s, QStringLiteral("Razon_Social"), QStringLiteral("agente del sur"));
    // The typed text is stored upper-cased once Tab leaves the control.
    EXPECT_EQ(QStringLiteral("AGENTE DEL SUR"), dm->TAgente.fieldByName(QStringLiteral("Razon_Social")).asString());
    tipear(s, QStringLiteral("CUIT"), QStringLiteral("20-123"));
    EXPECT_GE(dlg.beeps, 1) << "the dash is not accepted";
    // Cleared so the check below only sees what &Grabar itself shows.
    dlg.shown.clear();
    s.botonGrabar()->click();
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(QStringLiteral("Faltan datos obligatorios"), dlg.last().text);
    // A refused save leaves the screen open for correction.
    EXPECT_TRUE(s.isVisible());
    s.botonSalir()->click();
    EXPECT_FALSE(s.isVisible());
    // Neither the refused save nor &Salir left a record in TAgente.
    EXPECT_EQ(0, dm->TAgente.recordCount()) << "nothing was stored";
}

TEST_F(Pantallas, AgentStoredShowsTheStatusTwoSecondsAndCloses)
{
    TFAgente s(*dm);
    mostrar(s);
    tipear(s, QStringLiteral("Razon_Social"), QStringLiteral("agente sa"));
    tipear(s, QStringLiteral("CUIT"), QStringLiteral("20123456786"));
    tipear(s, QStringLiteral("InscripcionIIBB"), QStringLiteral("9012345"));
    tipear(s, QStringLiteral("DomicilioFiscal"), QStringLiteral("mitre 10"));
    tipear<widgets::DbComboBox>(s, QStringLiteral("LocalidadFiscal"), QStringLiteral("capital federal"));
    tipear(s, QStringLiteral("CPFiscal"), QStringLiteral("1000"));
    tipear(s, QStringLiteral("DomicilioComercial"), QStringLiteral("mitre 10"));
    tipear<widgets::DbComboBox>(s, QStringLiteral("LocalidadComercial"), QStringLiteral("rosario"));
    tipear(s, QStringLiteral("CPComercial"), QStringLiteral("2000"));
    tipear<widgets::DbComboBox>(s, QStringLiteral("ProvinciaComercial"), QStringLiteral("santa fe"));
    QString visto;
    // The click below blocks for about two seconds while still processing events; this timer fires
    // halfway through and captures what the status bar shows during that wait.
    QTimer::singleShot(500, [&] { visto = s.barraDeEstado()->text(); });
    QElapsedTimer reloj;
    reloj.start();
    s.botonGrabar()->click();
    // The click returns only after the status has been up for about two seconds; 1900 ms leaves
    // room for timer granularity.
    EXPECT_GE(reloj.elapsed(), 1900);
    EXPECT_EQ(QStringLiteral("Cambios Guardados"), visto);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(1, dm->TAgente.recordCount());
    // Text typed into a combo box is stored upper-cased too.
    EXPECT_EQ(QStringLiteral("CAPITAL FEDERAL"), dm->TAgente.fieldByName(QStringLiteral("LocalidadFiscal")).asString());
    EXPECT_EQ(QStringLiteral("MITRE 10"), dm->TAgente.fieldByName(QStringLiteral("DomicilioFiscal")).asString());
}

TEST_F(Pantallas, RegistryListAndPersonDialog)
{
    TFARetenido edicion(*dm);
    // The list is handed the edit dialog it opens for &Nuevo.
    TFRetenido lista(*dm, edicion);
    mostrar(lista);
    QStringList titulos;
    for (int c = 0; c < lista.grilla()->model()->columnCount(); ++c)
        titulos << lista.grilla()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ((QStringList{QStringLiteral("Razon Social"), QStringLiteral("CUIT"), QStringLiteral("IIBB"),
                           QStringLiteral("Domicilio"), QStringLiteral("Localidad"), QStringLiteral("C.P."),
                           QStringLiteral("Provincia")}),
              titulos);

    // "&Nuevo" opens the person dialog; it is filled and accepted while it runs modally.
    bool abierto = false;
    // Queued before the click: the timer only runs inside the event loop of the modal dialog the
    // click opens, so it sees the dialog visible, fills it and accepts it, and only then does the
    // click return.
    QTimer::singleShot(0, [&] {
        abierto = edicion.isVisible();
        tipear(edicion, QStringLiteral("Razon_Social_R"), QStringLiteral("comercial norte"));
        tipear(edicion, QStringLiteral("CUIT"), QStringLiteral("20123456786"));
        tipear(edicion, QStringLiteral("Domicilio_R"), QStringLiteral("belgrano 5"));
        tipear<widgets::DbComboBox>(edicion, QStringLiteral("Localidad"), QStringLiteral("rosario"));
        tipear(edicion, QStringLiteral("CodigoPostal"), QStringLiteral("2000"));
        tipear<widgets::DbComboBox>(edicion, QStringLiteral("Provincia"), QStringLiteral("santa fe"));
        edicion.botonAceptar()->click();
    });
    lista.boton(QStringLiteral("&Nuevo"))->click();
    EXPECT_TRUE(abierto);
    ASSERT_EQ(1, dm->Tretenido2.recordCount());
    EXPECT_EQ(QStringLiteral("COMERCIAL NORTE"), dm->Tretenido2.fieldByName(QStringLiteral("Razon_Social_R")).asString());
    // After the save the grid already shows the new row, in the first column (Razon Social).
    EXPECT_EQ(QStringLiteral("COMERCIAL NORTE"), lista.grilla()->model()->index(0, 0).data().toString());

    // A second person with the same CUIT: the message, and the dialog stays until cancelled.
    bool siguioAbierto = false;
    // Same technique for a second person with the CUIT already stored.
    QTimer::singleShot(0, [&] {
        tipear(edicion, QStringLiteral("Razon_Social_R"), QStringLiteral("otro"));
        tipear(edicion, QStringLiteral("CUIT"), QStringLiteral("20123456786"));
        tipear(edicion, QStringLiteral("Domicilio_R"), QStringLiteral("x 1"));
        tipear<widgets::DbComboBox>(edicion, QStringLiteral("Localidad"), QStringLiteral("rosario"));
        tipear(edicion, QStringLiteral("CodigoPostal"), QStringLiteral("2000"));
        tipear<widgets::DbComboBox>(edicion, QStringLiteral("Provincia"), QStringLiteral("santa fe"));
        dlg.shown.clear();
        edicion.botonAceptar()->click();
        // Read right after Aceptar: still visible means the duplicate was refused without closing.
        siguioAbierto = edicion.isVisible();
        edicion.close(); // the title-bar box discards like Cancelar
    });
    lista.boton(QStringLiteral("&Nuevo"))->click();
    EXPECT_TRUE(siguioAbierto);
    ASSERT_FALSE(dlg.shown.empty());
    // front() is the first message raised by the refused Aceptar; later ones, if any, are not
    // checked.
    EXPECT_EQ(QStringLiteral("Ya existe un Contribuyente con ese C.U.I.T."), dlg.shown.front().text);
    EXPECT_EQ(1, dm->Tretenido2.recordCount());
    // Closing the dialog left no pending insert on Tretenido2.
    EXPECT_FALSE(dm->Tretenido2.isEditing());

    // "&Borrar" asks first.
    dlg.shown.clear();
    // The first &Borrar is answered Cancel and keeps the record; the second is not answered Cancel
    // and removes it.
    dlg.answer(dialogs::Answer::Cancel);
    lista.boton(QStringLiteral("&Borrar"))->click();
    EXPECT_EQ(QStringLiteral("Se eliminará el registro selecionado"), dlg.last().text);
    EXPECT_EQ(1, dm->Tretenido2.recordCount());
    lista.boton(QStringLiteral("&Borrar"))->click();
    EXPECT_EQ(0, dm->Tretenido2.recordCount());
}

} // namespace
