/*
 * Tests the monthly declaration screen (TFAnticipo) over a base holding one registered person and
 * two declarations, 2007/12 with one line and 2008/03 with two. The declaration list, the detail
 * entry, the registry and the document generation are handed to the screen as plain QDialogs and
 * counting callbacks, so the tests observe what the screen opens without those screens. Each test
 * calls mostrar to show and activate the screen, because activation is when it recomputes totals
 * and restricts the rates to the current declaration. Modal dialogs are driven from zero-delay
 * timers queued before the clicking button, and textos() drains the messages raised so far.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/controlador_declaraciones.h"
#include "screens/declaracion_dialog.h"
#include "support/temp_base.h"
#include "widgets/db_edit.h"
#include "widgets/db_grid.h"
#include "widgets/record_scroller.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The declaration screen over 2007/12 (one line) and 2008/03 (two lines), with stand-ins for
// the screens it opens.
struct DeclaracionDialogo : ::testing::Test {
    TempBase tmp;
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    QDialog lista, detalle;
    // Counts how often the screen asked to open the registry and the documents.
    int padronAbierto = 0, documentacionAbierta = 0;
    std::unique_ptr<TFAnticipo> s;

    void SetUp() override
    {
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
        // The one registered person every line below refers to.
        auto& r = dm->Tretenido2;
        r.insert();
        r.fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20123456786"));
        r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("INSCRIPTO SA"));
        r.fieldByName(QStringLiteral("Domicilio_R")).setValue(QStringLiteral("MITRE 1"));
        r.fieldByName(QStringLiteral("Localidad")).setValue(QStringLiteral("ROSARIO"));
        r.fieldByName(QStringLiteral("CodigoPostal")).setValue(2000);
        r.fieldByName(QStringLiteral("Provincia")).setValue(QStringLiteral("SANTA FE"));
        r.post();
        // Each declaration becomes the current one, so the lines added after it belong to it:
        // 2007/12 gets the 2000/50 line, 2008/03 the 1000/25 and 4000/100 lines.
        declaracion(2007, 12);
        linea(QDate(2007, 12, 5), 2000, 50);
        declaracion(2008, 3);
        linea(QDate(2008, 3, 10), 1000, 25);
        linea(QDate(2008, 3, 2), 4000, 100);
        s = std::make_unique<TFAnticipo>(*dm);
        s->setListaDeclaraciones(&lista);
        s->setDetalle(&detalle);
        s->setAbrirPadron([this] { ++padronAbierto; });
        s->setAbrirDocumentacion([this] { ++documentacionAbierta; });
    }
    void TearDown() override
    {
        // The screen goes before the data module it refers to.
        s.reset();
        dm.reset();
    }
    void declaracion(int anio, int mes)
    {
        ControladorDeclaraciones decl(*dm);
        decl.nuevaDeclaracion();
        // The month is passed zero-based (12 becomes 11) and stored one-based, with 0 as the third
        // key part.
        ASSERT_TRUE(decl.grabarDeclaracion(anio, mes - 1));
        ASSERT_TRUE(dm->TAnticipo.findKey({anio, mes, 0}));
    }
    void linea(const QDate& fecha, double base, double percibido)
    {
        auto& d = dm->TDetalle;
        d.insert();
        f("CUIT").setValue(QStringLiteral("20123456786"));
        f("Fecha_Retencion").setValue(fecha);
        f("TipoComprobante").setValue(QStringLiteral("001"));
        f("N_comprobante").setValue(1000 + d.recordCount());
        f("Tipo_sujeto").setValue(QStringLiteral("001"));
        f("Inscripto").setValue(QStringLiteral("S"));
        f("Monto_Operacion").setValue(base);
        f("Monto_brt_pgdo").setValue(base);
        f("Cod_Alic").setValue(QStringLiteral("001"));
        f("Alicuota").setValue(2.5);
        f("Monto_Percibido").setValue(percibido);
        d.post();
    }
    // Shortcuts to a field of the current detail line or of the current declaration.
    engine::Field& f(const char* n) { return dm->TDetalle.fieldByName(QString::fromLatin1(n)); }
    engine::Field& total(const char* n) { return dm->TAnticipo.fieldByName(QString::fromLatin1(n)); }
    void mostrar()
    {
        s->show();
        s->activateWindow();
        QApplication::setActiveWindow(s.get());
        // Waits for real activation, since the screen's activation handling must run before the
        // checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
        QApplication::processEvents(); // the activation's work runs just after it
    }
    QPushButton* boton(const char* texto) const
    {
        QPushButton* b = s->boton(QString::fromUtf8(texto));
        // A missing button is reported as a failure but still returns nullptr to the caller.
        EXPECT_NE(nullptr, b) << texto;
        return b;
    }
    QStringList codigosDeAlicuota()
    {
        QStringList out;
        // Reads the rate codes currently offered, i.e. as TAlicuotas is filtered right now.
        for (int i = 0; i < dm->TAlicuotas.recordCount(); ++i)
            dm->TAlicuotas.withRecordAt(i, [&] { out << dm->TAlicuotas.fieldByName(QStringLiteral("CODIGO")).asString(); });
        return out;
    }
    // Joins and clears every message raised so far; an empty string means none were shown.
    std::string textos() { return dlg.takeTexts().join(QStringLiteral(" | ")).toStdString(); }
};

TEST_F(DeclaracionDialogo, CaptionsColumnsAndTotals)
{
    mostrar();
    EXPECT_EQ(QStringLiteral("Declaración Mensual"), s->windowTitle());
    EXPECT_TRUE(s->windowState() & Qt::WindowMaximized);
    QStringList textos;
    for (QLabel* l : s->findChildren<QLabel*>())
        textos << l->text();
    for (QGroupBox* g : s->findChildren<QGroupBox*>())
        textos << g->title();
    for (const char* t : {"Declaración", "&Detalle de la Declaración", "Año", "Mes", "Total  Sujeto", "a Percepción",
                          "Total Percibido:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    for (const char* b : {"Nueva &Declaración", "&Nuevo", "&Modificar", "&Borrar", "&Percibidos", "&Generar Formularios",
                          "&Salir"})
        boton(b);
    // The tooltip text is compared exactly as the screen sets it.
    EXPECT_EQ(QStringLiteral("Con la Barra de dezplazamiento selecccione el  Año y Mes a Declarar"),
              s->desplazador()->scrollBar()->toolTip());
    EXPECT_TRUE(s->desplazador()->scrollBar()->isVisible());

    QAbstractItemModel* m = s->grilla()->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ((QStringList{QStringLiteral("Tipo Comp"), QStringLiteral("N° Compr"), QStringLiteral("Fecha Perc"),
                           QStringLiteral("CUIT"), QStringLiteral("Razón Social"), QStringLiteral("Tipo Sujeto"),
                           QStringLiteral("Inscrip"), QStringLiteral("Monto Suj"), QStringLiteral("Alic"),
                           QStringLiteral("Monto Perc")}),
              titulos);
    // March's lines in perception-date order, as the user reads them.
    ASSERT_EQ(2, m->rowCount());
    QStringList primera;
    for (int c = 0; c < m->columnCount(); ++c)
        primera << m->index(0, c).data().toString();
    // Codes are shown by their meaning (voucher 001 as "Factura", subject 001 as "Contribuyente
    // local") and amounts with a space for thousands and two decimals.
    EXPECT_EQ((QStringList{QStringLiteral("Factura"), QStringLiteral("1001"), QStringLiteral("02/03/2008"),
                           QStringLiteral("20123456786"), QStringLiteral("INSCRIPTO SA"), QStringLiteral("Contribuyente local"),
                           QStringLiteral("S"), QStringLiteral("4 000.00"), QStringLiteral("2.5"), QStringLiteral("100.00")}),
              primera);
    // March's totals: 1000 + 4000 = 5000 collected and 25 + 100 = 125 perceived.
    EXPECT_EQ(QStringLiteral("5 000.00"), s->totalCobrado()->text());
    EXPECT_EQ(QStringLiteral("125.00"), s->totalPercibido()->text());
    EXPECT_TRUE(s->totalCobrado()->isReadOnly());
    EXPECT_EQ(1, s->grilla()->selectionModel()->selectedRows().size()) << "the current line shows selected";

    // Enter in the grid moves to the next cell; the screen stays.
    s->grilla()->setFocus();
    s->grilla()->setCurrentIndex(m->index(0, 0));
    QTest::keyClick(s->grilla(), Qt::Key_Return);
    // Enter moves from column 0 to column 1 and keeps the focus in the grid.
    EXPECT_EQ(1, s->grilla()->currentIndex().column());
    EXPECT_EQ(s->grilla(), QApplication::focusWidget());
    EXPECT_TRUE(s->isVisible());
}

TEST_F(DeclaracionDialogo, ActivationAndTheScrollBarFollowTheDeclaration)
{
    // Totals stored wrong are recomputed when the screen becomes active.
    dm->TAnticipo.edit();
    // A wrong stored total (1.0 instead of 5000) proves that activation recomputes it rather than
    // reading it back.
    total("TotalCobrado").setValue(1.0);
    dm->TAnticipo.post();
    // With the rates filter off, finding 002 absent after mostrar proves the activation reapplied
    // the filter for March 2008.
    dm->TAlicuotas.setFiltered(false);
    mostrar();
    EXPECT_DOUBLE_EQ(5000.0, total("TotalCobrado").asFloat());
    EXPECT_EQ(QStringLiteral("5 000.00"), s->totalCobrado()->text());
    EXPECT_FALSE(codigosDeAlicuota().contains(QStringLiteral("002"))) << "the rates of March 2008";

    // The scroll bar moves to December 2007: lines, totals and rates follow.
    QScrollBar* barra = s->desplazador()->scrollBar();
    barra->setFocus();
    // Left steps the record scroller to the previous declaration, December 2007, and the grid, the
    // totals (its single 2000 line) and the rates follow.
    QTest::keyClick(barra, Qt::Key_Left);
    EXPECT_EQ(12, dm->TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger());
    EXPECT_EQ(1, s->grilla()->model()->rowCount());
    EXPECT_EQ(QStringLiteral("2 000.00"), s->totalCobrado()->text());
    EXPECT_TRUE(codigosDeAlicuota().contains(QStringLiteral("002")));
    QTest::keyClick(barra, Qt::Key_Right);
    EXPECT_EQ(3, dm->TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger());
    EXPECT_FALSE(codigosDeAlicuota().contains(QStringLiteral("002")));
    // Home leaves December 2007 current before closing, which the check after &Salir relies on.
    QTest::keyClick(barra, Qt::Key_Home);

    // Closed, the screen no longer steers the rates.
    boton("&Salir")->click();
    EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(12, dm->TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger());
    // Moving to March after the screen closed no longer changes the rates, so 002 is still
    // offered.
    dm->TAnticipo.last();
    EXPECT_TRUE(codigosDeAlicuota().contains(QStringLiteral("002"))) << "still December's rates";
}

// "&Nuevo" and "&Modificar" open the detail entry on a pending line; its result decides.
TEST_F(DeclaracionDialogo, TheDetailEntryResultStoresOrDiscards)
{
    // Each case is run on the same screen one after the other, so lines and totals carry over from
    // the previous case.
    const struct {
        const char* boton;
        QDialog::DialogCode resultado;
        int lineas;
        double totalCobrado;
    } casos[] = {
        {"&Nuevo", QDialog::Rejected, 2, 5000},
        {"&Nuevo", QDialog::Accepted, 3, 5500},
        {"&Modificar", QDialog::Rejected, 3, 5500},
        {"&Modificar", QDialog::Accepted, 3, 5500 - 4000 + 500},
    };
    mostrar();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.boton) + (c.resultado == QDialog::Accepted ? " accepted" : " rejected"));
        // Row 0 is made current before each case, which is the line &Modificar edits.
        s->grilla()->setCurrentIndex(s->grilla()->model()->index(0, 0));
        bool abierto = false, deshabilitado = false;
        engine::DatasetState estado = engine::DatasetState::Browse;
        // Runs inside the detail entry's modal loop: it records whether the dialog is up, whether
        // the clicked button is disabled and what state TDetalle is in, then ends the dialog with
        // the case's result.
        QTimer::singleShot(0, [&] {
            abierto = detalle.isVisible();
            deshabilitado = !boton(c.boton)->isEnabled();
            estado = dm->TDetalle.state();
            f("Monto_brt_pgdo").setValue(500.0);
            // A new line also needs a CUIT and a date inside March 2008; an edited line keeps its
            // own.
            if (estado == engine::DatasetState::Insert) {
                f("CUIT").setValue(QStringLiteral("20123456786"));
                f("Fecha_Retencion").setValue(QDate(2008, 3, 20));
            }
            detalle.done(c.resultado);
        });
        QTest::mouseClick(boton(c.boton), Qt::LeftButton);
        EXPECT_TRUE(abierto);
        EXPECT_TRUE(deshabilitado) << "the button is disabled while it runs";
        // Re-enabled once the detail entry is closed.
        EXPECT_TRUE(boton(c.boton)->isEnabled());
        EXPECT_EQ(std::string(c.boton) == "&Nuevo" ? engine::DatasetState::Insert : engine::DatasetState::Edit, estado);
        // Either result leaves TDetalle out of insert or edit.
        EXPECT_FALSE(dm->TDetalle.isEditing());
        EXPECT_EQ(c.lineas, dm->TDetalle.recordCount());
        EXPECT_DOUBLE_EQ(c.totalCobrado, total("TotalCobrado").asFloat());
    }
    // No case raised any message.
    EXPECT_EQ("", textos());
}

TEST_F(DeclaracionDialogo, BorrarPercibidosAndGenerarFormularios)
{
    mostrar();
    QTest::mouseClick(boton("&Percibidos"), Qt::LeftButton);
    // &Percibidos only calls the registry callback set in SetUp.
    EXPECT_EQ(1, padronAbierto);

    QTest::mouseClick(boton("&Generar Formularios"), Qt::LeftButton);
    EXPECT_EQ(1, documentacionAbierta);
    // Generating with March's positive total raises no message.
    EXPECT_EQ("", textos());

    // The first line goes; the totals show at once.
    s->grilla()->setCurrentIndex(s->grilla()->model()->index(0, 0));
    // No answer is scripted, and the confirmation still lets the line go.
    QTest::mouseClick(boton("&Borrar"), Qt::LeftButton);
    EXPECT_EQ("Se eliminará el registro selecionado", textos());
    EXPECT_EQ(1, dm->TDetalle.recordCount());
    // Row 0 was the 4000/100 line, so 25.00 from the 1000/25 line remains.
    EXPECT_EQ(QStringLiteral("25.00"), s->totalPercibido()->text());

    // A credit note larger than the rest: no documents.
    linea(QDate(2008, 3, 11), -2000, -50);
    QTest::mouseClick(boton("&Generar Formularios"), Qt::LeftButton);
    EXPECT_EQ("El importe de la Declaración no puede ser menor que 0 (cero)", textos());
    // The refusal did not reach the documentation callback, which stays at the earlier 1.
    EXPECT_EQ(1, documentacionAbierta);
    EXPECT_EQ(QStringLiteral("-25.00"), s->totalPercibido()->text());

    bool listaAbierta = false;
    // Queued before the click: it runs inside the list's modal loop and closes it.
    QTimer::singleShot(0, [&] {
        listaAbierta = lista.isVisible();
        lista.reject();
    });
    QTest::mouseClick(boton("Nueva &Declaración"), Qt::LeftButton);
    EXPECT_TRUE(listaAbierta);
}

TEST_F(DeclaracionDialogo, WithoutDeclarationsOnlyTheListOpens)
{
    // Screen and data module go before a new empty base replaces the fixture's.
    s.reset();
    dm.reset();
    TempBase vacia;
    vacia.crear();
    dm = std::make_unique<TData1>(vacia.root());
    dm->AbrirTablas();
    s = std::make_unique<TFAnticipo>(*dm);
    s->setListaDeclaraciones(&lista);
    s->setDetalle(&detalle);
    // No registry callback is set here; &Percibidos is not pressed in this test.
    s->setAbrirDocumentacion([this] { ++documentacionAbierta; });
    mostrar();
    for (const char* b : {"&Nuevo", "&Modificar", "&Borrar", "&Generar Formularios"}) {
        SCOPED_TRACE(b);
        // If the button opened the detail entry, this timer closes it; the checks below expect it
        // never opened.
        QTimer::singleShot(0, [&] { detalle.reject(); });
        QTest::mouseClick(boton(b), Qt::LeftButton);
        EXPECT_FALSE(detalle.isVisible());
        EXPECT_EQ("", textos());
        // No button started an insert or edit on TDetalle.
        EXPECT_FALSE(dm->TDetalle.isEditing());
    }
    QApplication::processEvents(); // the pending closers find nothing open
    // &Generar Formularios did nothing without a declaration.
    EXPECT_EQ(0, documentacionAbierta);
    bool listaAbierta = false;
    QTimer::singleShot(0, [&] {
        listaAbierta = lista.isVisible();
        lista.reject();
    });
    QTest::mouseClick(boton("Nueva &Declaración"), Qt::LeftButton);
    EXPECT_TRUE(listaAbierta);
    // The screen and data module are released here because vacia is a local that would otherwise
    // be destroyed before them.
    s.reset();
    dm.reset();
}

} // namespace
