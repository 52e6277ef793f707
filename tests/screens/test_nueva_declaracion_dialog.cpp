/*
 * Exercises TFNuevoAnticipo, the dialog that fills in a new monthly declaration. The tests check
 * its title-bar flags, its year and month lists, its Return order and its outcomes under Grabar,
 * Cancelar and Escape. Each opening first calls nuevaDeclaracion, which leaves the declaration
 * table editing a new row as the list's Nuevo does, and only then shows the dialog. The Grabar
 * cases run one after another on the same database, so counts and duplicates build up from case to
 * case.
 */
#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "screens/controlador_declaraciones.h"
#include "screens/nueva_declaracion_dialog.h"
#include "support/temp_base.h"
#include "widgets/db_combo_box.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct NuevaDeclaracionDialogo : ::testing::Test {
    TempBase tmp;
    dialogs::ScriptedDialogs dlg;
    std::unique_ptr<TData1> dm;
    std::unique_ptr<ControladorDeclaraciones> decl;
    std::unique_ptr<TFNuevoAnticipo> s;

    void SetUp() override
    {
        tmp.crear();
        dm = std::make_unique<TData1>(tmp.root());
        dm->AbrirTablas();
        decl = std::make_unique<ControladorDeclaraciones>(*dm);
        s = std::make_unique<TFNuevoAnticipo>(*dm);
        // A pick-only drop-down drops its line edit later; the program's event loop does that
        // long before the dialog is first shown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override
    {
        s.reset();
        decl.reset();
        dm.reset();
    }
    // "&Nuevo" of the list: a new row, and the dialog shown with the input focus.
    void abrir()
    {
        decl->nuevaDeclaracion();
        s->show();
        s->activateWindow();
        QApplication::setActiveWindow(s.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    }
    // Sets the index and emits activated too, as a user's pick would.
    void elegirAnio(const QString& anio)
    {
        const int i = s->anio()->findText(anio);
        ASSERT_GE(i, 0);
        s->anio()->setCurrentIndex(i);
        Q_EMIT s->anio()->activated(i);
    }
    std::string textos()
    {
        for (const auto& m : dlg.shown)
            EXPECT_EQ(QStringLiteral("Agentes de Percepción de IIBB"), m.caption);
        return dlg.takeTexts().join(QStringLiteral(" | ")).toStdString();
    }
};

TEST_F(NuevaDeclaracionDialogo, CaptionListsAndEnterAsTab)
{
    EXPECT_EQ(QStringLiteral("Declaración Mensual"), s->windowTitle());
    EXPECT_FALSE(s->windowFlags() & Qt::WindowCloseButtonHint) << "no title-bar buttons";
    EXPECT_FALSE(s->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(s->windowFlags() & Qt::CustomizeWindowHint);
    ASSERT_NE(nullptr, s->findChild<QGroupBox*>());
    EXPECT_EQ(QStringLiteral("Datos de la Declaración Mensual"), s->findChild<QGroupBox*>()->title());
    EXPECT_EQ(QStringLiteral("&Grabar"), s->botonGrabar()->text());
    EXPECT_EQ(QStringLiteral("&Cancelar"), s->botonCancelar()->text());

    QStringList anios;
    for (int i = 0; i < s->anio()->count(); ++i)
        anios << s->anio()->itemText(i);
    // Years 2007 to 2030 inclusive: 2030 − 2007 + 1 = 24.
    EXPECT_EQ(24, anios.size());
    EXPECT_EQ(QStringLiteral("2007"), anios.front());
    EXPECT_EQ(QStringLiteral("2030"), anios.back());
    QStringList meses;
    for (int i = 0; i < s->mes()->count(); ++i)
        meses << s->mes()->itemText(i);
    EXPECT_EQ(ControladorDeclaraciones::meses(), meses);
    EXPECT_FALSE(s->anio()->isEditable()) << "pick-only";
    EXPECT_FALSE(s->mes()->isEditable());

    abrir();
    // The pending new row has no year or month, so neither list shows a choice.
    EXPECT_EQ(-1, s->anio()->currentIndex()) << "the new row has no year yet";
    EXPECT_EQ(-1, s->mes()->currentIndex());
    const std::vector<QWidget*> orden{s->anio(), s->mes(), s->botonGrabar(), s->botonCancelar(), s->anio()};
    std::vector<QWidget*> visto{QApplication::focusWidget()};
    for (size_t i = 1; i < orden.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        visto.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(orden, visto);
    EXPECT_TRUE(s->isVisible()) << "Enter on a button moves on";
    // Cycling with Return leaves the new row pending.
    EXPECT_TRUE(dm->TAnticipo.isEditing());
    s->botonCancelar()->click();
}

// Each "&Grabar" closes the dialog; what is stored and said depends on what was picked.
TEST_F(NuevaDeclaracionDialogo, GrabarStoresOrRefusesAndAlwaysCloses)
{
    const struct {
        const char* nombre;
        QString anio; // empty: none picked
        int mes;      // -1: none picked
        std::string mensaje;
        int declaraciones;
    } casos[] = {
        {"March 2008", QStringLiteral("2008"), 2, "", 1},
        {"March 2008 again", QStringLiteral("2008"), 2, "Ya existe esa declaración", 1},
        {"a year without a month", QStringLiteral("2009"), -1, "Faltan Datos Obligatorios", 1},
        {"a month without a year", {}, 4, "Faltan Datos Obligatorios", 1},
        {"December 2030", QStringLiteral("2030"), 11, "", 2},
    };
    // Each case sees the rows stored by earlier ones: "again" is refused because the first case
    // stored March 2008, and the count only grows with December 2030.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        EXPECT_EQ(-1, s->mes()->currentIndex()) << "every opening starts with no month";
        EXPECT_EQ(-1, s->anio()->currentIndex()) << "and no year";
        if (!c.anio.isEmpty())
            elegirAnio(c.anio);
        // An index of −1 leaves no month picked.
        s->mes()->setCurrentIndex(c.mes);
        QTest::mouseClick(s->botonGrabar(), Qt::LeftButton);
        EXPECT_EQ(c.mensaje, textos());
        EXPECT_FALSE(s->isVisible());
        // Whether the row is stored or refused, the dialog closes and no edit is left open.
        EXPECT_FALSE(dm->TAnticipo.isEditing()) << "nothing is left pending";
        EXPECT_EQ(c.declaraciones, dm->TAnticipo.recordCount());
    }
    // Month index 11 is stored as month 12.
    ASSERT_TRUE(dm->TAnticipo.findKey({2030, 12, 0}));
    // A new declaration starts with nothing perceived.
    EXPECT_DOUBLE_EQ(0.0, dm->TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).asFloat());
}

// "&Cancelar" and Escape discard the new row, whatever was picked.
TEST_F(NuevaDeclaracionDialogo, ClosingWithoutGrabarDiscardsTheNewRow)
{
    const struct {
        const char* nombre;
        std::function<void(TFNuevoAnticipo&)> cerrar;
    } salidas[] = {
        {"Cancelar", [](TFNuevoAnticipo& d) { QTest::mouseClick(d.botonCancelar(), Qt::LeftButton); }},
        {"Escape", [](TFNuevoAnticipo& d) { QTest::keyClick(d.mes(), Qt::Key_Escape); }},
    };
    for (const auto& salida : salidas) {
        SCOPED_TRACE(salida.nombre);
        abrir();
        elegirAnio(QStringLiteral("2008"));
        s->mes()->setCurrentIndex(2);
        salida.cerrar(*s);
        EXPECT_FALSE(s->isVisible());
        EXPECT_FALSE(dm->TAnticipo.isEditing());
        // The same picks as the stored March 2008 case, yet nothing is kept.
        EXPECT_EQ(0, dm->TAnticipo.recordCount());
        EXPECT_EQ("", textos());
    }
}

} // namespace
