// The `ddjj` commands of the declaration output, run as a separate process: the control code
// and the declaration file of a database folder, with their refusals.

#include "output/declaracion_de_prueba.h"
#include "platform/engine/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "support/ddjj_proceso.h"

namespace {

using prueba::BaseDePrueba;


using Salida = SalidaDdjj;

Salida ddjj(const QStringList& args, const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
{
    return ejecutarDdjj(args, {}, entorno);
}

void sql(TData1& dm, const QString& texto)
{
    engine::Query q(dm.Session1, QStringLiteral("QPrueba"));
    q.setSql({texto});
    q.execSql();
}

// Each test gets a fresh BaseDePrueba and a destination folder inside it; `destino` can call
// `base.carpeta` because members are initialized in declaration order, `base` first.
struct DdjjDeclaracion : ::testing::Test {
    BaseDePrueba base;
    QString destino = base.carpeta(QStringLiteral("destino"));

    // Builds the four arguments after the command name that `codigo-control` requires; dropping
    // one gives the "lleva 4 argumento(s)" refusal checked below.
    QStringList codigo(const QString& carpeta, const QString& periodo)
    {
        return {QStringLiteral("codigo-control"), QStringLiteral("--base"), carpeta, QStringLiteral("--periodo"), periodo};
    }
    // Same as `codigo`, plus `--carpeta` with the folder where the declaration file is written.
    QStringList archivo(const QString& carpeta, const QString& periodo, const QString& a)
    {
        return {QStringLiteral("generar-archivo"), QStringLiteral("--base"), carpeta, QStringLiteral("--periodo"),
                periodo, QStringLiteral("--carpeta"), a};
    }
};

TEST_F(DdjjDeclaracion, ControlCodeAndFileOfADeclaration)
{
    base.declaracionDeMayo2007();
    // Stale totals: each command refreshes them first, as "&Generar Formularios" does.
    sql(base.dm(), QStringLiteral("UPDATE ANTICIPOS SET TotalCobrado = 1, TotalPercibido = 5"));
    // Closes the database before the separate process opens the same folder.
    base.cerrar();
    // The user's own engine configuration is never touched.
    const QString config = base.carpeta(QStringLiteral("config-usuario"));
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Points XDG_CONFIG_HOME at an empty folder of the test, so the last check can prove the
    // commands wrote nothing there.
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), config);

    // The short period and the one with an explicit rectification 00 must name the same
    // declaration, and both must print the code of the refreshed totals, not of the stale ones
    // written above.
    for (const char* periodo : {"2007-05", "2007-05-00"}) {
        SCOPED_TRACE(periodo);
        const Salida c = ddjj(codigo(base.tmp().base(), QString::fromLatin1(periodo)), entorno);
        EXPECT_EQ(0, c.codigo) << c.err.toStdString();
        EXPECT_EQ(QStringLiteral("4055685258\n"), c.out);
        EXPECT_TRUE(c.err.isEmpty()) << c.err.toStdString();
    }

    const Salida a = ddjj(archivo(base.tmp().base(), QStringLiteral("2007-05"), destino), entorno);
    ASSERT_EQ(0, a.codigo) << a.err.toStdString();
    // The name is CUIT 20000000001, 2007, 05, 00, then 01 as the first volume, as the diskette
    // names ending in 02 and 03 show.
    const QString ruta = destino + QStringLiteral("/200000000012007050001.per");
    // Standard output is only the written path, in native separators, followed by a newline.
    EXPECT_EQ(QDir::toNativeSeparators(ruta) + QLatin1Char('\n'), a.out);
    EXPECT_TRUE(a.err.isEmpty()) << a.err.toStdString();
    // The file is compared byte for byte with the stored expected declaration.
    EXPECT_EQ(prueba::esperado(QStringLiteral("200000000012007050001.per")), prueba::leer(ruta));
    // Hidden entries are included, so even a dot-file left in the configuration folder fails the
    // test.
    EXPECT_TRUE(QDir(config).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(DdjjDeclaracion, ADatabaseFolderWithAnotherNameAndARelativeDestination)
{
    base.declaracionDeMayo2007();
    base.cerrar();
    // A folder whose name has spaces and differs from the usual one; only its contents make it a
    // database folder.
    const QString otra = base.carpeta(QStringLiteral("datos de prueba"));
    // Copies the plain files of the database folder; the assert stops the test at the first copy
    // that fails.
    for (const QString& f : QDir(base.tmp().base()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(base.tmp().base() + QLatin1Char('/') + f, otra + QLatin1Char('/') + f));

    const Salida c = ddjj(codigo(otra, QStringLiteral("2007-05")));
    EXPECT_EQ(0, c.codigo) << c.err.toStdString();
    EXPECT_EQ(QStringLiteral("4055685258\n"), c.out);

    QProcess p; // a relative destination folder, from the process's working folder
    p.setProgram(programaDdjj());
    p.setArguments(archivo(otra, QStringLiteral("2007-05"), QStringLiteral("destino/")));
    // The working folder is the temporary root, so "destino/" must resolve to the fixture's
    // `destino`; the trailing slash must not show up doubled in the printed path.
    p.setWorkingDirectory(base.tmp().root());
    p.start();
    // Waits at most 60 seconds; if the process is still running, the assert fails the test.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QDir::toNativeSeparators(destino + QStringLiteral("/200000000012007050001.per")) + QLatin1Char('\n'),
              QString::fromUtf8(p.readAllStandardOutput()));
}

TEST_F(DdjjDeclaracion, RefusalsAreSpanishMessagesWithoutOutput)
{
    base.agente();
    base.persona({QStringLiteral("30000000001"), QStringLiteral("PERCIBIDO"), {}, QStringLiteral("CALLE 1"),
                  QStringLiteral("ROSARIO"), 2000, QStringLiteral("SANTA FE")},
                 false);
    base.declaracion(2008, 2, 0);
    // A credit note larger than the sale: a negative total perceived.
    base.linea({QDate(2008, 2, 1), QStringLiteral("30000000001"), QStringLiteral("001"), QStringLiteral("101"),
                QStringLiteral("001"), 1.0, QStringLiteral("S"), 100.0, 100.0, 2.5, 2.5});
    // 2.5% of -500 is -12.5, which outweighs the 2.5 of the first line: the total perceived is
    // -10.
    base.linea({QDate(2008, 2, 2), QStringLiteral("30000000001"), QStringLiteral("001"), QStringLiteral("101"),
                QStringLiteral("003"), 2.0, QStringLiteral("S"), -500.0, -500.0, 2.5, -12.5});
    // An empty March declaration gives the folder and argument cases a period that exists, so they
    // fail for their own reason and not for the amount.
    base.declaracion(2008, 3, 0);
    base.cerrar();
    const QString b = base.tmp().base();
    // A folder that exists but holds no database files.
    const QString sinBase = base.carpeta(QStringLiteral("vacia"));

    // Exit code 1 is for refusals about the data and the folders, 2 for malformed periods and
    // arguments.
    const struct {
        QStringList args;
        int codigo;
        const char* mensaje;
    } casos[] = {
        {codigo(b, QStringLiteral("2008-02")), 1, "El importe de la Declaración no puede ser menor que 0 (cero)"},
        {archivo(b, QStringLiteral("2008-02"), destino), 1, "El importe de la Declaración no puede ser menor que 0 (cero)"},
        {codigo(b, QStringLiteral("2008-04")), 1, "No existe la Declaración del período 04/2008, rectificativa 00"},
        {codigo(b, QStringLiteral("2008-03-01")), 1, "No existe la Declaración del período 03/2008, rectificativa 01"},
        {codigo(sinBase, QStringLiteral("2008-03")), 1, "no tiene una base de datos completa"},
        {codigo(b + QStringLiteral("/no-existe"), QStringLiteral("2008-03")), 1, "No existe la carpeta de la base de datos"},
        {archivo(b, QStringLiteral("2008-03"), destino + QStringLiteral("/no-existe")), 1,
         "No existe la carpeta de destino"},
        {codigo(b, QStringLiteral("2008-13")), 2, "no es un período válido"},
        {codigo(b, QStringLiteral("2008-3")), 2, "no es un período válido"},
        {codigo(b, QStringLiteral("marzo")), 2, "no es un período válido"},
        {{QStringLiteral("codigo-control"), QStringLiteral("--base"), b}, 2, "lleva 4 argumento(s)"},
        {{QStringLiteral("codigo-control"), QStringLiteral("--base"), b, QStringLiteral("--mes"), QStringLiteral("3")},
         2, "opción desconocida"},
        {{QStringLiteral("codigo-control"), QStringLiteral("--base"), b, QStringLiteral("--base"), b}, 2,
         "está repetida"},
    };
    // Every refusal must leave standard output empty and put its message on standard error;
    // `contains` allows text around the message.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Salida s = ddjj(c.args);
        EXPECT_EQ(c.codigo, s.codigo);
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensaje))) << s.err.toStdString();
    }
    // No case, not even the `generar-archivo` ones, may leave a file in the destination.
    EXPECT_TRUE(QDir(destino).isEmpty());
}

TEST_F(DdjjDeclaracion, WithoutTheAgentThereIsNothingToDeclare)
{
    // A declaration is created without ever calling `base.agente()`.
    base.declaracion(2008, 3, 0);
    base.cerrar();
    for (const QStringList& args : {codigo(base.tmp().base(), QStringLiteral("2008-03")),
                                    archivo(base.tmp().base(), QStringLiteral("2008-03"), destino)}) {
        const Salida s = ddjj(args);
        EXPECT_EQ(1, s.codigo);
        EXPECT_TRUE(s.out.isEmpty());
        EXPECT_TRUE(s.err.contains(QStringLiteral("Faltan los datos del Agente"))) << s.err.toStdString();
    }
    EXPECT_TRUE(QDir(destino).isEmpty());
}

} // namespace
