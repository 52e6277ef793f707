// The ".per" file of a declaration written into a folder: its name, every line and value form,
// the bytes (Windows-1252, CR LF), and a writer that never leaves a partial file behind.

#include "output/archivo_declaracion.h"
#include "output/declaracion_de_prueba.h"
#include "output/error_de_salida.h"
#include "platform/drives/simulated_drive.h"
#include "platform/engine/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using prueba::BaseDePrueba;
using prueba::Linea;
using prueba::Persona;
using salida::ErrorDeSalida;
using salida::GeneradorDeclaracion;

struct ArchivoDeclaracion : ::testing::Test {
    BaseDePrueba base;
    drives::SimulatedDrive disquetera{base.carpeta(QStringLiteral("unidad"))};
    GeneradorDeclaracion generador{base.dm(), disquetera};
    QString destino = base.carpeta(QStringLiteral("ddjj"));

    // Writes the current declaration into `destino`; returns the file's bytes.
    QByteArray escribir()
    {
        EXPECT_TRUE(generador.escribirEnCarpeta(generador.raizDelNombre(), generador.codigoDeControl(), destino));
        EXPECT_EQ(1, generador.archivosEscritos().size());
        return generador.archivosEscritos().isEmpty() ? QByteArray() : prueba::leer(generador.archivosEscritos().first());
    }

    void sql(const QString& texto)
    {
        engine::Query q(base.dm().Session1, QStringLiteral("QPrueba"));
        q.setSql({texto});
        q.execSql();
    }

    QStringList archivosEn(const QString& carpeta) const
    {
        return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // A person stored without the registry's rules and a line of the current declaration for it.
    void lineaSimple(const QString& cuit, const QDate& fecha, double sujeto, double alicuota, double percibido)
    {
        base.linea({fecha, cuit, QStringLiteral("001"), QStringLiteral("101"), QStringLiteral("001"), 1.0,
                    QStringLiteral("S"), sujeto, sujeto, alicuota, percibido});
    }
    void personaSimple(const QString& cuit)
    {
        base.persona({cuit, QStringLiteral("PERSONA ") + cuit, {}, QStringLiteral("CALLE 1"), QStringLiteral("ROSARIO"),
                      2000, QStringLiteral("SANTA FE")},
                     false);
    }
};

TEST_F(ArchivoDeclaracion, SmallDeclarationMatchesTheExpectedFileByteForByte)
{
    base.declaracionDeMayo2007();
    EXPECT_EQ(QStringLiteral("2000000000120070500"), generador.raizDelNombre());
    EXPECT_EQ(QStringLiteral("4055685258"), generador.codigoDeControl());

    const QByteArray bytes = escribir();
    EXPECT_EQ(destino + QStringLiteral("/200000000012007050001.per"), generador.archivosEscritos().value(0));
    const QByteArray esperado = prueba::esperado(QStringLiteral("200000000012007050001.per"));
    EXPECT_EQ(esperado, bytes);
    // Line by line too, so that a difference is easy to read.
    EXPECT_EQ(prueba::lineas(esperado), prueba::lineas(bytes));
    // Only the file itself is left in the folder: no temporary file.
    EXPECT_EQ(QStringList{QStringLiteral("200000000012007050001.per")}, archivosEn(destino));
}

TEST_F(ArchivoDeclaracion, DetailValuesAreGeneralNumbersAndTotalsHaveTwoDecimals)
{
    base.agente();
    personaSimple(QStringLiteral("30000000001"));
    base.declaracion(2007, 6, 0);
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{1500, "1500"},     {1234.5, "1234.5"},  {2.5, "2.5"},           {0.1, "0.1"},
                 {-30.86, "-30.86"}, {1234.57, "1234.57"}, {100000000, "100000000"}, {0.000001, "1E-6"},
                 {0.00001, "0.00001"}, {123456789012345678.0, "1.23456789012346E17"}};
    int dia = 1;
    for (const auto& c : casos) // one line each, in date order; the value in the operation amount
        base.linea({QDate(2007, 6, dia++), QStringLiteral("30000000001"), {}, {}, {}, {}, {}, c.valor, 1234.5, 2.5,
                    30.86});
    const QStringList l = prueba::lineas(escribir());
    ASSERT_GT(l.size(), 20);
    EXPECT_EQ(QStringLiteral("12345.00"), l.at(14)); // 10 × 1234.5
    EXPECT_EQ(QStringLiteral("308.60"), l.at(15));
    EXPECT_EQ(QStringLiteral("Detalle del Anticipo"), l.at(16)); // no "NSPPEEP" with a total perceived
    int registro = 17;
    for (const auto& c : casos) {
        ASSERT_LT(registro + 12, l.size());
        EXPECT_EQ(QStringLiteral("ID"), l.at(registro));
        EXPECT_EQ(QString::fromLatin1(c.texto), l.at(registro + 8)) << c.texto;
        EXPECT_EQ(QStringLiteral("1234.5"), l.at(registro + 9));
        EXPECT_EQ(QStringLiteral("2.5"), l.at(registro + 10));
        EXPECT_EQ(QStringLiteral("30.86"), l.at(registro + 11));
        EXPECT_EQ(QStringLiteral("FD"), l.at(registro + 12));
        registro += 13;
    }
}

TEST_F(ArchivoDeclaracion, DecemberRectificationThreeInTheNameAndTheLines)
{
    base.agente();
    personaSimple(QStringLiteral("30000000001"));
    base.declaracion(2008, 12, 3);
    lineaSimple(QStringLiteral("30000000001"), QDate(2008, 12, 31), 1000, 2.5, 25);
    EXPECT_EQ(QStringLiteral("2000000000120081203"), generador.raizDelNombre());
    const QStringList l = prueba::lineas(escribir());
    EXPECT_EQ(destino + QStringLiteral("/200000000012008120301.per"), generador.archivosEscritos().value(0));
    ASSERT_GT(l.size(), 17);
    EXPECT_EQ(QStringLiteral("D1"), l.at(0));
    EXPECT_EQ(QStringLiteral("2008"), l.at(10));
    EXPECT_EQ(QStringLiteral("12"), l.at(11));
    EXPECT_EQ(QStringLiteral("03"), l.at(12));
    EXPECT_EQ(QStringLiteral("1000.00"), l.at(14));
    EXPECT_EQ(QStringLiteral("25.00"), l.at(15));
    EXPECT_EQ(QStringLiteral("Detalle del Anticipo"), l.at(16));
    EXPECT_EQ(QStringLiteral("31/12/2008"), l.at(18));
}

TEST_F(ArchivoDeclaracion, DeclarationWithoutLinesGoesFromTheTotalsStraightToTheEnd)
{
    base.agente();
    base.declaracion(2007, 7, 0);
    base.dm().Actualizar(); // as "&Generar Formularios" does before the file is written
    const QStringList l = prueba::lineas(escribir());
    ASSERT_EQ(20, l.size());
    EXPECT_EQ(QStringList({QStringLiteral("TOTALES"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                           QStringLiteral("NSPPEEP"), QStringLiteral("Detalle del Anticipo"),
                           QStringLiteral("PERCIBIDOS"), QStringLiteral("Eof")}),
              l.mid(13));
    // No lines: V = 2007070000 + 2000000000, pairs 40 07 07 00 00.
    EXPECT_EQ(QStringLiteral("4055554848"), generador.codigoDeControl());
}

TEST_F(ArchivoDeclaracion, EmptyValuesLeaveEmptyLinesAndNothingBetweenSeparators)
{
    base.agente([](engine::Dataset& a) {
        a.fieldByName(QStringLiteral("LocalidadFiscal")).setValue(QStringLiteral("Capital Federal"));
        a.fieldByName(QStringLiteral("ProvinciaFiscal")).clear(); // allowed in the federal capital
    });
    base.declaracion(2007, 8, 0);
    // Values the rules no longer let in, as an older database may hold them.
    sql(QStringLiteral("UPDATE AGENTE SET CPComercial = NULL, InscripcionIIBB = NULL"));
    base.dm().TAgente.refresh();
    const QStringList l = prueba::lineas(escribir());
    ASSERT_GT(l.size(), 9);
    EXPECT_EQ(QString(), l.at(6));
    EXPECT_EQ(QStringLiteral("AV. COLÓN 1234|Capital Federal|5000||"), l.at(7));
    EXPECT_EQ(QStringLiteral("SAN MARTÍN 55 | LOCAL 2|capital federal|||"), l.at(8));
}

TEST_F(ArchivoDeclaracion, PersonLinesFollowAscendingCuitOncePerPerson)
{
    base.agente();
    for (const char* cuit : {"30000000009", "20000000005", "27000000003"})
        personaSimple(QString::fromLatin1(cuit));
    base.declaracion(2007, 9, 0);
    // The same person on several lines; dates in another order than the CUITs.
    lineaSimple(QStringLiteral("27000000003"), QDate(2007, 9, 1), 100, 1, 1);
    lineaSimple(QStringLiteral("30000000009"), QDate(2007, 9, 2), 100, 1, 1);
    lineaSimple(QStringLiteral("20000000005"), QDate(2007, 9, 3), 100, 1, 1);
    lineaSimple(QStringLiteral("30000000009"), QDate(2007, 9, 4), 100, 1, 1);
    const QStringList l = prueba::lineas(escribir());
    const qsizetype titulo = l.indexOf(QStringLiteral("PERCIBIDOS"));
    ASSERT_GT(titulo, 0);
    EXPECT_EQ(QStringList({QStringLiteral("PERSONA 20000000005|20000000005||CALLE 1|ROSARIO|2000|SANTA FE|"),
                           QStringLiteral("PERSONA 27000000003|27000000003||CALLE 1|ROSARIO|2000|SANTA FE|"),
                           QStringLiteral("PERSONA 30000000009|30000000009||CALLE 1|ROSARIO|2000|SANTA FE|"),
                           QStringLiteral("Eof")}),
              l.mid(titulo + 1));
}

TEST_F(ArchivoDeclaracion, APersonMissingFromTheRegistryStopsTheFileInsteadOfRepeatingAnother)
{
    base.agente();
    personaSimple(QStringLiteral("20000000005"));
    base.declaracion(2007, 10, 0);
    lineaSimple(QStringLiteral("20000000005"), QDate(2007, 10, 1), 100, 1, 1);
    // A line whose person is not in the registry, stored behind the data module's back.
    sql(QStringLiteral("INSERT INTO DETALLE (Anio, Anticipo, Rectificativa, Detalle_id, CUIT, Fecha_Retencion) "
                       "VALUES (2007, 10, 0, 2, '23000000007', '2007-10-02')"));
    try {
        generador.escribirEnCarpeta(generador.raizDelNombre(), QStringLiteral("4055637648"), destino);
        FAIL() << "se escribió el archivo";
    } catch (const ErrorDeSalida& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("23000000007"))) << e.what();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("Padrón de Percibidos"))) << e.what();
    }
    EXPECT_TRUE(archivosEn(destino).isEmpty());
}

TEST_F(ArchivoDeclaracion, NamesAndPaths)
{
    const struct {
        int volumen;
        const char* nombre;
    } volumenes[] = {{1, "R01.per"}, {2, "R02.per"}, {10, "R10.per"}, {99, "R99.per"}, {100, "R100.per"}};
    for (const auto& v : volumenes)
        EXPECT_EQ(QString::fromLatin1(v.nombre), GeneradorDeclaracion::nombreDeArchivo(QStringLiteral("R"), v.volumen));

    const struct {
        const char* carpeta;
        const char* ruta;
    } rutas[] = {{"/home/agente/ddjj", "/home/agente/ddjj/x.per"},
                 {"/home/agente/ddjj/", "/home/agente/ddjj/x.per"}, // never two separators
                 {"/", "/x.per"},
                 {"/media/disquete", "/media/disquete/x.per"}};
    for (const auto& r : rutas)
        EXPECT_EQ(QString::fromLatin1(r.ruta),
                  GeneradorDeclaracion::rutaEnCarpeta(QString::fromLatin1(r.carpeta), QStringLiteral("x.per")));
}

TEST_F(ArchivoDeclaracion, WithoutDeclarationOrAgentNothingIsWritten)
{
    EXPECT_THROW(generador.raizDelNombre(), ErrorDeSalida); // no declaration
    base.declaracion(2007, 5, 0);
    EXPECT_THROW(generador.codigoDeControl(), ErrorDeSalida); // no agent
    EXPECT_THROW(generador.raizDelNombre(), ErrorDeSalida);
    EXPECT_TRUE(archivosEn(destino).isEmpty());
}

TEST_F(ArchivoDeclaracion, AnUnusableDestinationFailsWithoutLeavingAFile)
{
    base.declaracionDeMayo2007();
    const QString raiz = generador.raizDelNombre();
    const QString codigo = generador.codigoDeControl();
    const QString archivo = destino + QStringLiteral("/no-es-carpeta");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // A temporary file of the same name that cannot be created: a folder is in its place.
    const QString ocupada = base.carpeta(QStringLiteral("ocupada"));
    QDir().mkpath(ocupada + QStringLiteral("/200000000012007050001.per.tmp"));

    const struct {
        QString carpeta;
        const char* motivo;
    } casos[] = {{archivo, "a file, not a folder"},
                 {destino + QStringLiteral("/no-existe"), "a missing folder"},
                 {QString(), "no folder at all"},
                 {ocupada, "the temporary file cannot be created"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        try {
            generador.escribirEnCarpeta(raiz, codigo, c.carpeta);
            ADD_FAILURE() << "no hubo error";
        } catch (const ErrorDeSalida& e) {
            EXPECT_FALSE(e.texto().isEmpty());
        }
        EXPECT_TRUE(generador.archivosEscritos().isEmpty());
    }
    EXPECT_EQ(QStringList{QStringLiteral("no-es-carpeta")}, archivosEn(destino));
    EXPECT_FALSE(QFileInfo::exists(ocupada + QStringLiteral("/200000000012007050001.per")));
}

// Makes every write beyond `bytes` fail ("File too large") while it lives: a disk that fills up
// in the middle of the file.
class LimiteDeTamanio {
public:
    explicit LimiteDeTamanio(rlim_t bytes)
    {
        anteriorSenal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &anterior_);
        rlimit nuevo = anterior_;
        nuevo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &nuevo);
    }
    ~LimiteDeTamanio()
    {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, anteriorSenal_);
    }

private:
    rlimit anterior_{};
    void (*anteriorSenal_)(int) = SIG_DFL;
};

TEST_F(ArchivoDeclaracion, AWriteErrorHalfWayKeepsThePreviousFileAndLeavesNoPartialOne)
{
    base.agente();
    personaSimple(QStringLiteral("30000000001"));
    base.declaracion(2007, 11, 0);
    {
        engine::Transaction tx(base.dm().Session1);
        base.dm().comenzarCargaMasiva();
        for (int i = 0; i < 5000; ++i) // about 400 KB of file: more than one block of writing
            lineaSimple(QStringLiteral("30000000001"), QDate(2007, 11, 1 + i % 30), 1000 + i, 2.5, 25);
        base.dm().terminarCargaMasiva();
        tx.commit();
    }
    const QString raiz = generador.raizDelNombre();
    const QString codigo = generador.codigoDeControl();
    // A file of an earlier generation, already handed over or about to be.
    const QString anterior = destino + QStringLiteral("/200000000012007110001.per");
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("archivo anterior\r\n");
    }
    for (rlim_t limite : {rlim_t(100), rlim_t(300 * 1024)}) { // in the first block; in a later one
        SCOPED_TRACE(limite);
        bool fallo = false;
        QString texto;
        {
            LimiteDeTamanio lleno(limite);
            try {
                generador.escribirEnCarpeta(raiz, codigo, destino);
            } catch (const ErrorDeSalida& e) {
                fallo = true;
                texto = e.texto();
            }
        }
        EXPECT_TRUE(fallo);
        EXPECT_TRUE(texto.contains(QStringLiteral("No se pudo escribir el archivo"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(anterior)) << texto.toStdString();
        EXPECT_EQ(QByteArray("archivo anterior\r\n"), prueba::leer(anterior));
        EXPECT_EQ(QStringList{QStringLiteral("200000000012007110001.per")}, archivosEn(destino));
    }
    // Without the limit the same call replaces the earlier file with the whole new one.
    const QStringList l = prueba::lineas(escribir());
    EXPECT_EQ(QStringLiteral("Eof"), l.value(l.size() - 1));
    EXPECT_EQ(17 + 5000 * 13 + 1 + 1 + 1, l.size()); // header, records, "PERCIBIDOS", one person, "Eof"
}

TEST_F(ArchivoDeclaracion, ACharacterOutsideWindows1252IsRefusedNotReplaced)
{
    base.declaracionDeMayo2007();
    sql(QStringLiteral("UPDATE AGENTE SET Razon_Social = 'DISTRIBUIDORA Ā S.A.'"));
    base.dm().TAgente.refresh();
    try {
        escribir();
        FAIL() << "se escribió el archivo";
    } catch (const ErrorDeSalida& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("U+0100"))) << e.what();
    }
    EXPECT_TRUE(archivosEn(destino).isEmpty());
}

TEST_F(ArchivoDeclaracion, GenerarArchivoChoosesTheWriterByTheFirstTwoCharacters)
{
    base.declaracionDeMayo2007();
    base.dialogos.disquetera = &disquetera;
    const QString raiz = generador.raizDelNombre();
    const QString codigo = generador.codigoDeControl();
    const QByteArray esperado = prueba::esperado(QStringLiteral("200000000012007050001.per"));

    // A folder: one file there, the drive untouched, the busy cursor restored.
    EXPECT_TRUE(generador.GenerarArchivo(raiz, codigo, destino));
    EXPECT_EQ(esperado, prueba::leer(destino + QStringLiteral("/200000000012007050001.per")));
    EXPECT_EQ(0, disquetera.inserted());
    EXPECT_EQ(0, base.dialogos.busyDepth);

    // "A:" (whatever follows): the diskette writer, into the root of the diskette.
    disquetera.insert(salida::kDisqueteVacio);
    EXPECT_TRUE(generador.GenerarArchivo(raiz, codigo, QStringLiteral("A:\\DDJJ")));
    EXPECT_EQ(esperado, prueba::leer(disquetera.disketteFolder(1) + QStringLiteral("/200000000012007050001.per")));
    EXPECT_EQ(0, base.dialogos.busyDepth);

    // The diskette writer's refusal is shown under the busy cursor and the cursor comes back.
    disquetera.eject();
    EXPECT_FALSE(generador.GenerarArchivo(raiz, codigo, QStringLiteral("A:")));
    ASSERT_EQ(1u, base.dialogos.ocupado.size());
    EXPECT_EQ(1, base.dialogos.ocupado.front());
    EXPECT_EQ(0, base.dialogos.busyDepth);

    // Only an upper-case "A:" means the diskette: "a:" is a folder name like any other.
    EXPECT_THROW(generador.GenerarArchivo(raiz, codigo, QStringLiteral("a:")), ErrorDeSalida);
    EXPECT_EQ(0, base.dialogos.busyDepth);
    EXPECT_EQ(1u, base.dialogos.shown.size());
}

} // namespace
