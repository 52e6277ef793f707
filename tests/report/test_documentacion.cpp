// "Generación de Documentación": its period panel and five buttons, what each one opens or prints,
// the buttons switched off while an action runs, a print that fails, and a declaration that lacks
// what the outputs need.

#include "base_de_prueba.h"
#include "pdf_texto.h"

#include "output/archivo_declaracion.h"
#include "output/controlador_destino.h"
#include "output/destino_ddjj_dialog.h"
#include "output/ejecuta_reporte_dialog.h"
#include "output/form_resumen_qt.h"
#include "output/formularios_qt.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/drives/simulated_drive.h"
#include "widgets/exec_modal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

// Where the pages go: with `impresora` empty, no printer (the PDF of the declaration in "ddjj");
// otherwise a printer of that name whose jobs are written to `trabajo` (a PDF file). `alImprimir`
// runs as each print begins, while the screen's action is running.
class Impresion : public salida::ServicioImpresion {
public:
    QString impresora;
    QString trabajo;
    // Mutable because impresoraPredeterminada is const. It counts the prints that asked for a
    // printer, so a 0 proves nothing was printed.
    mutable int llamadas = 0;
    std::function<void()> alImprimir;

protected:
    // Runs at the start of every print. The count goes up before the hook, and the hook sees the
    // screen while its action is still running.
    QString impresoraPredeterminada() const override
    {
        ++llamadas;
        if (alImprimir)
            alImprimir();
        return impresora;
    }
    std::unique_ptr<QPrinter> crearImpresora(const QString&) const override
    {
        // The job goes to a PDF file instead of a device, so the pages can be read back with
        // pdf::texto. The printer name passed in is ignored.
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(trabajo);
        return p;
    }
};

// The name prefix every output file in "ddjj" is expected to have. The forms PDF, the detail PDF
// and the declaration file each add their own ending.
const QString kRaiz = QStringLiteral("2000000000120070500");

struct Documentacion : ::testing::Test {
    BaseDePrueba base;
    dialogs::ScriptedDialogs dlg; // after the base: this one answers
    QTemporaryDir tmp;
    // Built from tmp's path, so tmp must be declared first: members are constructed in declaration
    // order.
    drives::SimulatedDrive disquetera{tmp.path() + QStringLiteral("/disquetera")};
    Impresion impresion;
    // TearDown destroys the screen before the other members are torn down.
    std::unique_ptr<TEjecutaReporte> s;
    std::vector<bool> aperturas; // the print-forms flag of each opening of the destination
    // Runs inside the destination hook, while the button's action is still on the stack, so it
    // sees the buttons as they are during the action.
    std::function<void()> alAbrirDestino;

    void SetUp() override
    {
        // One agent, one person, a May 2007 declaration and two lines for that person, enough for
        // every output to have something in it.
        base.agente();
        base.persona(BaseDePrueba::kCuitPersona, QStringLiteral("FERRETERIA LOS ANDES SRL"));
        base.declaracion(2007, 5);
        base.linea(3, 1000, 2.5, 25);
        base.linea(9, 400, 2.5, 10);
        s = std::make_unique<TEjecutaReporte>(base.dm(), disquetera, impresion);
        // Takes the place of opening the destination screen. It records the print-forms flag and
        // runs the test's hook, so a click returns straight away.
        s->setAbrirDestino([this](bool imprime) {
            aperturas.push_back(imprime);
            if (alAbrirDestino)
                alAbrirDestino();
        });
    }
    void TearDown() override { s.reset(); }

    void mostrar()
    {
        s->show();
        s->activateWindow();
        QApplication::setActiveWindow(s.get());
        // Focus and key tests need an active window. If it never gets there, ASSERT_TRUE fails the
        // test and leaves only mostrar, not the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    }
    QPushButton* boton(const QString& texto) const
    {
        QPushButton* b = s->boton(texto);
        // EXPECT rather than ASSERT, so a missing button is reported with its text. The null
        // pointer still goes back to the caller.
        EXPECT_NE(b, nullptr) << texto.toStdString();
        return b;
    }
    // Which controls are enabled now: each button by its text, and "panel".
    std::map<QString, bool> habilitados() const
    {
        std::map<QString, bool> m;
        for (const QString& t : {TEjecutaReporte::kGenerarTodo, TEjecutaReporte::kImprimirDetalle, TEjecutaReporte::kSalir,
                                 TEjecutaReporte::kGeneraDiskette, TEjecutaReporte::kGeneraFormulario})
            m[t] = s->boton(t)->isEnabled();
        m[QStringLiteral("panel")] = s->panelDeDatos()->isEnabled();
        return m;
    }
    static std::map<QString, bool> todosHabilitados()
    {
        return {{TEjecutaReporte::kGenerarTodo, true},    {TEjecutaReporte::kImprimirDetalle, true},
                {TEjecutaReporte::kSalir, true},          {TEjecutaReporte::kGeneraDiskette, true},
                {TEjecutaReporte::kGeneraFormulario, true}, {QStringLiteral("panel"), true}};
    }
    // While the action of `propio` runs: the first button, the panel and the button itself are off.
    static std::map<QString, bool> durante(const QString& propio)
    {
        // For example, durante(kImprimirDetalle) has kGenerarTodo, "panel" and kImprimirDetalle
        // false, and Genera Diskette, Genera Formulario and Salir true.
        auto m = todosHabilitados();
        m[TEjecutaReporte::kGenerarTodo] = false;
        m[QStringLiteral("panel")] = false;
        m[propio] = false;
        return m;
    }
    QString ddjj() const { return base.carpetaBase() + QStringLiteral("/ddjj"); }
    // Asks a new GeneradorDeclaracion for the control code, so the expected value follows the data
    // entered in SetUp instead of being written into the test.
    QString codigo() { return salida::GeneradorDeclaracion(base.dm(), disquetera).codigoDeControl(); }
    // Files only: folders inside ddjj are not listed.
    QStringList archivos() const { return QDir(ddjj()).entryList(QDir::Files); }
};

TEST_F(Documentacion, MuestraElPeriodoYLosCincoBotones)
{
    mostrar();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Generación de Documentación"));
    QStringList botones, negritas;
    for (QPushButton* b : s->findChildren<QPushButton*>()) {
        botones << b->text();
        if (b->font().bold())
            negritas << b->text();
    }
    // The buttons are compared in the order findChildren returns them.
    EXPECT_EQ(botones, (QStringList{QStringLiteral("&Generar Diskette y Formularios de Presentación"),
                                    QStringLiteral("Genera Diskette"), QStringLiteral("Genera Formulario"),
                                    QStringLiteral("&Imprimir Detalle para control"), QStringLiteral("&Salir")}));
    EXPECT_EQ(negritas, (QStringList{QStringLiteral("&Generar Diskette y Formularios de Presentación"),
                                     QStringLiteral("Genera Diskette"), QStringLiteral("Genera Formulario")}));

    QStringList etiquetas, periodo;
    for (QLabel* l : s->panelDeDatos()->findChildren<QLabel*>())
        etiquetas << l->text();
    for (QLineEdit* e : s->panelDeDatos()->findChildren<QLineEdit*>()) {
        periodo << e->text();
        EXPECT_TRUE(e->isReadOnly());
    }
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("Año"), QStringLiteral("Mes")}));
    // Three read-only edits under two labels: the year, the month with two digits, and the month's
    // name.
    EXPECT_EQ(periodo, (QStringList{QStringLiteral("2007"), QStringLiteral("05"), QStringLiteral("mayo")}));
    EXPECT_EQ(habilitados(), todosHabilitados());
}

TEST_F(Documentacion, EnterPasaAlControlSiguienteSinApretarElBoton)
{
    mostrar();
    QPushButton* primero = boton(TEjecutaReporte::kGenerarTodo);
    // Focus starts on the first button once the window is active.
    ASSERT_TRUE(primero->hasFocus());
    const QString orden[] = {TEjecutaReporte::kGeneraDiskette, TEjecutaReporte::kGeneraFormulario,
                             TEjecutaReporte::kImprimirDetalle, TEjecutaReporte::kSalir};
    for (const QString& siguiente : orden) {
        // Return on a focused button moves focus to the next control. The checks after the loop
        // show that no action ran and no message appeared.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), boton(siguiente)) << siguiente.toStdString();
    }
    EXPECT_TRUE(aperturas.empty());
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(Documentacion, LosBotonesDelArchivoAbrenElDestinoConOSinLosFormularios)
{
    const struct {
        QString boton;
        bool imprime;
    } casos[] = {{TEjecutaReporte::kGenerarTodo, true}, {TEjecutaReporte::kGeneraDiskette, false}};
    mostrar();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton.toStdString());
        // Cleared for each case, so each click must open the destination exactly once.
        aperturas.clear();
        std::map<QString, bool> mientras;
        // Takes a snapshot of the enabled controls from inside the destination hook, while the
        // button's action is still running.
        alAbrirDestino = [&] { mientras = habilitados(); };
        QTest::mouseClick(boton(caso.boton), Qt::LeftButton);
        EXPECT_EQ(aperturas, std::vector<bool>{caso.imprime});
        EXPECT_EQ(mientras, durante(caso.boton));
        // The screen stays open after the destination closes, everything enabled again.
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(habilitados(), todosHabilitados());
    }
    // The destination is only simulated here, so nothing reaches the printing service.
    EXPECT_EQ(impresion.llamadas, 0);
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(Documentacion, GeneraFormularioImprimeLasCopiasConElCodigoDeControlYCierra)
{
    mostrar();
    std::map<QString, bool> mientras;
    // The snapshot is taken as the print begins, in the middle of the action.
    impresion.alImprimir = [&] { mientras = habilitados(); };
    QTest::mouseClick(boton(TEjecutaReporte::kGeneraFormulario), Qt::LeftButton);

    // No printer is set, so the two copies are written in ddjj under kRaiz plus the forms suffix.
    const QString pdf = ddjj() + QLatin1Char('/') + kRaiz + salida::kSufijoFormularios;
    EXPECT_EQ(archivos(), QStringList{QFileInfo(pdf).fileName()}); // no declaration file
    ASSERT_EQ(pdf::cantidadDePaginas(pdf), 2);
    // Page 1 is the copy for V.E.L.Q. and carries the control code. Page 2 is the agent's copy.
    EXPECT_TRUE(pdf::texto(pdf, 1).contains(TFormResumen::kParaVelq));
    EXPECT_TRUE(pdf::texto(pdf, 1).contains(codigo()));
    EXPECT_TRUE(pdf::texto(pdf, 2).contains(TFormResumen::kParaAgente));
    // Without a printer the user is told where the pages are.
    const QStringList textos = dlg.takeTexts();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QDir::toNativeSeparators(pdf))) << textos[0].toStdString();
    // Every busy cursor set during the action must have been released.
    EXPECT_EQ(dlg.busyDepth, 0);

    EXPECT_EQ(mientras, durante(TEjecutaReporte::kGeneraFormulario));
    // Unlike the other buttons, Genera Formulario closes the screen when it is done.
    EXPECT_FALSE(s->isVisible());
    // Opened again, every button can be used.
    mostrar();
    EXPECT_EQ(habilitados(), todosHabilitados());
}

TEST_F(Documentacion, ImprimirDetalleImprimeElListadoYQuedaAbierta)
{
    mostrar();
    // In a printer too: the job is written where the printer puts it, and nothing is said.
    const struct {
        QString impresora;
        bool avisa;
    } casos[] = {{QString(), true}, {QStringLiteral("Oficina"), false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.impresora.toStdString());
        impresion.impresora = caso.impresora;
        impresion.trabajo = tmp.path() + QStringLiteral("/trabajo.pdf");
        std::map<QString, bool> mientras;
        impresion.alImprimir = [&] { mientras = habilitados(); };
        QTest::mouseClick(boton(TEjecutaReporte::kImprimirDetalle), Qt::LeftButton);

        // Where to read the pages depends on the case: the detail PDF in ddjj, or the printer's
        // job file.
        const QString pdf = caso.impresora.isEmpty() ? ddjj() + QLatin1Char('/') + kRaiz + salida::kSufijoDetalle
                                                     : impresion.trabajo;
        ASSERT_EQ(pdf::cantidadDePaginas(pdf), 1);
        EXPECT_TRUE(pdf::texto(pdf).contains(QStringLiteral("Copia No Válida para Presentación ante la V.E.L.Q.")));
        const QStringList textos = dlg.takeTexts();
        if (caso.avisa) {
            ASSERT_EQ(textos.size(), 1);
            EXPECT_TRUE(textos[0].contains(QDir::toNativeSeparators(pdf)));
        } else {
            EXPECT_TRUE(textos.isEmpty()) << textos.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(mientras, durante(TEjecutaReporte::kImprimirDetalle));
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(habilitados(), todosHabilitados());
        EXPECT_EQ(dlg.busyDepth, 0);
    }
}

TEST_F(Documentacion, UnaImpresionQueFallaSeMuestraYLaPantallaSigue)
{
    // A printer that cannot start the job: its output file cannot be created.
    impresion.impresora = QStringLiteral("Oficina");
    // The folder "no-existe" is never created, so the job's output file cannot be opened and the
    // print cannot start.
    impresion.trabajo = tmp.path() + QStringLiteral("/no-existe/trabajo.pdf");
    mostrar();
    for (const QString& b : {TEjecutaReporte::kGeneraFormulario, TEjecutaReporte::kImprimirDetalle}) {
        SCOPED_TRACE(b.toStdString());
        QTest::mouseClick(boton(b), Qt::LeftButton);
        // Both buttons show the same single message naming the printer, and the screen stays up
        // with every control enabled.
        EXPECT_EQ(dlg.takeTexts(), QStringList{QStringLiteral("No se pudo comenzar la impresión en la impresora «Oficina».")});
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(habilitados(), todosHabilitados());
        EXPECT_EQ(dlg.busyDepth, 0);
    }
}

TEST_F(Documentacion, SinLosDatosQueNecesitanLasAccionesNoHacenNada)
{
    // The cases run in order on the same base, and the removals add up. The second case starts
    // without an agent, and the third without the first declaration or its lines, plus a June
    // declaration that has no lines.
    const struct {
        const char* nombre;
        std::function<void()> quitar;
        QStringList botones; // the buttons that must do nothing
    } casos[] = {
        {"sin el C.U.I.T. del agente",
         [&] {
             base.dm().TAgente.first();
             base.dm().TAgente.del();
         },
         {TEjecutaReporte::kGenerarTodo, TEjecutaReporte::kGeneraDiskette, TEjecutaReporte::kGeneraFormulario}},
        {"sin declaración",
         [&] {
             auto& d = base.dm().TDetalle;
             // Deletes from the first line until none are left, and only then deletes the
             // declaration.
             while (!d.isEmpty()) {
                 d.first();
                 d.del();
             }
             base.dm().TAnticipo.first();
             base.dm().TAnticipo.del();
         },
         {TEjecutaReporte::kGenerarTodo, TEjecutaReporte::kGeneraDiskette, TEjecutaReporte::kGeneraFormulario,
          TEjecutaReporte::kImprimirDetalle}},
        {"una declaración sin líneas", [&] { base.declaracion(2007, 6); }, {TEjecutaReporte::kImprimirDetalle}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.quitar();
        // Messages from earlier cases must not count against this one.
        dlg.shown.clear();
        mostrar();
        for (const QString& b : caso.botones) {
            SCOPED_TRACE(b.toStdString());
            // Each listed button must have no visible effect: no destination, no print, no
            // message, no file, and the screen stays open and enabled.
            QTest::mouseClick(boton(b), Qt::LeftButton);
            EXPECT_TRUE(aperturas.empty());
            EXPECT_EQ(impresion.llamadas, 0);
            EXPECT_TRUE(dlg.shown.empty());
            EXPECT_TRUE(archivos().isEmpty());
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(habilitados(), todosHabilitados());
        }
    }
}

// --- with the destination screen ----------------------------------------------------------------

TEST_F(Documentacion, ElDestinoAbiertoDesdeAquiEscribeElArchivoYVuelve)
{
    // A real destination screen, shown modally from the hook. Its flag is set from the button that
    // opened it.
    TFDestinoDDJJ destino(base.dm(), disquetera, impresion);
    s->setAbrirDestino([&](bool imprime) {
        destino.setImprimeFormularios(imprime);
        // The user presses "&Comenzar" on the destination screen once it is up.
        QTimer::singleShot(0, &destino, [&] { QTest::mouseClick(destino.botonComenzar(), Qt::LeftButton); });
        widgets::execModal(destino);
    });
    const struct {
        QString boton;
        QString exito;
        bool formularios;
    } casos[] = {
        {TEjecutaReporte::kGeneraDiskette, salida::ControladorDestino::kGenerada, false},
        {TEjecutaReporte::kGenerarTodo, salida::ControladorDestino::kGeneradaConFormularios, true},
    };
    // The declaration file's name is kRaiz followed by "01.per".
    const QString per = kRaiz + QStringLiteral("01.per");
    const QString pdf = kRaiz + salida::kSufijoFormularios;
    mostrar();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton.toStdString());
        // Each round starts without the forms PDF, so if it is there afterwards, this click made
        // it.
        QFile::remove(ddjj() + QLatin1Char('/') + pdf);
        QTest::mouseClick(boton(caso.boton), Qt::LeftButton);
        EXPECT_FALSE(destino.isVisible());
        // Accepted means the destination screen closed itself after writing the file.
        EXPECT_EQ(destino.result(), QDialog::Accepted);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(habilitados(), todosHabilitados());
        const QStringList textos = dlg.takeTexts();
        ASSERT_FALSE(textos.isEmpty());
        // Only the last message is the success text. With forms and no printer, earlier messages
        // can say where the pages went.
        EXPECT_EQ(textos.last(), caso.exito);
        EXPECT_EQ(archivos(), caso.formularios ? (QStringList{pdf, per}) : QStringList{per});
    }
}

} // namespace
