// The declaration file spread over diskettes: the start check, the volume change point, both
// prompt wordings, the resume check, "CONT" and "D<n>" lines, and the volume names.
//
// Each case first writes the same declaration into a folder (one file, the reference) and then
// onto simulated diskettes whose capacities are chosen from the reference's byte offsets, so that
// the free space falls to the change point exactly before a chosen record.

#include "output/archivo_declaracion.h"
#include "output/declaracion_de_prueba.h"
#include "platform/drives/simulated_drive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using dialogs::Answer;
using dialogs::Buttons;
using prueba::BaseDePrueba;
using salida::GeneradorDeclaracion;
using salida::kPuntoDeCambio;

// Text of the refusal shown when a diskette has too little free room, at the start and on resuming
// alike.
const QString kSinEspacio = QStringLiteral("Debe Insertar un Diskette con suficiente espacio");
const QString kTitulo = QStringLiteral("Agentes de Percepción de IIBB");
const QString kNombre1 = QStringLiteral("200000000012007050001.per");
const QString kNombre2 = QStringLiteral("200000000012007050002.per");
const QString kNombre3 = QStringLiteral("200000000012007050003.per");
// The capacity used for an empty 1.44 MB diskette, far larger than this declaration.
constexpr qint64 kGrande = 1457664;

// The detail-section wording has " ,rotule" where the person-section wording has " y rotule"; the
// tests tell the sections apart by this.
QString enDetalle(int n) { return QStringLiteral("Inserte un nuevo Diskette ,rotule como Nº%1").arg(n); }
QString enPercibidos(int n) { return QStringLiteral("Inserte un nuevo Diskette y rotule como Nº%1").arg(n); }

// Every volume after the first begins with "D<n>" and CRLF: four bytes while n is a single digit.
QByteArray primeraLinea(int volumen) { return "D" + QByteArray::number(volumen) + "\r\n"; }
// The line that ends every volume except the last one, which ends in "Eof".
const QByteArray kCont = "CONT\r\n";

struct Disquetes : ::testing::Test {
    BaseDePrueba base;
    // The drive keeps its simulated diskettes under the folder "unidad"; the generator writes only
    // through it.
    drives::SimulatedDrive disquetera{base.carpeta(QStringLiteral("unidad"))};
    GeneradorDeclaracion generador{base.dm(), disquetera};
    // Root name and control code, computed once in SetUp and reused for every write.
    QString raiz, codigo;
    QByteArray referencia;
    std::vector<qint64> registros; // byte offset of each detail record ("ID") in the reference
    std::vector<qint64> personas;  // byte offset of each person line
    qint64 titulo = 0;             // byte offset of "PERCIBIDOS"

    void SetUp() override
    {
        // Hands the drive to the scripted dialogs; tests that build their own drive point this at
        // it and set it back at the end.
        base.dialogos.disquetera = &disquetera;
        base.agente();
        base.declaracion(2007, 5, 0);
        // Eight persons, one line each, so both sections have several records.
        for (int i = 0; i < 8; ++i) {
            // CUITs 30000000000 to 30000000007; the loop must stay below ten for the single
            // appended digit.
            const QString cuit = QStringLiteral("3000000000%1").arg(i);
            base.persona({cuit, QStringLiteral("PERCIBIDO NÚMERO %1").arg(i), {}, QStringLiteral("RIVADAVIA 1"),
                          QStringLiteral("PARANÁ"), 3100, QStringLiteral("ENTRE RÍOS")},
                         false);
            // Amounts grow with `i`, so the eight records differ in content.
            base.linea({QDate(2007, 5, 1 + i), cuit, QStringLiteral("001"), QStringLiteral("101"), QStringLiteral("001"),
                        double(1000 + i), QStringLiteral("S"), 1210.0 * (i + 1), 1000.0 * (i + 1), 2.5, 25.0 * (i + 1)});
        }
        raiz = generador.raizDelNombre();
        codigo = generador.codigoDeControl();
        const QString carpeta = base.carpeta(QStringLiteral("referencia"));
        // The reference is the same declaration written to a plain folder, all in one file.
        ASSERT_TRUE(generador.escribirEnCarpeta(raiz, codigo, carpeta));
        referencia = prueba::leer(carpeta + QLatin1Char('/') + kNombre1);
        // Ending in CRLF guarantees that every line in the scan below finds its terminator, so
        // `indexOf` never returns -1.
        ASSERT_TRUE(referencia.endsWith("\r\nEof\r\n"));

        bool enPersonas = false;
        // `fin` lies just past each CRLF and `l` is the line without it. Before "PERCIBIDOS", only
        // lines exactly "ID" mark detail records; after it, every line except "Eof" is a person
        // line.
        for (qint64 inicio = 0; inicio < referencia.size();) {
            const qint64 fin = referencia.indexOf("\r\n", inicio) + 2;
            const QByteArray l = referencia.mid(inicio, fin - inicio - 2);
            if (l == "PERCIBIDOS") {
                titulo = inicio;
                enPersonas = true;
            } else if (enPersonas && l != "Eof") {
                personas.push_back(inicio);
            } else if (!enPersonas && l == "ID") {
                registros.push_back(inicio);
            }
            inicio = fin;
        }
        // Eight persons with one line each must give eight of each.
        ASSERT_EQ(8u, registros.size());
        ASSERT_EQ(8u, personas.size());
    }

    // The capacity that leaves exactly the change point free before the record at `corte`, on
    // a volume that began at `desde` (0 for the first volume, which holds "D1" like the reference).
    qint64 capacidadParaCortar(int volumen, qint64 desde, qint64 corte) const
    {
        // Volume 1 starts with the same "D1" as the reference, so the bytes before the cut equal
        // `corte`. A later volume holds its own "D<n>" line plus the bytes from `desde` to
        // `corte`. Adding `kPuntoDeCambio` leaves exactly the change point free.
        const qint64 usados = volumen == 1 ? corte : primeraLinea(volumen).size() + corte - desde;
        return kPuntoDeCambio + usados;
    }

    // What volume `volumen` must hold when it runs from `desde` to `hasta` (-1: to the end).
    QByteArray volumenEsperado(int volumen, qint64 desde, qint64 hasta) const
    {
        // A volume that stops before `hasta` ends with "CONT"; the last one runs to the end of the
        // reference, "Eof" included.
        const QByteArray cuerpo = hasta < 0 ? referencia.mid(desde) : referencia.mid(desde, hasta - desde) + kCont;
        return volumen == 1 ? cuerpo : primeraLinea(volumen) + cuerpo;
    }

    QStringList archivosDel(int disquete) const
    {
        // Includes hidden files and sorts by name, so an unexpected extra file shows up in the
        // comparison.
        return QDir(disquetera.disketteFolder(disquete)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QByteArray volumenEn(int disquete, const QString& nombre) const
    {
        return prueba::leer(disquetera.disketteFolder(disquete) + QLatin1Char('/') + nombre);
    }

    QStringList avisos() { return base.dialogos.takeTexts(); }
};

TEST_F(Disquetes, ADeclarationThatFitsIsOneVolumeEndingInEof)
{
    // With a large diskette the change point is never reached: one file, identical to the
    // reference, and no prompt.
    disquetera.insert(kGrande);
    EXPECT_TRUE(generador.escribirEnDisquetes(raiz, codigo));
    EXPECT_EQ(QStringList{kNombre1}, archivosDel(1));
    EXPECT_EQ(referencia, volumenEn(1, kNombre1));
    EXPECT_TRUE(avisos().isEmpty());
    // Written files are reported by full path on the diskette.
    EXPECT_EQ(QStringList{disquetera.disketteFolder(1) + QLatin1Char('/') + kNombre1}, generador.archivosEscritos());
}

TEST_F(Disquetes, TwoVolumesSplitBetweenRecordsWithTheWordingOfTheirSection)
{
    struct Caso {
        const char* que;
        qint64 corte;
        QString aviso;
    };
    // Cut points at the start, middle and end of both sections.
    const Caso casos[] = {
        {"before the third detail record", registros[2], enDetalle(2)},
        {"before the first detail record: the first volume is the header alone", registros[0], enDetalle(2)},
        {"before the last detail record", registros[7], enDetalle(2)},
        // "PERCIBIDOS" is written without a check: it stays on the first volume.
        {"before the first person line", personas[0], enPercibidos(2)},
        {"before the fifth person line", personas[4], enPercibidos(2)},
        {"before the last person line", personas[7], enPercibidos(2)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // A fresh drive per case, in a folder named after the cut offset, so no case sees
        // another's diskettes.
        drives::SimulatedDrive unidad(base.carpeta(QStringLiteral("unidad-%1").arg(c.corte)));
        base.dialogos.disquetera = &unidad;
        GeneradorDeclaracion g(base.dm(), unidad);
        // The first diskette is sized to force the cut; the large one queued behind it receives
        // the second volume.
        unidad.insert(capacidadParaCortar(1, 0, c.corte));
        unidad.enqueue(kGrande);

        EXPECT_TRUE(g.escribirEnDisquetes(raiz, codigo));
        // Exactly one prompt, in the wording of the section of the record that did not fit.
        EXPECT_EQ(QStringList{c.aviso}, avisos());
        const auto folder = [&unidad](int n, const QString& nombre) {
            return prueba::leer(unidad.disketteFolder(n) + QLatin1Char('/') + nombre);
        };
        EXPECT_EQ(volumenEsperado(1, 0, c.corte), folder(1, kNombre1));
        EXPECT_EQ(volumenEsperado(2, c.corte, -1), folder(2, kNombre2));
        EXPECT_EQ(1, QDir(unidad.disketteFolder(1)).entryList(QDir::Files | QDir::Hidden).size());
        EXPECT_EQ(1, QDir(unidad.disketteFolder(2)).entryList(QDir::Files | QDir::Hidden).size());
        EXPECT_EQ(QStringList({unidad.disketteFolder(1) + QLatin1Char('/') + kNombre1,
                               unidad.disketteFolder(2) + QLatin1Char('/') + kNombre2}),
                  g.archivosEscritos());
    }
    // `unidad` is destroyed at the end of each iteration, so the dialogs must point at the
    // fixture's drive again.
    base.dialogos.disquetera = &disquetera;
}

TEST_F(Disquetes, OneByteMoreThanTheChangePointWritesOneMoreRecord)
{
    // 10241 bytes free before the third record: it is written; the change comes before the fourth.
    disquetera.insert(capacidadParaCortar(1, 0, registros[2]) + 1);
    disquetera.enqueue(kGrande);
    EXPECT_TRUE(generador.escribirEnDisquetes(raiz, codigo));
    EXPECT_EQ(QStringList{enDetalle(2)}, avisos());
    // The extra byte lets the third record fit, so the cut moves to the fourth record.
    EXPECT_EQ(volumenEsperado(1, 0, registros[3]), volumenEn(1, kNombre1));
    EXPECT_EQ(volumenEsperado(2, registros[3], -1), volumenEn(2, kNombre2));
}

TEST_F(Disquetes, ThreeVolumes)
{
    disquetera.insert(capacidadParaCortar(1, 0, registros[3]));
    // The second capacity counts from the second volume's start, `registros[3]`, including its
    // "D2" line.
    disquetera.enqueue(capacidadParaCortar(2, registros[3], personas[2]));
    disquetera.enqueue(kGrande);
    EXPECT_TRUE(generador.escribirEnDisquetes(raiz, codigo));
    // The second cut falls in the person section, so the second prompt uses that wording, numbered
    // 3.
    EXPECT_EQ(QStringList({enDetalle(2), enPercibidos(3)}), avisos());

    EXPECT_EQ(QStringList{kNombre1}, archivosDel(1));
    EXPECT_EQ(QStringList{kNombre2}, archivosDel(2));
    EXPECT_EQ(QStringList{kNombre3}, archivosDel(3));
    const QStringList v1 = prueba::lineas(volumenEn(1, kNombre1));
    const QStringList v2 = prueba::lineas(volumenEn(2, kNombre2));
    const QStringList v3 = prueba::lineas(volumenEn(3, kNombre3));
    EXPECT_EQ(QStringLiteral("D1"), v1.value(0));
    EXPECT_EQ(QStringLiteral("CONT"), v1.value(v1.size() - 1));
    EXPECT_EQ(QStringLiteral("D2"), v2.value(0));
    EXPECT_EQ(QStringLiteral("ID"), v2.value(1)); // nothing repeated: straight on with the record
    EXPECT_EQ(QStringLiteral("CONT"), v2.value(v2.size() - 1));
    EXPECT_EQ(QStringLiteral("D3"), v3.value(0));
    EXPECT_EQ(QStringLiteral("Eof"), v3.value(v3.size() - 1));
    // "Eof" appears once across all three volumes.
    EXPECT_EQ(1, v3.count(QStringLiteral("Eof")) + v2.count(QStringLiteral("Eof")) + v1.count(QStringLiteral("Eof")));

    EXPECT_EQ(volumenEsperado(1, 0, registros[3]), volumenEn(1, kNombre1));
    EXPECT_EQ(volumenEsperado(2, registros[3], personas[2]), volumenEn(2, kNombre2));
    EXPECT_EQ(volumenEsperado(3, personas[2], -1), volumenEn(3, kNombre3));
}

TEST_F(Disquetes, DecliningTheNextDisketteLeavesTheEarlierVolumesEndingInCont)
{
    const struct {
        const char* que;
        qint64 corte;
        QString aviso;
    } casos[] = {{"in the detail section", registros[5], enDetalle(2)},
                 {"in the person section", personas[3], enPercibidos(2)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        drives::SimulatedDrive unidad(base.carpeta(QStringLiteral("unidad-%1").arg(c.corte)));
        base.dialogos.disquetera = &unidad;
        GeneradorDeclaracion g(base.dm(), unidad);
        unidad.insert(capacidadParaCortar(1, 0, c.corte));
        unidad.enqueue(kGrande);
        // The answer queued for the change prompt declines it.
        base.dialogos.answer(Answer::Cancel);

        EXPECT_FALSE(g.escribirEnDisquetes(raiz, codigo));
        // Only the change prompt is shown; declining it ends the write at once.
        ASSERT_EQ(1u, base.dialogos.shown.size());
        EXPECT_EQ(c.aviso, base.dialogos.shown[0].text);
        EXPECT_EQ(kTitulo, base.dialogos.shown[0].caption);
        EXPECT_EQ(Buttons::OkCancel, base.dialogos.shown[0].buttons);
        avisos();
        EXPECT_EQ(volumenEsperado(1, 0, c.corte), prueba::leer(unidad.disketteFolder(1) + QLatin1Char('/') + kNombre1));
        EXPECT_EQ(1, unidad.inserted()); // the next diskette was never asked for
        EXPECT_EQ(1, QDir(unidad.disketteFolder(1)).entryList(QDir::Files | QDir::Hidden).size());
    }
    base.dialogos.disquetera = &disquetera;
}

TEST_F(Disquetes, TheResumeCheckRepeatsUntilADisketteHasEnoughSpace)
{
    disquetera.insert(capacidadParaCortar(1, 0, registros[2]));
    // The resume check asks for 10250 free bytes, one more than this diskette has.
    disquetera.enqueue(10249); // one byte short of the resume minimum
    disquetera.enqueue(0);     // full
    disquetera.enqueue(kGrande);
    EXPECT_TRUE(generador.escribirEnDisquetes(raiz, codigo));
    // A copy of the shown prompts, with their captions and buttons.
    const std::vector<dialogs::ScriptedDialogs::Shown> vistos = base.dialogos.shown;
    ASSERT_EQ(3u, vistos.size());
    EXPECT_EQ(enDetalle(2), vistos[0].text);
    // Both refusals on resuming offer OK and Cancel, unlike the OK-only refusal at the start.
    for (int i : {1, 2}) {
        EXPECT_EQ(kSinEspacio, vistos[size_t(i)].text);
        EXPECT_EQ(kTitulo, vistos[size_t(i)].caption);
        EXPECT_EQ(Buttons::OkCancel, vistos[size_t(i)].buttons);
    }
    // The second volume went onto the fourth diskette; the two refused ones stay empty.
    EXPECT_EQ(4, disquetera.inserted());
    EXPECT_TRUE(archivosDel(2).isEmpty());
    EXPECT_TRUE(archivosDel(3).isEmpty());
    // The file is still named as volume 2: names count volumes, not diskettes inserted.
    EXPECT_EQ(volumenEsperado(2, registros[2], -1), volumenEn(4, kNombre2));
}

TEST_F(Disquetes, ExactlyTheResumeMinimumIsEnough)
{
    // 10250 bytes free: accepted, and after "D2" and one record it is full again.
    disquetera.insert(capacidadParaCortar(1, 0, registros[2]));
    disquetera.enqueue(10250);
    disquetera.enqueue(kGrande);
    EXPECT_TRUE(generador.escribirEnDisquetes(raiz, codigo));
    EXPECT_EQ(QStringList({enDetalle(2), enDetalle(3)}), avisos());
    // The second volume holds a single record between "D2" and "CONT".
    EXPECT_EQ(volumenEsperado(2, registros[2], registros[3]), volumenEn(2, kNombre2));
    EXPECT_EQ(volumenEsperado(3, registros[3], -1), volumenEn(3, kNombre3));
}

TEST_F(Disquetes, DecliningTheResumeCheckEndsWithoutTheNextVolume)
{
    // The cut falls before the second person line; the next diskette, with 5000 bytes, is below
    // the resume minimum.
    disquetera.insert(capacidadParaCortar(1, 0, personas[1]));
    disquetera.enqueue(5000);
    base.dialogos.answer(Answer::Ok);     // "Inserte un nuevo Diskette y rotule como Nº2"
    base.dialogos.answer(Answer::Cancel); // "Debe Insertar un Diskette con suficiente espacio"
    EXPECT_FALSE(generador.escribirEnDisquetes(raiz, codigo));
    EXPECT_EQ(QStringList({enPercibidos(2), kSinEspacio}), avisos());
    EXPECT_EQ(volumenEsperado(1, 0, personas[1]), volumenEn(1, kNombre1));
    // Declining on resuming leaves the second volume uncreated.
    EXPECT_TRUE(archivosDel(2).isEmpty());
}

TEST_F(Disquetes, AFirstDisketteWithoutRoomIsRefusedBeforeAnyFileIsCreated)
{
    const struct {
        const char* que;
        std::optional<qint64> capacidad; // none: no diskette in the drive
        bool escribe;
    } casos[] = {{"10250 bytes free", 10250, false},
                 {"10251 bytes free", 10251, true}, // then full at once: a second volume follows
                 {"an empty diskette of 1.44 MB", kGrande, true},
                 {"a full diskette", 0, false},
                 {"no diskette", std::nullopt, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The case description is part of the folder name, so each case gets a separate drive.
        drives::SimulatedDrive unidad(base.carpeta(QStringLiteral("unidad-") + QString::fromLatin1(c.que)));
        GeneradorDeclaracion g(base.dm(), unidad);
        if (c.capacidad)
            unidad.insert(*c.capacidad);
        unidad.enqueue(kGrande);
        base.dialogos.disquetera = &unidad;
        const bool resultado = g.escribirEnDisquetes(raiz, codigo);
        const QStringList vistos = avisos();
        EXPECT_EQ(c.escribe, resultado);
        if (c.escribe) {
            EXPECT_FALSE(vistos.contains(kSinEspacio));
            EXPECT_TRUE(QFileInfo::exists(unidad.disketteFolder(1) + QLatin1Char('/') + kNombre1));
        } else {
            EXPECT_EQ(QStringList{kSinEspacio}, vistos);
            // With no diskette inserted there is no diskette folder to inspect.
            if (c.capacidad) {
                EXPECT_TRUE(QDir(unidad.disketteFolder(1)).entryList(QDir::Files | QDir::Hidden).isEmpty());
            }
            // A refusal at the start reports no written file.
            EXPECT_TRUE(g.archivosEscritos().isEmpty());
        }
    }
    base.dialogos.disquetera = &disquetera;
}

TEST_F(Disquetes, TheStartRefusalIsAnOkMessage)
{
    // 10000 bytes is below the start minimum: one OK-only message and no second attempt.
    disquetera.insert(10000);
    EXPECT_FALSE(generador.escribirEnDisquetes(raiz, codigo));
    ASSERT_EQ(1u, base.dialogos.shown.size());
    EXPECT_EQ(kSinEspacio, base.dialogos.shown[0].text);
    EXPECT_EQ(kTitulo, base.dialogos.shown[0].caption);
    EXPECT_EQ(Buttons::Ok, base.dialogos.shown[0].buttons);
}

TEST_F(Disquetes, AnEarlierVolumeOfTheSameNameIsReplaced)
{
    disquetera.insert(kGrande);
    {
        // A file with the volume's name is left on the root of drive A: before writing.
        QFile viejo(disquetera.root(QStringLiteral("A:")) + QLatin1Char('/') + kNombre1);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        // 400000 bytes of 'v'; the file is closed at the end of this block, before the generator
        // runs.
        viejo.write(QByteArray(400000, 'v'));
    }
    EXPECT_TRUE(generador.escribirEnDisquetes(raiz, codigo));
    // The result equals the reference exactly, so the old content was replaced, not kept or
    // appended to.
    EXPECT_EQ(referencia, volumenEn(1, kNombre1));
    EXPECT_EQ(QStringList{kNombre1}, archivosDel(1));
}

} // namespace
