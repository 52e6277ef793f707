/*
 * Drives the main window TFPrincipal through its fixture and checks its menu bar, its face, the
 * locale it leaves as default, and the activation check it runs. Each test builds the window with
 * create, which also attaches a QSignalSpy to activacionComprobada, so waitForChecks can count
 * finished checks; a check is only expected after showActive has made the window active. Screens
 * are SelfClosingScreen objects registered under a class name, so triggering an entry shows and
 * closes them at once and the test counts the shows. Messages are read from the fixture's dialogs
 * object, except in the last test, which installs the real Qt dialogs and answers the boxes from a
 * timer.
 */
#include "shell_fixture.h"

#include "platform/dialogs/qt_dialogs.h"
#include "shell/main_window.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using Resultado = shell::ControladorPrincipal::Resultado;

// A screen that closes itself as soon as it is shown, counting how often it was.
struct SelfClosingScreen : QDialog {
    // Counts showEvent calls, so a screen opened twice reads 2 even though each opening was
    // accepted.
    int shows = 0;
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++shows;
        // The accept is queued through the event loop, so showEvent returns first and the code
        // that opened the screen sees it shown and then closed.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Entries whose enabled state the activation check sets. enabledEntries joins the enabled ones in
// this order, so expected strings in the tests must keep it. The top-level "Administración Base de
// Datos", "&Salir" and "Ac&erca" are not in the list.
const QStringList kNamedEntries = {
    QStringLiteral("&Agente"),       QStringLiteral("&Padrón"),
    QStringLiteral("&Declaraciones"), QStringLiteral("&Importación"),
    QStringLiteral("Reparación"),    QStringLiteral("Generar Copia de Respaldo"),
    QStringLiteral("Recuperar desde copia de Respaldo"), QStringLiteral("Software Auxiliar"),
};

// The default locale is saved here and put back in TearDown, because the window changes it (see
// NumbersNeverFollowTheMachineLocale) and one test sets it directly.
struct MainWindowTest : ShellFixture {
    QLocale previousLocale;
    std::unique_ptr<TFPrincipal> window;
    std::unique_ptr<QSignalSpy> checks;

    void SetUp() override
    {
        ShellFixture::SetUp();
        previousLocale = QLocale();
    }
    void TearDown() override
    {
        // The spy watches the window, so it is released before the window.
        checks.reset();
        window.reset();
        QLocale::setDefault(previousLocale);
        ShellFixture::TearDown();
    }

    TFPrincipal& create(const QStringList& missing = {})
    {
        // The fixture is prepared before the window is built, so the window sees the prepared
        // files. The spy is attached right after construction, so no emission of
        // activacionComprobada is missed.
        prepare(missing);
        window = std::make_unique<TFPrincipal>(*dm);
        checks = std::make_unique<QSignalSpy>(window.get(), &TFPrincipal::activacionComprobada);
        return *window;
    }

    // Shows the window and lets it become the active window, as at start-up.
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // n is the total count of checks so far, not new ones: the second check is awaited with
    // waitForChecks(2). Returns false after 3000 ms so callers can ASSERT it.
    bool waitForChecks(int n) { return QTest::qWaitFor([&] { return checks->count() >= n; }, 3000); }

    QString enabledEntries() const
    {
        // Example: after a check with Meses.DB missing, only "Recuperar desde copia de Respaldo"
        // is enabled, so the result is that single title with no separator.
        QStringList on;
        for (const QString& t : kNamedEntries)
            if (window->accion(t)->isEnabled())
                on << t;
        return on.join(QLatin1Char('|'));
    }

    SelfClosingScreen* registerScreen(const char* cls)
    {
        // registrarPantalla makes the window the screen's parent (see ScreensBelongToTheWindow),
        // so the window deletes it and the returned pointer is valid only while the window lives.
        auto* s = new SelfClosingScreen;
        window->registrarPantalla(QString::fromLatin1(cls), s);
        return s;
    }
};

TEST_F(MainWindowTest, MenuBarHoldsTheEntriesWithTheirAccessLetters)
{
    TFPrincipal& w = create();
    EXPECT_EQ(QStringLiteral("Declaraciones Juradas de Agentes de Percepción"), w.windowTitle());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);

    const std::vector<std::pair<QString, QStringList>> expected = {
        {QStringLiteral("&Agente"), {QStringLiteral("&Datos del Agente de Percepción")}},
        {QStringLiteral("&Padrón"), {QStringLiteral("&Padrón de Percibidos")}},
        {QStringLiteral("&Declaraciones"), {QStringLiteral("&Declaración Mensual")}},
        {QStringLiteral("&Importación"),
         {QStringLiteral("Importación de &Padrón de Percibidos"), QStringLiteral("Importación de &Declaración Mensual")}},
        {QStringLiteral("Administración Base de Datos"),
         {QStringLiteral("Reparación"), QStringLiteral("Generar Copia de Respaldo"),
          QStringLiteral("Recuperar desde copia de Respaldo"), QStringLiteral("Software Auxiliar")}},
        {QStringLiteral("&Salir"), {}},
        {QStringLiteral("Ac&erca"), {}},
    };
    const QList<QAction*> bar = w.menuBar()->actions();
    // The bar must hold exactly seven actions, in the order of expected.
    ASSERT_EQ(expected.size(), static_cast<size_t>(bar.size()));
    QStringList all;
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [title, items] = expected[i];
        SCOPED_TRACE(title.toStdString());
        QAction* top = bar.at(static_cast<qsizetype>(i));
        EXPECT_EQ(title, top->text());
        // accion finds an entry only by its exact text, ampersand included; the lookup of "Agente"
        // below gives null.
        EXPECT_EQ(top, w.accion(title));
        EXPECT_TRUE(top->isEnabled()) << "every entry is enabled before the first check";
        all << title;
        if (items.isEmpty()) {
            EXPECT_EQ(nullptr, top->menu()) << "a top-level item acts directly";
            continue;
        }
        ASSERT_NE(nullptr, top->menu());
        const QList<QAction*> entries = top->menu()->actions();
        ASSERT_EQ(items.size(), entries.size());
        for (qsizetype k = 0; k < items.size(); ++k) {
            EXPECT_EQ(items.at(k), entries.at(k)->text());
            EXPECT_EQ(entries.at(k), w.accion(items.at(k)));
            all << items.at(k);
        }
    }
    EXPECT_EQ(nullptr, w.accion(QStringLiteral("Agente")));
    // Seven top-level titles plus nine sub-entries (1+1+1+2+4) make 16 names, all of which
    // entradas must hold.
    EXPECT_EQ(all.size(), w.entradas().size());
    for (const QString& t : all)
        EXPECT_TRUE(w.entradas().contains(t)) << t.toStdString();
}

TEST_F(MainWindowTest, FaceCarriesTheBannerAndTheEmblem)
{
    TFPrincipal& w = create();
    const struct {
        const char* panel;
        QStringList lines;
    } panels[] = {
        {"panelSuperior",
         {QStringLiteral("Agentes de Percepción"), QStringLiteral("Impuesto sobre los Ingresos Brutos"),
          QStringLiteral("(Resolución General Nº 15/2007 - Régimen de Agentes de Percepción)")}},
        {"panelInferior",
         {QStringLiteral("Gobierno de la Provincia de VALDORIA"), QStringLiteral("Ministerio de Hacienda y Finanzas"),
          QStringLiteral("Dirección de Rentas VELQ")}},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        // The panels and the emblem are found by object name, so renaming them in the window
        // breaks these lookups.
        auto* frame = w.findChild<QWidget*>(QString::fromLatin1(p.panel));
        ASSERT_NE(nullptr, frame);
        QStringList texts;
        for (QLabel* l : frame->findChildren<QLabel*>()) {
            texts << l->text();
            EXPECT_TRUE(l->alignment() & Qt::AlignHCenter) << l->text().toStdString();
        }
        // The label texts must come in this order, which is the order findChildren returns them.
        EXPECT_EQ(p.lines, texts);
    }
    auto* emblem = w.findChild<QWidget*>(QStringLiteral("emblema"));
    ASSERT_NE(nullptr, emblem);
    // Per the message, 440 by 400 is the hint only when the emblem picture was decoded.
    EXPECT_EQ(QSize(440, 400), emblem->sizeHint()) << "the emblem picture was decoded";
    EXPECT_TRUE(w.findChildren<QLineEdit*>().isEmpty()) << "no input controls on the main window";
}

TEST_F(MainWindowTest, NumbersNeverFollowTheMachineLocale)
{
    // German is set before create to show that the window replaces it: in German 1234.5 would
    // print with a comma and a group separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    create();
    EXPECT_EQ(QStringLiteral("."), QLocale().decimalPoint());
    EXPECT_EQ(QStringLiteral("1234.5"), QLocale().toString(1234.5));
    bool ok = false;
    EXPECT_DOUBLE_EQ(1234.5, QLocale().toDouble(QStringLiteral("1234.5"), &ok));
    EXPECT_TRUE(ok);
}

TEST_F(MainWindowTest, FirstActivationEnablesTheEntriesOnce)
{
    const struct {
        const char* name;
        QStringList missing;
        QString enabled;
        int messages;
    } cases[] = {
        {"everything present", {},
         QStringLiteral("&Agente|&Padrón|&Declaraciones|&Importación|Reparación|Generar Copia de Respaldo|"
                        "Recuperar desde copia de Respaldo"),
         0},
        {"a table file missing", {QStringLiteral("Meses.DB")}, QStringLiteral("Recuperar desde copia de Respaldo"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's spy and window go before the fixture's fresh, so each case starts
        // from a new window.
        checks.reset();
        window.reset();
        fresh();
        create(c.missing);
        showActive();
        ASSERT_TRUE(waitForChecks(1));
        // With everything present "Software Auxiliar" is the only named entry left disabled. With
        // Meses.DB missing only the restore entry stays, and one message captioned "  Atención"
        // (leading spaces included) is shown.
        EXPECT_EQ(c.enabled, enabledEntries());
        ASSERT_EQ(static_cast<size_t>(c.messages), dialogs.shown.size());
        if (c.messages) {
            EXPECT_EQ(QStringLiteral("  Atención"), dialogs.last().caption);
        }
        // The menus of the bar follow their entries.
        EXPECT_EQ(c.messages == 0, window->accion(QStringLiteral("&Padrón"))->menu()->menuAction()->isEnabled());
        // Nothing more happens while the window stays active.
        QTest::qWait(150);
        EXPECT_EQ(1, checks->count());
        EXPECT_EQ(static_cast<size_t>(c.messages), dialogs.shown.size());
    }
}

TEST_F(MainWindowTest, ClosingAModalScreenRunsTheCheckAgain)
{
    create({QStringLiteral("Meses.DB")});
    // "Ac&erca" opens the screen registered as "TOKBottomDlg"; closing it counts as the window
    // becoming active again.
    SelfClosingScreen* about = registerScreen("TOKBottomDlg");
    showActive();
    ASSERT_TRUE(waitForChecks(1));
    ASSERT_EQ(1u, dialogs.shown.size());
    // Trigger number i-1 produces check number i. With Meses.DB missing every check adds one
    // message, so after i checks there are i messages.
    for (int i = 2; i <= 3; ++i) {
        window->accion(QStringLiteral("Ac&erca"))->trigger();
        EXPECT_EQ(i - 1, about->shows);
        ASSERT_TRUE(waitForChecks(i)) << "after closing the screen " << i - 1 << " times";
        EXPECT_EQ(static_cast<size_t>(i), dialogs.shown.size());
        EXPECT_EQ(QStringLiteral("  Atención"), dialogs.last().caption);
    }
    QTest::qWait(150);
    EXPECT_EQ(3, checks->count());
}

TEST_F(MainWindowTest, MenuEntriesOpenTheirScreensUnderTheAgentRule)
{
    create();
    SelfClosingScreen* agent = registerScreen("TFAgente");
    SelfClosingScreen* registry = registerScreen("TFRetenido");
    showActive();
    ASSERT_TRUE(waitForChecks(1));

    // With no agent stored, the Padrón entry refuses with a message and does not show the registry
    // screen.
    window->accion(QStringLiteral("&Padrón de Percibidos"))->trigger();
    EXPECT_EQ(0, registry->shows);
    ASSERT_EQ(1u, dialogs.shown.size());
    EXPECT_EQ(QStringLiteral("Debe completar los Datos del Agente de Percepción."), dialogs.last().text);
    EXPECT_EQ(QStringLiteral("Agentes de Percepción de IIBB"), dialogs.last().caption);

    window->accion(QStringLiteral("&Datos del Agente de Percepción"))->trigger();
    EXPECT_EQ(1, agent->shows);
    // Closing the agent screen runs the second check; with everything present it shows no message.
    ASSERT_TRUE(waitForChecks(2));
    // Once an agent is stored, the same entry opens the registry screen and adds no message.
    storeAgent(QStringLiteral("DISTRIBUIDORA DEL SUR SA"));
    window->accion(QStringLiteral("&Padrón de Percibidos"))->trigger();
    EXPECT_EQ(1, registry->shows);
    EXPECT_EQ(1u, dialogs.shown.size());

    // Entries whose screen does not exist yet open nothing.
    window->accion(QStringLiteral("&Declaración Mensual"))->trigger();
    window->accion(QStringLiteral("Reparación"))->trigger();
    EXPECT_EQ(1u, dialogs.shown.size());
    // The parameter dataset stays active through all the triggers above.
    EXPECT_TRUE(dm->TParametros_carga.active());
}

TEST_F(MainWindowTest, ScreensBelongToTheWindow)
{
    TFPrincipal& w = create();
    auto* screen = new QDialog;
    w.registrarPantalla(QStringLiteral("TFAgente"), screen);
    EXPECT_EQ(&w, screen->parent());
    EXPECT_TRUE(screen->isWindow());
    EXPECT_EQ(screen, w.pantalla(QStringLiteral("TFAgente")));
    EXPECT_TRUE(w.tienePantalla(QStringLiteral("TFAgente")));
    EXPECT_FALSE(w.tienePantalla(QStringLiteral("TFRetenido")));
    EXPECT_EQ(nullptr, w.pantalla(QStringLiteral("TFRetenido")));
    QPointer<QDialog> watch(screen);
    // Dropping the window must destroy the screen it now owns; the QPointer watches for that.
    checks.reset();
    window.reset();
    EXPECT_TRUE(watch.isNull()) << "destroyed with the window";
}

TEST_F(MainWindowTest, SalirClosesTheWindow)
{
    create();
    showActive();
    ASSERT_TRUE(waitForChecks(1));
    window->accion(QStringLiteral("&Salir"))->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, MissingFilesWithoutToolsEndTheProgram)
{
    create({QStringLiteral("Meses.DB")});
    // With the tools reported absent, a missing file ends the program instead of leaving only the
    // restore entry.
    window->controlador().setHerramientasPresentes(false);
    showActive();
    ASSERT_TRUE(waitForChecks(1));
    // The first argument of the first emission is the result of the check.
    EXPECT_EQ(Resultado::Cierre, checks->first().first().value<Resultado>());
    EXPECT_FALSE(window->isVisible());
    // Two beeps and two captions in order: the missing-files warning, then the fatal error.
    EXPECT_EQ(2, dialogs.beeps);
    EXPECT_EQ((QStringList{QStringLiteral("  Atención"), QStringLiteral(" Error Grave")}), captions());
}

TEST_F(MainWindowTest, RestoreCanEnableTheEntriesAgainByName)
{
    create({QStringLiteral("Meses.DB")});
    showActive();
    ASSERT_TRUE(waitForChecks(1));
    // habilitar finds entries by the same texts as accion and can enable the ones the check turned
    // off.
    for (const QString& t : kNamedEntries)
        window->habilitar(t, true);
    for (const QString& t : kNamedEntries)
        EXPECT_TRUE(window->accion(t)->isEnabled()) << t.toStdString();
}

TEST_F(MainWindowTest, RealMessageBoxesOfTheCheckDoNotStartItAgain)
{
    dialogs::QtDialogs qt;
    dialogs::install(&qt);
    create({QStringLiteral("Meses.DB")});
    // Answers each message box, and gives the activation back to the main window afterwards,
    // as a window manager does.
    QStringList boxes;
    QTimer answerer;
    // Every 20 ms the timer looks for a visible QMessageBox that is the active modal widget,
    // records "title|text", clicks its first button and then hands activation back to the window
    // on a later pass. That activation is what could start the check again.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        box->buttons().first()->click();
        QTimer::singleShot(0, window.get(), [this] { window->activateWindow(); });
    });
    answerer.start(20);
    showActive();
    ASSERT_TRUE(waitForChecks(1));
    // About twenty ticks of the answering timer, enough for any further check and box to appear.
    QTest::qWait(400);
    // The recording dialogs go back in before the assertions, so no failure below leaves the real
    // ones installed for later tests.
    dialogs::install(&dialogs);
    EXPECT_EQ(1, checks->count());
    EXPECT_EQ(QStringList{QStringLiteral("  Atención|No se ha/n Encontrado el/los Archivo/s de la Base de Datos.\n\n"
                                         "Se habilitará solo la opción de Recuperación de Copia de Respaldo.")},
              boxes);
    // The window ends active, so the single emission is not because it never became active again.
    EXPECT_TRUE(window->isActiveWindow());
}

} // namespace
