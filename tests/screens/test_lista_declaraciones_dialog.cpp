/*
 * Drives the TFAltaAnticipo list of monthly declarations over three declarations, January to March
 * 2008, with a TFNuevoAnticipo attached as its creation dialog. The tests check the grid's columns
 * and selection, that clicks move the current row of the declaration table, that a double click
 * closes, and that Return only moves the focus. They also check that Nuevo and Borrar work as
 * expected. A click on Nuevo returns only after the creation dialog closes, so the test scripts
 * that dialog from a zero-delay timer queued before the click. mesActual reads the current
 * declaration's month back from the table.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/controlador_declaraciones.h"
#include "screens/lista_declaraciones_dialog.h"
#include "screens/nueva_declaracion_dialog.h"
#include "support/temp_base.h"
#include "widgets/db_combo_box.h"
#include "widgets/db_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The list over three declarations, 2008/01 to 2008/03, with its creation dialog.
struct ListaDeclaracionesDialogo : ::testing::Test {
    TempBase tmp;
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    std::unique_ptr<TFNuevoAnticipo> nueva;
    std::unique_ptr<TFAltaAnticipo> s;

    void SetUp() override
    {
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
        // A local controller is enough to create the rows; the month argument counts from zero, so
        // mes − 1 stores months 1 to 3.
        ControladorDeclaraciones decl(*dm);
        for (int mes = 1; mes <= 3; ++mes) {
            decl.nuevaDeclaracion();
            ASSERT_TRUE(decl.grabarDeclaracion(2008, mes - 1));
        }
        // Puts the cursor on January, which the grid must then show selected as row 0.
        dm->TAnticipo.first();
        nueva = std::make_unique<TFNuevoAnticipo>(*dm);
        s = std::make_unique<TFAltaAnticipo>(*dm);
        s->setNuevaDeclaracion(nueva.get());
        // Runs the deferred deletions queued while the dialogs were built, as the program's event
        // loop would before the first showing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s->show();
        s->activateWindow();
        QApplication::setActiveWindow(s.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    }
    void TearDown() override
    {
        s.reset();
        nueva.reset();
        dm.reset();
    }
    // Centre of the month cell of a row, where the mouse clicks land.
    QPoint centroDeFila(int fila) const { return s->grilla()->visualRect(s->grilla()->model()->index(fila, 1)).center(); }
    // The stored month starts at 1: clicking row 1 gives 2.
    int mesActual() const { return int(dm->TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger()); }
    // Unlike the other screens, this screen's captions are not checked here.
    std::string textos() { return dlg.takeTexts().join(QStringLiteral(" | ")).toStdString(); }
};

TEST_F(ListaDeclaracionesDialogo, ColumnsChoosingARowAndDoubleClick)
{
    EXPECT_EQ(QStringLiteral("Declaraciones Mensuales"), s->windowTitle());
    EXPECT_EQ(s->minimumSize(), s->maximumSize()) << "fixed size";
    QAbstractItemModel* m = s->grilla()->model();
    ASSERT_EQ(2, m->columnCount());
    EXPECT_EQ(QStringLiteral("Año"), m->headerData(0, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("Mes"), m->headerData(1, Qt::Horizontal).toString());
    ASSERT_EQ(3, m->rowCount());
    EXPECT_EQ(QStringLiteral("2008"), m->index(2, 0).data().toString());
    EXPECT_EQ(QStringLiteral("marzo"), m->index(2, 1).data().toString());
    ASSERT_EQ(1, s->grilla()->selectionModel()->selectedRows().size()) << "the current declaration shows selected";
    EXPECT_EQ(0, s->grilla()->selectionModel()->selectedRows().front().row());

    // A click moves the declaration cursor; a double click closes with that declaration.
    QTest::mouseClick(s->grilla()->viewport(), Qt::LeftButton, {}, centroDeFila(1));
    // A single click moves the declaration cursor to February but keeps the list open.
    EXPECT_EQ(2, mesActual());
    EXPECT_TRUE(s->isVisible());
    QTest::mouseClick(s->grilla()->viewport(), Qt::LeftButton, {}, centroDeFila(2));
    // The double click lands on the row just chosen, closes the list and leaves March as the
    // current declaration.
    QTest::mouseDClick(s->grilla()->viewport(), Qt::LeftButton, {}, centroDeFila(2));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(3, mesActual());
}

TEST_F(ListaDeclaracionesDialogo, EnterMovesOnInsteadOfActing)
{
    // Return cycles from the grid through the three buttons and back to the grid without pressing
    // any of them.
    const std::vector<QWidget*> orden{s->grilla(), s->botonNuevo(), s->botonBorrar(), s->botonSalir(), s->grilla()};
    std::vector<QWidget*> visto{QApplication::focusWidget()};
    for (size_t i = 1; i < orden.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visto.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(orden, visto);
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(nueva->isVisible());
    EXPECT_EQ(3, dm->TAnticipo.recordCount());
    EXPECT_EQ("", textos());
}

TEST_F(ListaDeclaracionesDialogo, NuevoOpensTheCreationDialogOnANewRow)
{
    bool abierta = false, nuevoDeshabilitado = false, insertando = false;
    // Runs inside the creation dialog's event loop: it records the state while the dialog is open,
    // picks 2009 and month index 6, then clicks Grabar to end the loop.
    QTimer::singleShot(0, [&] {
        abierta = nueva->isVisible();
        nuevoDeshabilitado = !s->botonNuevo()->isEnabled();
        insertando = dm->TAnticipo.state() == engine::DatasetState::Insert;
        const int i = nueva->anio()->findText(QStringLiteral("2009"));
        nueva->anio()->setCurrentIndex(i);
        // Both the current index is set and activated is emitted, as a user's pick would do.
        Q_EMIT nueva->anio()->activated(i);
        nueva->mes()->setCurrentIndex(6);
        nueva->botonGrabar()->click();
    });
    QTest::mouseClick(s->botonNuevo(), Qt::LeftButton);
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(nuevoDeshabilitado) << "the button is disabled while it runs";
    EXPECT_TRUE(insertando);
    EXPECT_TRUE(s->botonNuevo()->isEnabled());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(4, dm->TAnticipo.recordCount());
    // Month index 6 is stored as 7, and the grid's fourth row reads julio.
    EXPECT_EQ(7, mesActual()) << "the new declaration is the current one";
    EXPECT_EQ(QStringLiteral("julio"), s->grilla()->model()->index(3, 1).data().toString());
    EXPECT_EQ(s->grilla()->currentIndex().row(), 3);

    // Closed without "&Grabar": nothing new.
    QTimer::singleShot(0, [&] { nueva->botonCancelar()->click(); });
    QTest::mouseClick(s->botonNuevo(), Qt::LeftButton);
    EXPECT_EQ(4, dm->TAnticipo.recordCount());
    EXPECT_FALSE(dm->TAnticipo.isEditing());
}

TEST_F(ListaDeclaracionesDialogo, BorrarAsksFirstAndIsRefusedWhileLinesExist)
{
    QTest::mouseClick(s->grilla()->viewport(), Qt::LeftButton, {}, centroDeFila(0));
    ASSERT_EQ(1, mesActual());
    // The confirmation is declined; its text is still recorded.
    dlg.answer(dialogs::Answer::Cancel);
    QTest::mouseClick(s->botonBorrar(), Qt::LeftButton);
    EXPECT_EQ("Se eliminará el registro selecionado", textos());
    EXPECT_EQ(3, dm->TAnticipo.recordCount());

    // A line in January: the refusal.
    auto& d = dm->TDetalle;
    // The person is posted before the detail line that carries its CUIT.
    dm->Tretenido2.insert();
    dm->Tretenido2.fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20123456786"));
    dm->Tretenido2.fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("UNO SA"));
    dm->Tretenido2.fieldByName(QStringLiteral("Domicilio_R")).setValue(QStringLiteral("MITRE 1"));
    dm->Tretenido2.fieldByName(QStringLiteral("Localidad")).setValue(QStringLiteral("ROSARIO"));
    dm->Tretenido2.fieldByName(QStringLiteral("CodigoPostal")).setValue(2000);
    dm->Tretenido2.fieldByName(QStringLiteral("Provincia")).setValue(QStringLiteral("SANTA FE"));
    dm->Tretenido2.post();
    d.insert();
    d.fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20123456786"));
    d.fieldByName(QStringLiteral("Fecha_Retencion")).setValue(QDate(2008, 1, 10));
    // A line dated 10 January 2008 ties the January declaration to it.
    d.post();
    QTest::mouseClick(s->botonBorrar(), Qt::LeftButton);
    // The confirmation is followed by the refusal; the count stays at three and the button is
    // enabled again afterwards.
    EXPECT_EQ("Se eliminará el registro selecionado | No se Puede eliminar la Declaración Selecionada.\rExisten "
              "Ririzadidode asociadas.",
              textos());
    EXPECT_EQ(3, dm->TAnticipo.recordCount());
    EXPECT_TRUE(s->botonBorrar()->isEnabled());

    // February has none: it goes.
    QTest::mouseClick(s->grilla()->viewport(), Qt::LeftButton, {}, centroDeFila(1));
    QTest::mouseClick(s->botonBorrar(), Qt::LeftButton);
    EXPECT_EQ("Se eliminará el registro selecionado", textos());
    // February has no lines, so it is deleted and the grid shrinks to two rows.
    EXPECT_EQ(2, dm->TAnticipo.recordCount());
    EXPECT_EQ(2, s->grilla()->model()->rowCount());
}

} // namespace
