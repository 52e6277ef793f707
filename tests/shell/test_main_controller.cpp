/*
 * Drives the main controller against a fake menu and the fixture's scripted dialogs. An activation
 * check reads which table files exist and whether the backup tools are present, then enables
 * entries to match. It warns about missing files, and when the tools are missing too it shows a
 * fatal message and closes the window. Choosing an entry opens its screen, except that screens
 * needing the agent refuse until the agent has a name, and backup and repair run with every table
 * closed and reopened afterwards. The controller is built after prepare has removed files, and
 * each case in a table starts over with fresh().
 */
#include "shell_fixture.h"

#include "shell/main_controller.h"
#include "shell/main_menu.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <map>
#include <stdexcept>

using shell::ControladorPrincipal;
namespace e = shell::entrada;

namespace {

using Resultado = ControladorPrincipal::Resultado;

// The window as the controller sees it: entries start enabled, as at design time.
struct FakeMenu : shell::MenuPrincipal {
    // Keyed by entry text. habilitar only accepts entries seeded here, so an entry the controller
    // names but the menu lacks fails the test.
    QHash<QString, bool> enabled;
    QSet<QString> screens; // registered classes
    QStringList opened;    // classes shown, in order
    int closes = 0;
    // Called from mostrarPantalla with the screen's class while it counts as shown, so a test can
    // inspect the tables or throw at that moment.
    std::function<void(const QString&)> whileShown;

    FakeMenu()
    {
        // Every entry starts enabled, so the checks see exactly which ones the controller turns
        // off.
        for (const QString* t : {&e::kAgente, &e::kPadron, &e::kDeclaraciones, &e::kImportacion, &e::kReparacion,
                                 &e::kCopiaRespaldo, &e::kRecuperar, &e::kSoftwareAuxiliar})
            enabled.insert(*t, true);
        for (const char* c : {"TFAgente", "TFRetenido", "TFAnticipo", "TCargar", "TFCargarcont", "TFReparacion",
                              "TFCopia_Respaldo", "TFRecuperar_Backup", "TOKBottomDlg", "TAyCarga"})
            screens.insert(QString::fromLatin1(c));
    }
    // An ASSERT inside a void override ends only this call but still marks the test failed.
    void habilitar(const QString& entry, bool on) override
    {
        ASSERT_TRUE(enabled.contains(entry)) << "unknown entry " << entry.toStdString();
        enabled[entry] = on;
    }
    bool tienePantalla(const QString& c) const override { return screens.contains(c); }
    void mostrarPantalla(const QString& c) override
    {
        opened << c;
        if (whileShown)
            whileShown(c);
    }
    void cerrar() override { ++closes; }

    // The enabled entries, in a fixed order, as one text (easy to read in a failure).
    QString enabledEntries() const
    {
        QStringList on;
        for (const QString* t : {&e::kAgente, &e::kPadron, &e::kDeclaraciones, &e::kImportacion, &e::kReparacion,
                                 &e::kCopiaRespaldo, &e::kRecuperar, &e::kSoftwareAuxiliar})
            if (enabled.value(*t))
                on << *t;
        return on.join(QLatin1Char('|'));
    }
};

// These are the data entries a complete base enables. The backup pair is added when the tools are
// present, and Software Auxiliar when they are not.
const QString kAllData = QStringLiteral("&Agente|&Padrón|&Declaraciones|&Importación|Reparación");
const QString kMissingText = QStringLiteral("No se ha/n Encontrado el/los Archivo/s de la Base de Datos.\r\r"
                                            "Se habilitará solo la opción de Recuperación de Copia de Respaldo.");
const QString kFatalText = QStringLiteral(
    "Ud. no posee Instaladas las Aplicaciones Necesarias para poder Efectuar\r"
    "la Recuperación de la Base de Datos de un Archivo de Respaldo.\r"
    "\r"
    "Remitirse al Instructivo al Punto \"Reestablecer Base de Datos de la\r"
    "Copia efectuada por la Reparación\". (si Ud. ha Reparado la Base de Datos).\r"
    "\r"
    "Caso contrario deberá instalar nuevamente la Aplicación.\r"
    "\r"
    "Está Aplicación será cerrada.");

// Adds the fake menu and a controller that create builds after prepare, so the controller meets
// the files only after they have been removed.
struct MainController : ShellFixture {
    FakeMenu menu;
    std::unique_ptr<ControladorPrincipal> ctl;

    void create(const QStringList& missing = {}, bool tools = true)
    {
        prepare(missing);
        ctl = std::make_unique<ControladorPrincipal>(*dm, menu);
        // Tells the check whether the backup tools count as installed. Without them and with files
        // missing, there is nothing to restore with.
        ctl->setHerramientasPresentes(tools);
    }
};

TEST_F(MainController, ActivationCheckSetsTheEntriesFromTheFilesAndTheTools)
{
    // Reading the cases: with files missing but the tools present, only the restore entry stays
    // enabled and one notice is shown. With the tools missing as well, the fatal message follows
    // the notice, with two beeps and one close.
    const struct {
        const char* name;
        QStringList missing;
        bool tools;
        Resultado result;
        QString enabled;
        QStringList captions;
        int beeps;
        bool closed;
    } cases[] = {
        {"everything present", {}, true, Resultado::BaseCompleta,
         kAllData + QStringLiteral("|Generar Copia de Respaldo|Recuperar desde copia de Respaldo"), {}, 0, false},
        {"tools missing, files present", {}, false, Resultado::BaseCompleta,
         kAllData + QStringLiteral("|Software Auxiliar"), {}, 0, false},
        {"one code table missing", {QStringLiteral("Meses.DB")}, true, Resultado::SoloRecuperacion,
         QStringLiteral("Recuperar desde copia de Respaldo"), {QStringLiteral("  Atención")}, 0, false},
        {"agent table missing", {QStringLiteral("Agente.DB")}, true, Resultado::SoloRecuperacion,
         QStringLiteral("Recuperar desde copia de Respaldo"), {QStringLiteral("  Atención")}, 0, false},
        {"several files missing", {QStringLiteral("Detalle.DB"), QStringLiteral("Tipo_Sujeto.DB")}, true,
         Resultado::SoloRecuperacion, QStringLiteral("Recuperar desde copia de Respaldo"),
         {QStringLiteral("  Atención")}, 0, false},
        {"files and tools missing", {QStringLiteral("Meses.DB")}, false, Resultado::Cierre,
         QStringLiteral("Software Auxiliar"), {QStringLiteral("  Atención"), QStringLiteral(" Error Grave")}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fresh gives a new folder and clears the dialog record, and the menu is rebuilt below, so
        // no entry state leaks from one case into the next.
        fresh();
        menu = FakeMenu();
        create(c.missing, c.tools);
        EXPECT_EQ(c.result, ctl->comprobarActivacion());
        EXPECT_EQ(c.enabled, menu.enabledEntries());
        EXPECT_EQ(c.captions, captions());
        EXPECT_EQ(c.beeps, dialogs.beeps);
        EXPECT_EQ(c.closed ? 1 : 0, menu.closes);
        if (!c.captions.isEmpty()) {
            EXPECT_EQ(kMissingText, dialogs.shown.front().text);
            EXPECT_EQ(dialogs::Buttons::Ok, dialogs.shown.front().buttons);
        }
        if (c.closed) {
            EXPECT_EQ(kFatalText, dialogs.last().text);
        }
        // All the tables are open after a complete check, none of the missing ones otherwise.
        EXPECT_EQ(c.result == Resultado::BaseCompleta, dm->TParametros_carga.active());
        EXPECT_EQ(c.result == Resultado::BaseCompleta, dm->TComprobantes.active());
    }
}

TEST_F(MainController, FatalMessageHasItsNineLines)
{
    const QStringList lines = ControladorPrincipal::lineasErrorGrave();
    ASSERT_EQ(9, lines.size());
    EXPECT_EQ(kFatalText, lines.join(QLatin1Char('\r')));
    // Indexes 2, 5 and 7 are the blank separators. Joined with carriage returns, the nine lines
    // rebuild kFatalText.
    for (int empty : {2, 5, 7})
        EXPECT_TRUE(lines.at(empty).isEmpty()) << empty;
}

TEST_F(MainController, MissingFilesAreToldAtEveryActivation)
{
    // The notice is never remembered. Each of the three activations shows it again, one message
    // per call.
    create({QStringLiteral("Meses.DB")});
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Resultado::SoloRecuperacion, ctl->comprobarActivacion());
        EXPECT_EQ(static_cast<size_t>(i), dialogs.shown.size());
    }
    EXPECT_EQ(QStringLiteral("Recuperar desde copia de Respaldo"), menu.enabledEntries());
}

TEST_F(MainController, EntriesFollowTheFilesFromOneActivationToTheNext)
{
    create();
    const QString meses = base() + QStringLiteral("/Meses.DB");
    EXPECT_EQ(Resultado::BaseCompleta, ctl->comprobarActivacion());
    // The tables are closed first, so the rename works on a file that no table is holding.
    dm->CerrarTablas();
    ASSERT_TRUE(QFile::rename(meses, meses + QStringLiteral(".aparte")));
    EXPECT_EQ(Resultado::SoloRecuperacion, ctl->comprobarActivacion());
    EXPECT_EQ(QStringLiteral("Recuperar desde copia de Respaldo"), menu.enabledEntries());
    // A restore brings the file back: the next activation enables everything again.
    ASSERT_TRUE(QFile::rename(meses + QStringLiteral(".aparte"), meses));
    dialogs.shown.clear();
    EXPECT_EQ(Resultado::BaseCompleta, ctl->comprobarActivacion());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(kAllData + QStringLiteral("|Generar Copia de Respaldo|Recuperar desde copia de Respaldo"),
              menu.enabledEntries());
    EXPECT_TRUE(dm->TAgente.active());
}

TEST_F(MainController, SoftwareAuxiliarStaysDisabledWithTheToolsPresent)
{
    create();
    // The entry is set back to true before each call, so a false afterwards proves that this call
    // disabled it.
    menu.enabled[e::kSoftwareAuxiliar] = true;
    ctl->comprobarActivacion();
    EXPECT_FALSE(menu.enabled[e::kSoftwareAuxiliar]);
    menu.enabled[e::kSoftwareAuxiliar] = true;
    ctl->comprobarActivacion();
    EXPECT_FALSE(menu.enabled[e::kSoftwareAuxiliar]);
    // Choosing it installs nothing, asks nothing and leaves it disabled.
    menu.enabled[e::kSoftwareAuxiliar] = true;
    ctl->elegir(e::kSoftwareAuxiliar);
    EXPECT_FALSE(menu.enabled[e::kSoftwareAuxiliar]);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(menu.opened.isEmpty());
    EXPECT_TRUE(ctl->herramientasPresentes()) << "the zip tools are part of the program";
}

// Answers like the scripted service, but first lets the controller see an activation, as the
// main window does when a message box gives the activation back.
struct ReactivatingDialogs : dialogs::ScriptedDialogs {
    // Assigned after the controller is built, because the controller is built with this service.
    ControladorPrincipal* ctl = nullptr;
    std::vector<Resultado> nested;
    dialogs::Answer message(const QString& text, const QString& caption, dialogs::Buttons b, dialogs::Icon i) override
    {
        // Each message first runs a nested check, as the real window does when a message box gives
        // the activation back, and records that check's result.
        if (ctl)
            nested.push_back(ctl->comprobarActivacion());
        return ScriptedDialogs::message(text, caption, b, i);
    }
};

TEST_F(MainController, CheckDoesNotStartAgainFromItsOwnMessages)
{
    prepare({QStringLiteral("Meses.DB")});
    ReactivatingDialogs reactivating; // installed over the fixture's service
    ControladorPrincipal ctl(*dm, menu, &reactivating);
    ctl.setHerramientasPresentes(false);
    reactivating.ctl = &ctl;
    EXPECT_EQ(Resultado::Cierre, ctl.comprobarActivacion());
    EXPECT_EQ(2u, reactivating.shown.size());
    // Both nested checks return Omitida because a check is already running. Without that guard
    // each message would start a new check and show further messages.
    EXPECT_EQ(std::vector<Resultado>(2, Resultado::Omitida), reactivating.nested);
    EXPECT_EQ(2, reactivating.beeps);
    EXPECT_FALSE(ctl.comprobando());
    // Once it has ended, the next activation checks again.
    reactivating.ctl = nullptr;
    // With the nested calls switched off, a new check runs normally and adds its two messages,
    // four in all.
    EXPECT_EQ(Resultado::Cierre, ctl.comprobarActivacion());
    EXPECT_EQ(4u, reactivating.shown.size());
}

TEST_F(MainController, TableThatCannotBeOpenedIsReportedAndTheCheckEnds)
{
    create();
    dm->CerrarTablas();
    QFile damaged(base() + QStringLiteral("/Tipo_Sujeto.DB"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' replace the table's content, so the file still exists but cannot be opened
    // as a table.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    // A damaged file is still there: the entries are enabled, and the error is reported
    // with the application's general error report.
    EXPECT_EQ(Resultado::BaseCompleta, ctl->comprobarActivacion());
    ASSERT_EQ(1u, dialogs.shown.size());
    EXPECT_EQ(QStringLiteral("Ririzadidode"), dialogs.last().caption);
    EXPECT_EQ(dialogs::Icon::Error, dialogs.last().icon);
    EXPECT_EQ(kAllData + QStringLiteral("|Generar Copia de Respaldo|Recuperar desde copia de Respaldo"),
              menu.enabledEntries());
    // comprobando being false shows the failed open ended the check rather than leaving it marked
    // as running.
    EXPECT_FALSE(ctl->comprobando());
}

// Every entry that opens a screen, with the screen's class and whether it needs the agent.
const struct {
    const QString& entry;
    const char* screen;
    bool needsAgent;
} kScreenEntries[] = {
    {e::kDatosAgente, "TFAgente", false},
    {e::kPadronPercibidos, "TFRetenido", true},
    {e::kDeclaracionMensual, "TFAnticipo", true},
    {e::kImportarPadron, "TFCargarcont", true},
    {e::kImportarDeclaracion, "TCargar", true},
    {e::kReparacion, "TFReparacion", false},
    {e::kCopiaRespaldo, "TFCopia_Respaldo", false},
    {e::kRecuperar, "TFRecuperar_Backup", false},
    {e::kAcerca, "TOKBottomDlg", false},
};

TEST_F(MainController, EachEntryOpensItsScreenOnceTheAgentIsStored)
{
    create();
    // The agent is stored before the check, so the check finds a named agent and agenteCompleto
    // returns true.
    storeAgent(QStringLiteral("DISTRIBUIDORA DEL SUR SA"));
    ctl->comprobarActivacion();
    EXPECT_TRUE(ctl->agenteCompleto());
    for (const auto& c : kScreenEntries) {
        SCOPED_TRACE(c.entry.toStdString());
        menu.opened.clear();
        ctl->elegir(c.entry);
        EXPECT_EQ(QStringList{QString::fromLatin1(c.screen)}, menu.opened);
        // pantallaDe and requiereAgente are static lookups, so the table is checked against them
        // as well as against the screen actually opened.
        EXPECT_EQ(QString::fromLatin1(c.screen), ControladorPrincipal::pantallaDe(c.entry));
        EXPECT_EQ(c.needsAgent, ControladorPrincipal::requiereAgente(c.entry));
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainController, ScreensThatNeedTheAgentRefuseToOpenWithoutItsName)
{
    const struct {
        const char* name;
        std::function<void(MainController&)> agent;
        bool beforeCheck; // rows are stored before the check opens the queries (see the last test)
    } states[] = {
        {"no agent row", [](MainController&) {}, false},
        {"row without a name", [](MainController& t) { t.storeAgent(QString()); }, true},
        {"agent table closed", [](MainController& t) { t.dm->TAgente.close(); }, false},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        fresh();
        menu = FakeMenu();
        create();
        // The nameless row is written before the check. The other two states are set up after it,
        // on the tables the check has opened.
        if (s.beforeCheck)
            s.agent(*this);
        ctl->comprobarActivacion();
        if (!s.beforeCheck)
            s.agent(*this);
        EXPECT_FALSE(ctl->agenteCompleto());
        for (const auto& c : kScreenEntries) {
            SCOPED_TRACE(c.entry.toStdString());
            menu.opened.clear();
            dialogs.shown.clear();
            ctl->elegir(c.entry);
            // Screens that need the agent open nothing and show one fixed message. All other
            // screens open silently.
            if (c.needsAgent) {
                EXPECT_TRUE(menu.opened.isEmpty());
                ASSERT_EQ(1u, dialogs.shown.size());
                EXPECT_EQ(QStringLiteral("Debe completar los Datos del Agente de Percepción."), dialogs.last().text);
                EXPECT_EQ(QStringLiteral("Agentes de Percepción de IIBB"), dialogs.last().caption);
                EXPECT_EQ(dialogs::Buttons::Ok, dialogs.last().buttons);
            } else {
                EXPECT_EQ(QStringList{QString::fromLatin1(c.screen)}, menu.opened);
                EXPECT_TRUE(dialogs.shown.empty());
            }
        }
    }
}

TEST_F(MainController, BackupAndRepairRunWithTheTablesClosed)
{
    create();
    storeAgent(QStringLiteral("DISTRIBUIDORA DEL SUR SA"));
    ctl->comprobarActivacion();
    std::map<QString, bool> openWhileShown;
    // Records, while each screen is being shown, whether any of three sample tables is open.
    menu.whileShown = [this, &openWhileShown](const QString& screen) {
        openWhileShown[screen] = dm->TAgente.active() || dm->TDetalle.active() || dm->TParametros_carga.active();
    };
    for (const auto& c : kScreenEntries) {
        SCOPED_TRACE(c.entry.toStdString());
        ctl->elegir(c.entry);
        // Only repair and backup run with the tables closed, and every other screen finds them
        // open.
        const bool closed = c.entry == e::kReparacion || c.entry == e::kCopiaRespaldo;
        EXPECT_EQ(!closed, openWhileShown[QString::fromLatin1(c.screen)]);
        // Afterwards every table is open again.
        for (engine::Dataset* ds : {&dm->TAgente, &dm->TRetenido, &dm->TAnticipo, &dm->TDetalle, &dm->TAlicuotas,
                                    &dm->TTipo_Sujeto, &dm->TComprobantes, &dm->TParametros_carga})
            EXPECT_TRUE(ds->active()) << ds->name().toStdString();
    }
    EXPECT_TRUE(ctl->agenteCompleto());
}

TEST_F(MainController, TablesAreOpenedAgainWhenTheMaintenanceScreenFails)
{
    create();
    ctl->comprobarActivacion();
    menu.whileShown = [](const QString&) { throw std::runtime_error("falla de prueba"); };
    // The exception still leaves elegir, but the tables must be reopened on the way out.
    EXPECT_THROW(ctl->elegir(e::kReparacion), std::runtime_error);
    EXPECT_TRUE(dm->TAgente.active());
    EXPECT_TRUE(dm->TParametros_carga.active());
}

TEST_F(MainController, EntriesWithoutTheirScreenOpenNothingAndTouchNothing)
{
    create();
    storeAgent(QStringLiteral("DISTRIBUIDORA DEL SUR SA"));
    ctl->comprobarActivacion();
    // With no screens registered, elegir must stop before closing any tables, even for repair and
    // backup.
    menu.screens.clear();
    for (const auto& c : kScreenEntries) {
        SCOPED_TRACE(c.entry.toStdString());
        ctl->elegir(c.entry);
        EXPECT_TRUE(menu.opened.isEmpty());
        EXPECT_TRUE(dm->TParametros_carga.active()) << "tables closed for a screen that is not there";
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(0, menu.closes);
}

TEST_F(MainController, SalirClosesTheMainWindow)
{
    create();
    ctl->elegir(e::kSalir);
    EXPECT_EQ(1, menu.closes);
    EXPECT_TRUE(menu.opened.isEmpty());
    // An entry text the controller does not know does nothing: it causes no extra close and opens
    // no screen.
    ctl->elegir(QStringLiteral("&Nada"));
    EXPECT_EQ(1, menu.closes);
    EXPECT_TRUE(menu.opened.isEmpty());
}

// The user enters the agent's data, then makes a backup: the tables are closed for the backup
// and opened again afterwards, without any error.
// Disabled while TData1::CerrarTablas closes the datasets before the queries: the queries it
// opened (Qid, QTotales) still hold their statements, so detaching the files fails unseen and
// reopening them says "database Agente is already in use". Enable once the queries are closed
// first.
TEST_F(MainController, MaintenanceAfterStoringTheAgentReopensEveryTable)
{
    create();
    ctl->comprobarActivacion();
    // Stored after the check, unlike in the tests above, which is the order a user follows.
    storeAgent(QStringLiteral("DISTRIBUIDORA DEL SUR SA"));
    for (const QString* entry : {&e::kCopiaRespaldo, &e::kReparacion}) {
        SCOPED_TRACE(entry->toStdString());
        ctl->elegir(*entry);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.takeTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dm->TAgente.active());
        EXPECT_TRUE(ctl->agenteCompleto());
    }
}

} // namespace
