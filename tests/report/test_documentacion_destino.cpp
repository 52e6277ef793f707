// The destination of a declaration file: the default "ddjj" folder, the drive and folder chosen,
// "&Comenzar" with the diskette warning and the empty-diskette prompt, the outcome messages, the
// presentation copies printed after the file, and failures that must never look like a success.

#include "base_de_prueba.h"
#include "pdf_texto.h"

#include "output/archivo_declaracion.h"
#include "output/controlador_destino.h"
#include "output/destino_ddjj_dialog.h"
#include "output/form_resumen_qt.h"
#include "output/formularios_qt.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/drives/simulated_drive.h"
#include "report/print_error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <deque>
#include <gtest/gtest.h>

namespace {

using Resultado = salida::ControladorDestino::Resultado;
using dialogs::Answer;

// The drives of a machine whose diskette drive is simulated: "A:" holds the diskettes of a
// SimulatedDrive, "C:" is the root of the file system. Readings of the free space of "A:" can be
// forced for a while (a diskette that seems empty at the prompt and is full when the writer looks).
class Unidades : public drives::Drives {
public:
    // The simulated diskettes live under carpeta. Drive C needs no setup because it is the real
    // root.
    explicit Unidades(const QString& carpeta) : disquetera(carpeta) {}
    drives::SimulatedDrive disquetera;
    // Each entry is returned once, in order, as the next free-space reading of A:. The simulated
    // drive is asked only after the list is used up.
    std::deque<std::optional<qint64>> lecturasForzadas;

    QStringList letters() override { return {QStringLiteral("A:"), QStringLiteral("C:")}; }
    // Drive C maps to the real file-system root. Every other drive is answered by the simulated
    // drive.
    QString root(const QString& drive) override
    {
        if (drives::driveName(drive) == QLatin1String("C:"))
            return QDir::rootPath();
        return disquetera.root(drive);
    }
    // Forced readings come first and apply to A: only. C: reports no value, and other readings
    // come from the simulated drive.
    std::optional<qint64> freeSpace(const QString& drive) override
    {
        if (drives::driveName(drive) == QLatin1String("A:") && !lecturasForzadas.empty()) {
            const auto v = lecturasForzadas.front();
            lecturasForzadas.pop_front();
            return v;
        }
        if (drives::driveName(drive) == QLatin1String("C:"))
            return std::nullopt;
        return disquetera.freeSpace(drive);
    }
};

// Answers from the script. Before an OK to "Por Favor Inserte un Disquete Vacio." counts, the user
// puts the next diskette of `enMano` into the drive (a capacity; 0: takes the diskette out and
// puts none in).
class Dialogos : public dialogs::ScriptedDialogs {
public:
    // Null means the answers never change the diskette.
    drives::SimulatedDrive* disquetera = nullptr;
    std::deque<qint64> enMano;
    std::vector<int> ocupado; // depth of the busy cursor at each message
    std::function<void()> alMostrar; // runs as each message is shown
    int pedidos = 0;                 // empty-diskette prompts shown
    // Records the busy depth and runs the hook before taking the scripted answer. The diskette
    // changes only when the final answer to the empty-diskette prompt is OK.
    Answer message(const QString& text, const QString& caption, dialogs::Buttons buttons, dialogs::Icon icon) override
    {
        ocupado.push_back(busyDepth);
        if (alMostrar)
            alMostrar();
        Answer a = ScriptedDialogs::message(text, caption, buttons, icon);
        // A prompt that never ends would hang the test: after ten, the user gives up.
        if (text == salida::ControladorDestino::kInserteDisqueteVacio && ++pedidos > 10)
            a = Answer::Cancel;
        // A Cancel forced by the ten-prompt limit skips this. Example: enMano {0, kDisqueteVacio}:
        // the first OK ejects, the second inserts an empty diskette. Once enMano is empty, further
        // OKs leave the drive as it is.
        if (disquetera && text == salida::ControladorDestino::kInserteDisqueteVacio && a == Answer::Ok &&
            !enMano.empty()) {
            const qint64 capacidad = enMano.front();
            enMano.pop_front();
            if (capacidad > 0)
                disquetera->insert(capacidad);
            else
                disquetera->eject();
        }
        return a;
    }
};

// A machine without a printer: the copies go to the declaration's PDF in the "ddjj" folder.
class SinImpresora : public salida::ServicioImpresion {
protected:
    // An empty name is what the printing service treats as having no printer, so the copies go to
    // the declaration's PDF.
    QString impresoraPredeterminada() const override { return {}; }
};

const QString kRaiz = QStringLiteral("2000000000120070500");
const QString kArchivo = kRaiz + QStringLiteral("01.per");
const QString kTitulo = QStringLiteral("Agentes de Percepción de IIBB");

struct Destino : ::testing::Test {
    BaseDePrueba base;
    Dialogos dlg; // after the base: this one answers
    QTemporaryDir tmp;
    // Built from tmp's path, so tmp is declared before it.
    Unidades unidades{tmp.path() + QStringLiteral("/disquetera")};
    // Built from base and unidades, which are declared above it and so already exist.
    salida::ControladorDestino c{base.dm(), unidades};
    QStringList impresos; // control codes the printing hook was called with
    std::function<QString()> alImprimir;

    void SetUp() override
    {
        dlg.disquetera = &unidades.disquetera;
        base.agente();
        base.persona(BaseDePrueba::kCuitPersona, QStringLiteral("FERRETERIA LOS ANDES SRL"));
        base.declaracion(2007, 5);
        base.linea(3, 1000, 2.5, 25);
        base.linea(9, 400, 2.5, 10);
        // Takes the place of printing the copies. It records the control code it is given and
        // returns alImprimir's text (empty when no hook is set). An exception thrown by the hook
        // reaches the controller.
        c.setImprimirCopias([this](const QString& codigo) {
            impresos << codigo;
            return alImprimir ? alImprimir() : QString();
        });
        // Every test starts from the controller's default drive and folder.
        c.alActivar();
    }

    QString ddjj() const { return base.carpetaBase() + QStringLiteral("/ddjj"); }
    QString codigo()
    {
        return salida::GeneradorDeclaracion(base.dm(), unidades).codigoDeControl();
    }
    QStringList archivos(const QString& carpeta) const { return QDir(carpeta).entryList(QDir::Files); }
    // Reads the file as Latin-1 and splits it on CRLF, dropping empty pieces. A file that cannot
    // be opened gives an empty list.
    QStringList lineas(const QString& ruta) const
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// --- where the file goes ----------------------------------------------------------------------

TEST_F(Destino, CadaAperturaVuelveALaUnidadCYALaCarpetaDdjjDeLaBaseQueSeCreaSiFalta)
{
    // After alActivar the destination is drive C and the ddjj folder next to the database, with
    // both drives listed.
    EXPECT_EQ(c.unidad(), QStringLiteral("C:"));
    EXPECT_EQ(c.carpeta(), QDir::toNativeSeparators(ddjj()));
    EXPECT_EQ(c.carpetaBase(), base.carpetaBase());
    EXPECT_EQ(c.unidades(), (QStringList{QStringLiteral("A:"), QStringLiteral("C:")}));

    // What was chosen before is forgotten on the next opening.
    c.elegirUnidad(QStringLiteral("A:"));
    c.alActivar();
    EXPECT_EQ(c.unidad(), QStringLiteral("C:"));
    EXPECT_EQ(c.carpeta(), QDir::toNativeSeparators(ddjj()));

    // A folder of the same name in capitals is the default folder; a missing one is created.
    const struct {
        const char* existente;
        const char* esperada;
    } casos[] = {{"DDJJ", "DDJJ"}, {"Ddjj", "Ddjj"}, {nullptr, "ddjj"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.esperada);
        // Removes a ddjj folder in any letter case, so each case starts with only the folder it
        // makes (or none).
        for (const QString& d : QDir(base.carpetaBase()).entryList({QStringLiteral("[dD][dD][jJ][jJ]")}, QDir::Dirs))
            ASSERT_TRUE(QDir(base.carpetaBase() + QLatin1Char('/') + d).removeRecursively());
        if (caso.existente) {
            ASSERT_TRUE(QDir(base.carpetaBase()).mkdir(QString::fromLatin1(caso.existente)));
        }
        c.alActivar();
        const QString esperada = base.carpetaBase() + QLatin1Char('/') + QString::fromLatin1(caso.esperada);
        EXPECT_EQ(c.carpeta(), QDir::toNativeSeparators(esperada));
        EXPECT_TRUE(QFileInfo(esperada).isDir());
    }
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(Destino, DirectorioPorDefectoVuelveDeCualquierUnidadYCarpeta)
{
    // A lower-case name is used too. Whichever drive and folder were chosen, directorioPorDefecto
    // goes back to C and ddjj.
    for (const QString& unidad : {QStringLiteral("A:"), QStringLiteral("c")}) {
        c.elegirUnidad(unidad);
        c.elegirCarpeta(tmp.path());
        c.directorioPorDefecto();
        EXPECT_EQ(c.unidad(), QStringLiteral("C:"));
        EXPECT_EQ(c.carpeta(), QDir::toNativeSeparators(ddjj()));
    }
}

TEST_F(Destino, LasCarpetasDeLaDisqueteraSeNombranDesdeA)
{
    unidades.disquetera.insert(salida::kDisqueteVacio);
    // The folder on disk that backs diskette number 1.
    const QString raiz = unidades.disquetera.disketteFolder(1);
    QDir().mkpath(raiz + QStringLiteral("/sub/otra"));

    c.elegirUnidad(QStringLiteral("a"));
    EXPECT_EQ(c.unidad(), QStringLiteral("A:"));
    // On A the destination is named from "A:\" and not by where it lies on disk. carpetaEnDisco
    // gives the path on disk.
    EXPECT_EQ(c.carpeta(), QStringLiteral("A:\\"));
    EXPECT_EQ(c.carpetaEnDisco(), QDir::toNativeSeparators(raiz));

    const struct {
        QString elegida;
        QString carpeta; // as given to the writer
    } casos[] = {
        {raiz + QStringLiteral("/sub/otra"), QStringLiteral("A:\\sub\\otra")},
        {raiz + QStringLiteral("/sub/"), QStringLiteral("A:\\sub")},
        {raiz, QStringLiteral("A:\\")},
        {tmp.path(), QStringLiteral("A:\\")}, // outside the diskette: nothing changes
        {QString(), QStringLiteral("A:\\")},
    };
    // Each case changes c in turn. A trailing slash is dropped, so raiz + "/sub/" becomes A:\sub.
    // The path outside the diskette and the empty path keep the previous choice.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.elegida.toStdString());
        c.elegirCarpeta(caso.elegida);
        EXPECT_EQ(c.carpeta(), caso.carpeta);
    }
    c.elegirCarpeta(raiz + QStringLiteral("/sub"));
    EXPECT_EQ(c.carpetaEnDisco(), QDir::toNativeSeparators(raiz + QStringLiteral("/sub")));

    // Without a diskette there is nothing to show, and the destination stays the drive.
    unidades.disquetera.eject();
    c.elegirUnidad(QStringLiteral("A:"));
    EXPECT_EQ(c.carpeta(), QStringLiteral("A:\\"));
    EXPECT_TRUE(c.carpetaEnDisco().isEmpty());

    // On drive C a folder is its own path.
    c.elegirUnidad(QStringLiteral("C:"));
    // On C the folder is the native form of the real path. A trailing slash is dropped here too.
    EXPECT_EQ(c.carpeta(), QDir::toNativeSeparators(QDir::rootPath()));
    c.elegirCarpeta(tmp.path() + QStringLiteral("/"));
    EXPECT_EQ(c.carpeta(), QDir::toNativeSeparators(tmp.path()));
    EXPECT_EQ(c.carpetaEnDisco(), c.carpeta());
}

// --- "&Comenzar" into a folder -----------------------------------------------------------------

TEST_F(Destino, EnUnaCarpetaEscribeUnArchivoSinPreguntarYDiceLoQueGenero)
{
    // The notice the printing hook returns in the third case. The controller shows it before its
    // own success message.
    const QString pdf = QStringLiteral("No hay una impresora instalada. Las páginas se guardaron en el archivo:\r/x.pdf");
    const struct {
        bool imprime;
        QString aviso; // what the printing says about where the pages went
        QStringList mensajes;
    } casos[] = {
        {false, {}, {salida::ControladorDestino::kGenerada}},
        {true, {}, {salida::ControladorDestino::kGeneradaConFormularios}},
        {true, pdf, {pdf, salida::ControladorDestino::kGeneradaConFormularios}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensajes.join(QLatin1Char('|')).toStdString());
        impresos.clear();
        dlg.shown.clear();
        alImprimir = [&] { return caso.aviso; };
        // Reset every round, so ddjj is the destination again.
        c.alActivar();
        c.setImprimeFormularios(caso.imprime);

        ASSERT_EQ(c.comenzar(), Resultado::Generado);
        // Starting again overwrites the file of the same name: always one file.
        EXPECT_EQ(archivos(ddjj()), QStringList{kArchivo});
        EXPECT_EQ(c.archivosEscritos(), QStringList{ddjj() + QLatin1Char('/') + kArchivo});
        const QStringList l = lineas(ddjj() + QLatin1Char('/') + kArchivo);
        ASSERT_FALSE(l.isEmpty());
        // The file starts with a D1 line, ends with Eof and has no CONT line.
        EXPECT_EQ(l.first(), QStringLiteral("D1"));
        EXPECT_EQ(l.last(), QStringLiteral("Eof"));
        EXPECT_FALSE(l.contains(QStringLiteral("CONT")));

        EXPECT_EQ(dlg.takeTexts(), caso.mensajes);
        // The hook runs only when forms are asked for, and it gets the declaration's control code.
        EXPECT_EQ(impresos, caso.imprime ? QStringList{codigo()} : QStringList{});
        EXPECT_EQ(dlg.busyDepth, 0);
    }
    // A folder destination never inserts a diskette into the drive.
    EXPECT_TRUE(unidades.disquetera.inserted() == 0);
}

TEST_F(Destino, LosMensajesLlevanElTituloDelProgramaYUnBotonAceptar)
{
    c.setImprimeFormularios(false);
    ASSERT_EQ(c.comenzar(), Resultado::Generado);
    ASSERT_EQ(dlg.shown.size(), 1u);
    // The success text ends with a blank.
    EXPECT_EQ(dlg.last().text, QStringLiteral("Se ha generado la Declaración Jurada "));
    EXPECT_EQ(dlg.last().caption, kTitulo);
    EXPECT_EQ(dlg.last().buttons, dialogs::Buttons::Ok);
    // No busy cursor while the user reads a message.
    EXPECT_EQ(dlg.ocupado, std::vector<int>{0});
}

TEST_F(Destino, ComenzarVuelveAPonerLaDeclaracionYSuPrimeraLinea)
{
    // Adds a June declaration, which becomes the current record.
    base.declaracion(2007, 6); // another declaration exists after May
    // Moves back to May, so May is generated while a later declaration also exists.
    ASSERT_TRUE(base.dm().TAnticipo.findKey({2007, 5, 0}));
    base.dm().TDetalle.last();
    // With two lines, last() leaves the detail cursor at recNo 1.
    ASSERT_EQ(base.dm().TDetalle.recNo(), 1);
    ASSERT_EQ(c.comenzar(), Resultado::Generado);
    // After comenzar, both cursors have been put back: TAnticipo on May, and TDetalle on its first
    // line (recNo 0).
    EXPECT_EQ(base.dm().TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger(), 5);
    EXPECT_EQ(base.dm().TDetalle.recNo(), 0);
}

// --- failures -----------------------------------------------------------------------------------

TEST_F(Destino, UnaEscrituraQueFallaMuestraSuErrorYNuncaElExito)
{
    // A file where a folder is expected, and a path that was never created. Both must be reported
    // as a missing destination folder.
    QFile archivo(tmp.path() + QStringLiteral("/no-es-carpeta"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    const QString inexistente = tmp.path() + QStringLiteral("/borrada");

    for (const QString& destino : {archivo.fileName(), inexistente}) {
        SCOPED_TRACE(destino.toStdString());
        dlg.shown.clear();
        c.elegirCarpeta(destino);
        c.setImprimeFormularios(true);
        // The error comes before anything is written or printed, even though forms were asked for.
        EXPECT_EQ(c.comenzar(), Resultado::Error);
        ASSERT_EQ(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.last().text,
                  QStringLiteral("No existe la carpeta de destino %1.").arg(QDir::toNativeSeparators(destino)));
        EXPECT_EQ(dlg.last().icon, dialogs::Icon::Error);
        EXPECT_TRUE(impresos.isEmpty());
        EXPECT_TRUE(c.archivosEscritos().isEmpty());
        EXPECT_EQ(dlg.busyDepth, 0);
    }
    // The stray file is left alone, and no other file appeared in tmp.
    EXPECT_TRUE(archivos(tmp.path()).contains(QStringLiteral("no-es-carpeta")));
    EXPECT_EQ(archivos(tmp.path()).size(), 1);
}

TEST_F(Destino, UnaImpresionQueFallaSeMuestraYNoSeDaPorGeneradoConFormularios)
{
    const QString fallo = QStringLiteral("La impresora «Oficina» no aceptó el trabajo «Declaración Jurada».");
    // The hook throws report::PrintError, and the controller shows the error's text as its only
    // message.
    alImprimir = [&]() -> QString { throw report::PrintError(fallo); };
    c.setImprimeFormularios(true);
    // Error rather than Generado: the forms were asked for and could not be printed.
    EXPECT_EQ(c.comenzar(), Resultado::Error);
    EXPECT_EQ(dlg.takeTexts(), QStringList{fallo});
    EXPECT_EQ(dlg.busyDepth, 0);
    // The file itself was written; the copies can be printed later on their own.
    EXPECT_EQ(archivos(ddjj()), QStringList{kArchivo});
}

TEST_F(Destino, SinDatosDelAgenteNoSeEscribeNada)
{
    // Deleting the only agent record leaves the controller with no agent data.
    auto& ag = base.dm().TAgente;
    ag.first();
    ag.del();
    EXPECT_EQ(c.comenzar(), Resultado::Error);
    EXPECT_EQ(dlg.takeTexts(),
              QStringList{QStringLiteral("Faltan los datos del Agente: cárguelos antes de generar la Declaración Jurada.")});
    EXPECT_TRUE(archivos(ddjj()).isEmpty());
}

// --- "&Comenzar" on drive A ---------------------------------------------------------------------

TEST_F(Destino, LaDisqueteraAdvierteYPideUnDisqueteVacioHastaQueLoHayaOElUsuarioCancele)
{
    const QString advertencia = QStringLiteral("Ud. ha seleccionado una Unidad de Disco, donde el Aplicativo Generará "
                                               "más de un Disco.\r\r¿Está Seguro de Continuar?");
    const QString vacio = QStringLiteral("Por Favor Inserte un Disquete Vacio.");
    const QString generada = salida::ControladorDestino::kGenerada;
    // One byte less than an empty diskette, so the prompt does not accept it and asks again.
    const qint64 lleno = salida::kDisqueteVacio - 1;
    const struct {
        const char* nombre;
        std::vector<qint64> enMano; // the diskette put in before each OK to the prompt; 0: none
        std::vector<Answer> respuestas;
        Resultado resultado;
        QStringList mensajes;
        int disqueteEscrito; // the diskette that got the file, 0 none
    } casos[] = {
        {"advertencia contestada No", {salida::kDisqueteVacio}, {Answer::No}, Resultado::Declinado, {advertencia}, 0},
        {"primer pedido cancelado", {salida::kDisqueteVacio}, {Answer::Yes, Answer::Cancel}, Resultado::Declinado,
         {advertencia, vacio}, 0},
        {"disquete vacío al primer pedido", {salida::kDisqueteVacio}, {Answer::Yes, Answer::Ok}, Resultado::Generado,
         {advertencia, vacio, generada}, 1},
        {"un disquete usado y después uno vacío", {lleno, salida::kDisqueteVacio + 5000},
         {Answer::Yes, Answer::Ok, Answer::Ok}, Resultado::Generado, {advertencia, vacio, vacio, generada}, 2},
        {"sin disquete el pedido se repite", {0, 0, salida::kDisqueteVacio},
         {Answer::Yes, Answer::Ok, Answer::Ok, Answer::Ok}, Resultado::Generado,
         {advertencia, vacio, vacio, vacio, generada}, 1},
        {"usado, y cancelado al pedido siguiente", {lleno, lleno}, {Answer::Yes, Answer::Ok, Answer::Ok, Answer::Cancel},
         Resultado::Declinado, {advertencia, vacio, vacio, vacio}, 0},
    };
    // Example, "un disquete usado y después uno vacío": Yes to the warning; the first OK inserts
    // the used diskette (number 1) and the prompt repeats; the second OK inserts a larger one
    // (number 2), which gets the file. Ejects do not count as insertions, so in "sin disquete el
    // pedido se repite" the file is on diskette 1.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case gets its own drive folder and controller, so diskettes from one case do not
        // carry over to the next.
        QTemporaryDir carpeta;
        Unidades propias(carpeta.path());
        dlg.disquetera = &propias.disquetera;
        dlg.enMano.assign(caso.enMano.begin(), caso.enMano.end());
        dlg.shown.clear();
        // Reset so the ten-prompt limit counts per case.
        dlg.pedidos = 0;
        for (Answer a : caso.respuestas)
            dlg.answer(a);
        salida::ControladorDestino d(base.dm(), propias);
        d.alActivar();
        d.elegirUnidad(QStringLiteral("A:"));
        d.setImprimeFormularios(false);

        EXPECT_EQ(d.comenzar(), caso.resultado);
        ASSERT_GE(dlg.shown.size(), 1u);
        EXPECT_EQ(dlg.shown[0].caption, QStringLiteral("Advertencia"));
        EXPECT_EQ(dlg.shown[0].buttons, dialogs::Buttons::YesNo);
        for (const auto& s : dlg.shown)
            if (s.text == vacio) {
                // Every empty-diskette prompt is captioned as disk 1, however many times it
                // repeats.
                EXPECT_EQ(s.caption, QStringLiteral("Rótulo - Disco N° 1"));
                EXPECT_EQ(s.buttons, dialogs::Buttons::OkCancel);
            }
        EXPECT_EQ(dlg.takeTexts(), caso.mensajes);

        // Finds the highest-numbered diskette holding any file, or 0 when none has one.
        int conArchivo = 0;
        for (int n = 1; n <= propias.disquetera.inserted(); ++n)
            if (!QDir(propias.disquetera.disketteFolder(n)).entryList(QDir::Files).isEmpty())
                conArchivo = n;
        EXPECT_EQ(conArchivo, caso.disqueteEscrito);
        if (caso.disqueteEscrito) {
            const QString ruta = propias.disquetera.disketteFolder(caso.disqueteEscrito) + QLatin1Char('/') + kArchivo;
            EXPECT_EQ(d.archivosEscritos(), QStringList{ruta});
            const QStringList l = lineas(ruta);
            ASSERT_FALSE(l.isEmpty());
            EXPECT_EQ(l.last(), QStringLiteral("Eof"));
        }
        // A diskette destination writes nothing into ddjj.
        EXPECT_TRUE(archivos(ddjj()).isEmpty());
        EXPECT_EQ(dlg.busyDepth, 0);
    }
    // propias was local to the loop, so the pointer is cleared before dlg outlives it.
    dlg.disquetera = nullptr;
}

TEST_F(Destino, SiElEscritorDeDisquetesNoPuedeSeguirNoSeGeneraLaDeclaracion)
{
    // The diskette read as empty at the prompt and as full when the writer starts ("Debe
    // Insertar ..."), or a volume change the user cancelled: the writer gives up.
    const QString sinEspacio = QStringLiteral("Debe Insertar un Diskette con suficiente espacio");
    // The drive already holds an empty diskette. The two forced readings make A: look empty at the
    // prompt and then show only 10250 bytes free.
    unidades.disquetera.insert(salida::kDisqueteVacio);
    unidades.lecturasForzadas = {salida::kDisqueteVacio, 10250};
    // Yes to the warning and OK to the prompt. The writer's message and the final failure follow
    // without needing more answers.
    dlg.answer(Answer::Yes);
    dlg.answer(Answer::Ok);
    c.elegirUnidad(QStringLiteral("A:"));
    c.setImprimeFormularios(true);
    // NoGenerado, not Error or Declinado, and no copies are printed.
    EXPECT_EQ(c.comenzar(), Resultado::NoGenerado);
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_EQ(dlg.last().caption, kTitulo);
    const QStringList textos = dlg.takeTexts();
    // The warning, the prompt, the writer's complaint, then the failure message.
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos[2], sinEspacio);
    EXPECT_EQ(textos[3], QStringLiteral("No se ha podido generar la Declaración Jurada"));
    EXPECT_TRUE(impresos.isEmpty());
    // The diskette is left without any file.
    EXPECT_TRUE(QDir(unidades.disquetera.disketteFolder(1)).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(dlg.busyDepth, 0);
}

// --- the screen -----------------------------------------------------------------------------------

struct DestinoPantalla : Destino {
    // The screen prints through a service with no printer, so its copies go to the PDF in ddjj.
    SinImpresora sinImpresora;
    std::unique_ptr<TFDestinoDDJJ> s;

    void SetUp() override
    {
        Destino::SetUp();
        // Built after Destino::SetUp, so the data and drives are ready. It works through its own
        // controller, not through c.
        s = std::make_unique<TFDestinoDDJJ>(base.dm(), unidades, sinImpresora);
    }
    // Destroys the screen before the fixture's other members.
    void TearDown() override { s.reset(); }
    void mostrar()
    {
        s->show();
        // Lets the show and its queued events run before the widgets are checked.
        QApplication::processEvents();
    }
    QString elegidaEnArbol() const
    {
        auto* m = qobject_cast<QFileSystemModel*>(s->listaDeCarpetas()->model());
        // A view without a QFileSystemModel gives an empty string.
        return m ? QDir::toNativeSeparators(m->filePath(s->listaDeCarpetas()->currentIndex())) : QString();
    }
    void elegirUnidad(const QString& u)
    {
        const int i = s->listaDeUnidades()->findText(u);
        ASSERT_GE(i, 0);
        s->listaDeUnidades()->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted here to act as the user.
        Q_EMIT s->listaDeUnidades()->activated(i);
    }
};

TEST_F(DestinoPantalla, MuestraElPeriodoYElDestinoPorDefecto)
{
    mostrar();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Destino de la Declaración Jurada"));
    QStringList grupos;
    for (QGroupBox* g : s->findChildren<QGroupBox*>())
        grupos << g->title();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("  Datos de la Declaración Jurada a Presentar  "),
                                   QStringLiteral("Destino de la Declaración")}));
    QStringList etiquetas;
    for (QLabel* l : s->findChildren<QLabel*>())
        etiquetas << l->text();
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Año")));
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("Mes")));

    // Year, month with two digits and the month's name, none of them editable.
    auto* datos = s->findChild<QGroupBox*>(QStringLiteral("DatosDeclaracion"));
    ASSERT_NE(datos, nullptr);
    QStringList periodo;
    for (QLineEdit* e : datos->findChildren<QLineEdit*>()) {
        periodo << e->text();
        EXPECT_TRUE(e->isReadOnly());
    }
    EXPECT_EQ(periodo, (QStringList{QStringLiteral("2007"), QStringLiteral("05"), QStringLiteral("mayo")}));

    QStringList botones;
    for (QPushButton* b : s->findChildren<QPushButton*>())
        botones << b->text();
    EXPECT_EQ(botones, (QStringList{QStringLiteral("Directorio por Defecto"), QStringLiteral("&Comenzar"),
                                    QStringLiteral("&Volver")}));

    QComboBox* u = s->listaDeUnidades();
    ASSERT_EQ(u->count(), 2);
    EXPECT_EQ(u->itemText(0), QStringLiteral("A:"));
    EXPECT_EQ(u->itemText(1), QStringLiteral("C:"));
    // Drive C is selected, the label shows ddjj, and the tree's current folder is ddjj too.
    EXPECT_EQ(u->currentText(), QStringLiteral("C:"));
    EXPECT_EQ(s->carpetaElegida()->text(), QDir::toNativeSeparators(ddjj()));
    EXPECT_TRUE(s->listaDeCarpetas()->isVisible());
    EXPECT_EQ(elegidaEnArbol(), QDir::toNativeSeparators(ddjj()));
}

TEST_F(DestinoPantalla, LaUnidadYLaCarpetaElegidasSeMuestranYDirectorioPorDefectoVuelve)
{
    mostrar();
    // No diskette in A: nothing to list, the destination is the drive.
    elegirUnidad(QStringLiteral("A:"));
    EXPECT_EQ(s->carpetaElegida()->text(), QStringLiteral("A:\\"));
    // The folder list is hidden while there is no diskette to list.
    EXPECT_FALSE(s->listaDeCarpetas()->isVisible());

    // With a diskette in, its folders are listed from its root.
    unidades.disquetera.insert(salida::kDisqueteVacio);
    QDir().mkpath(unidades.disquetera.disketteFolder(1) + QStringLiteral("/sub"));
    // Choosing A again reloads the list now that a diskette is in.
    elegirUnidad(QStringLiteral("A:"));
    EXPECT_TRUE(s->listaDeCarpetas()->isVisible());
    auto* m = qobject_cast<QFileSystemModel*>(s->listaDeCarpetas()->model());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(QDir::toNativeSeparators(m->filePath(s->listaDeCarpetas()->rootIndex())),
              QDir::toNativeSeparators(unidades.disquetera.disketteFolder(1)));
    // Picking a folder in the tree updates both the label and the screen's controller, named from
    // A:.
    s->listaDeCarpetas()->setCurrentIndex(m->index(unidades.disquetera.disketteFolder(1) + QStringLiteral("/sub")));
    EXPECT_EQ(s->carpetaElegida()->text(), QStringLiteral("A:\\sub"));
    EXPECT_EQ(s->controlador().carpeta(), QStringLiteral("A:\\sub"));

    // Directorio por Defecto brings back drive C, the ddjj folder and its selection in the tree.
    QTest::mouseClick(s->botonPorDefecto(), Qt::LeftButton);
    EXPECT_EQ(s->listaDeUnidades()->currentText(), QStringLiteral("C:"));
    EXPECT_EQ(s->carpetaElegida()->text(), QDir::toNativeSeparators(ddjj()));
    EXPECT_TRUE(s->listaDeCarpetas()->isVisible());
    EXPECT_EQ(elegidaEnArbol(), QDir::toNativeSeparators(ddjj()));

    // A folder chosen in the list is the destination.
    const QString otra = tmp.path() + QStringLiteral("/otra");
    ASSERT_TRUE(QDir().mkpath(otra));
    s->listaDeCarpetas()->setCurrentIndex(m->index(otra));
    EXPECT_EQ(s->carpetaElegida()->text(), QDir::toNativeSeparators(otra));
    // Comenzar writes into the chosen folder and leaves ddjj empty.
    QTest::mouseClick(s->botonComenzar(), Qt::LeftButton);
    EXPECT_EQ(archivos(otra), QStringList{kArchivo});
    EXPECT_TRUE(archivos(ddjj()).isEmpty());

    // The next opening starts from the default again.
    mostrar();
    EXPECT_EQ(s->carpetaElegida()->text(), QDir::toNativeSeparators(ddjj()));
}

TEST_F(DestinoPantalla, ComenzarEscribeImprimeAvisaYCierra)
{
    const struct {
        bool imprime;
        QString exito;
    } casos[] = {{false, QStringLiteral("Se ha generado la Declaración Jurada ")},
                 {true, QStringLiteral("Se ha generado la Declaración Jurada y los Formularios de Presentación")}};
    const QString pdf = ddjj() + QLatin1Char('/') + kRaiz + salida::kSufijoFormularios;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.imprime);
        // Removes the forms PDF so the case without forms can check that it was not created.
        QFile::remove(pdf);
        s->setImprimeFormularios(caso.imprime);
        mostrar();
        std::vector<bool> habilitado;
        // Records Comenzar's enabled state at each message shown during the click.
        dlg.alMostrar = [&] { habilitado.push_back(s->botonComenzar()->isEnabled()); };
        QTest::mouseClick(s->botonComenzar(), Qt::LeftButton);
        dlg.alMostrar = {};

        EXPECT_FALSE(s->isVisible());
        EXPECT_EQ(s->result(), QDialog::Accepted);
        // Comenzar is enabled again once the action ends, even though the screen has closed.
        EXPECT_TRUE(s->botonComenzar()->isEnabled());
        // Filtered to .per, because the forms PDF can also be in the folder.
        EXPECT_EQ(archivos(ddjj()).filter(QStringLiteral(".per")), QStringList{kArchivo});
        const QStringList textos = dlg.takeTexts();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.last(), caso.exito);
        for (bool h : habilitado)
            EXPECT_FALSE(h); // "&Comenzar" is off while it runs
        if (caso.imprime) {
            // No printer here: the two copies are in the declaration's PDF, and the user is told.
            ASSERT_EQ(textos.size(), 2);
            EXPECT_TRUE(textos[0].contains(QDir::toNativeSeparators(pdf))) << textos[0].toStdString();
            ASSERT_EQ(pdf::cantidadDePaginas(pdf), 2);
            EXPECT_TRUE(pdf::texto(pdf, 1).contains(TFormResumen::kParaVelq));
            EXPECT_TRUE(pdf::texto(pdf, 1).contains(codigo()));
            EXPECT_TRUE(pdf::texto(pdf, 2).contains(TFormResumen::kParaAgente));
        } else {
            EXPECT_EQ(textos.size(), 1);
            EXPECT_FALSE(QFileInfo::exists(pdf));
        }
        EXPECT_EQ(dlg.busyDepth, 0);
    }
}

TEST_F(DestinoPantalla, UnFalloOUnaNegativaDejanLaPantallaAbiertaYComenzarHabilitado)
{
    QFile archivo(tmp.path() + QStringLiteral("/no-es-carpeta"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    const struct {
        const char* nombre;
        std::function<void()> preparar;
        QStringList mensajes;
    } casos[] = {
        {"el destino es un archivo",
         [&] { s->controlador().elegirCarpeta(archivo.fileName()); },
         {QStringLiteral("No existe la carpeta de destino %1.").arg(QDir::toNativeSeparators(archivo.fileName()))}},
        {"la advertencia de la disquetera contestada No",
         [&] {
             elegirUnidad(QStringLiteral("A:"));
             dlg.answer(Answer::No);
         },
         {salida::ControladorDestino::kAdvertenciaDisquetera}},
    };
    // In both cases the screen stays open with Comenzar usable. The first shows only the
    // missing-folder error, the second only the diskette warning.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        s->setImprimeFormularios(true);
        mostrar();
        caso.preparar();
        QTest::mouseClick(s->botonComenzar(), Qt::LeftButton);
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(s->botonComenzar()->isEnabled());
        EXPECT_EQ(dlg.takeTexts(), caso.mensajes);
        EXPECT_TRUE(archivos(ddjj()).isEmpty());
        EXPECT_EQ(dlg.busyDepth, 0);
    }
    // Volver closes the screen with a Rejected result.
    QTest::mouseClick(s->botonVolver(), Qt::LeftButton);
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), QDialog::Rejected);
}

} // namespace
