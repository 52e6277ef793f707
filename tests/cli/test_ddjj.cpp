// The command-line companion `ddjj`, run as a separate process: what it writes on standard
// output and standard error, and its exit codes.

#include "data/esquema.h"
#include "support/temp_base.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/ddjj_proceso.h"

namespace {


using Salida = SalidaDdjj;

// Every test reaches the program through this wrapper. It passes the arguments, the working folder
// (empty unless given) and the environment unchanged to ejecutarDdjj, and the inherited system
// environment is the default, so only the locale and relative-path tests pass anything else.
Salida ddjj(const QStringList& args, const QString& carpetaDeTrabajo = {},
            const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
{
    return ejecutarDdjj(args, carpetaDeTrabajo, entorno);
}

// A process environment whose locale knows nothing of UTF-8: output must not depend on it.
QProcessEnvironment localeC()
{
    // Starts from the whole system environment so everything else the child needs is inherited.
    // Dropping LANG and LANGUAGE and setting LC_ALL to C leaves the C locale as the only locale
    // the child can pick up.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("LANG"));
    e.remove(QStringLiteral("LANGUAGE"));
    e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return e;
}

// One invocation and what it must produce: a null salida marks an error case, where standard
// output must stay empty and standard error must not.
struct Caso {
    QStringList args;
    const char* salida; // exact standard output, or nullptr for "nothing"
    int codigo;
};

// Label for SCOPED_TRACE, so a failure names its command line, for example "redondear 2.675"; the
// empty argument list gives an empty label.
std::string nombre(const Caso& c) { return c.args.join(QLatin1Char(' ')).toStdString(); }

// Each case runs as its own process, one after another; EXPECT rather than ASSERT lets every case
// report instead of stopping at the first failure, and the exit code is checked in both branches.
void comprobar(const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(nombre(c));
        const Salida s = ddjj(c.args);
        EXPECT_EQ(c.codigo, s.codigo);
        if (c.salida) {
            // The newline is added here, so case texts leave it out: "2.67" must arrive as exactly
            // "2.67\n" with nothing before or after.
            EXPECT_EQ(QString::fromUtf8(c.salida) + QLatin1Char('\n'), s.out);
            EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
        } else {
            EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
            EXPECT_FALSE(s.err.isEmpty());
        }
    }
}

// Converts each literal as UTF-8, so cases can be written as plain brace lists of C strings.
QStringList args(std::initializer_list<const char*> a)
{
    QStringList l;
    for (const char* s : a)
        l << QString::fromUtf8(s);
    return l;
}

// The results always carry two decimals ("10" gives "10.00"), and a leading '+' or a bare '.' is
// accepted as input.
TEST(Ddjj, Redondear)
{
    comprobar({
        {args({"redondear", "2.675"}), "2.67", 0}, // its binary value lies below the half
        {args({"redondear", "-0.125"}), "-0.12", 0}, // exact half: to the even cent
        {args({"redondear", "0.375"}), "0.38", 0},
        {args({"redondear", "1234.567"}), "1234.57", 0},
        {args({"redondear", "1234567.891"}), "1234567.89", 0}, // no thousands separator
        {args({"redondear", "10"}), "10.00", 0},
        {args({"redondear", ".5"}), "0.50", 0},
        {args({"redondear", "+3.1"}), "3.10", 0},
        {args({"redondear", "-0.001"}), "0.00", 0}, // never "-0.00"
    });
}

// Valid and invalid answers both go to standard output, with exit code 0 and 1, unlike usage
// errors, which exit with 2 and print nothing there.
TEST(Ddjj, ValidarCuit)
{
    comprobar({
        {args({"validar-cuit", "30712345671"}), "valido", 0},
        {args({"validar-cuit", "20245678917"}), "valido", 0},
        {args({"validar-cuit", "30712345672"}), "invalido", 1}, // wrong check digit
        {args({"validar-cuit", "3071234567"}), "invalido", 1},  // ten digits
        {args({"validar-cuit", "30-71234567-1"}), "invalido", 1},
        {args({"validar-cuit", "00000000000"}), "invalido", 1},
        {args({"validar-cuit", ""}), "valido", 0}, // an empty CUIT counts as valid
    });
}

// At the limits of a 32-bit int (2147483647 and -2147483648), and for an amount above them, the
// digits come back in place of words; spacing inside the brackets is part of the expected text.
TEST(Ddjj, NumerosEImportesEnLetras)
{
    comprobar({
        {args({"numero-en-letras", "116"}), "[CIENTO  DIECISEIS]", 0},
        {args({"numero-en-letras", "100"}), "[ CIEN ]", 0},
        {args({"numero-en-letras", "31"}), "[ TREINTA Y UNO]", 0},
        {args({"numero-en-letras", "0"}), "[Cero]", 0},
        {args({"numero-en-letras", "-5"}), "[MENOS CINCO]", 0},
        {args({"numero-en-letras", "1000"}), "[ MIL ]", 0},
        {args({"numero-en-letras", "2500000"}), "[DOS MILLONES QUINIENTOS  MIL ]", 0},
        {args({"numero-en-letras", "2147483647"}), "[2147483647]", 0},
        {args({"numero-en-letras", "-2147483648"}), "[-2147483648]", 0},
        {args({"importe-en-letras", "1234.50"}), "Son Pesos: Mil doscientos  treinta y cuatro con 50/100.", 0},
        {args({"importe-en-letras", "1234567890.12"}), "Son Pesos: 1234567890 con 12/100.", 0},
    });
}

// Every case must exit with 2, print nothing on standard output and explain on standard error. The
// inputs are a missing or unknown command, a wrong argument count, an amount that is not a plain
// decimal (comma, space, exponent, inf, nan), and a whole number outside the 32-bit range or not
// whole at all.
TEST(Ddjj, UsoIncorrecto)
{
    comprobar({
        {{}, nullptr, 2},
        {args({"desconocida"}), nullptr, 2},
        {args({"redondear"}), nullptr, 2},
        {args({"redondear", "1", "2"}), nullptr, 2},
        {args({"redondear", "1,5"}), nullptr, 2},
        {args({"redondear", "1 234.50"}), nullptr, 2},
        {args({"redondear", "1.2.3"}), nullptr, 2},
        {args({"redondear", "1e3"}), nullptr, 2},
        {args({"redondear", "abc"}), nullptr, 2},
        {args({"redondear", ""}), nullptr, 2},
        {args({"redondear", "inf"}), nullptr, 2},
        {args({"importe-en-letras", "nan"}), nullptr, 2},
        {args({"validar-cuit"}), nullptr, 2},
        {args({"numero-en-letras", "2147483648"}), nullptr, 2},
        {args({"numero-en-letras", "-2147483649"}), nullptr, 2},
        {args({"numero-en-letras", "1.5"}), nullptr, 2},
        {args({"numero-en-letras", "doce"}), nullptr, 2},
        {args({"crear-base"}), nullptr, 2},
    });
}

TEST(Ddjj, ElUsoSeExplicaEnCastellano)
{
    // With no command and under the C locale, the usage text must still appear and name all five
    // commands.
    const Salida sinOrden = ddjj({}, {}, localeC());
    EXPECT_EQ(2, sinOrden.codigo);
    EXPECT_TRUE(sinOrden.err.contains(QStringLiteral("Uso: ddjj")));
    for (const char* orden : {"crear-base", "redondear", "validar-cuit", "numero-en-letras", "importe-en-letras"})
        EXPECT_TRUE(sinOrden.err.contains(QString::fromLatin1(orden))) << orden;

    // Text with accents arrives as UTF-8 whatever the locale.
    const Salida malImporte = ddjj(args({"redondear", "1,5"}), {}, localeC());
    EXPECT_TRUE(malImporte.err.contains(QStringLiteral("no es un importe válido"))) << malImporte.err.toStdString();
}

// Success prints the folder path and creates every schema file and subfolder; a second run on the
// same folder must refuse with exit 1 and an empty standard output.
TEST(Ddjj, CrearBaseEscribeLaRutaYNoPisaUnaBaseExistente)
{
    TempBase tmp;
    // A folder name outside ASCII, under a locale without UTF-8: the path comes back intact.
    const QString carpeta = tmp.root() + QStringLiteral("/Año 2008/Base");

    const Salida creada = ddjj({QStringLiteral("crear-base"), carpeta}, {}, localeC());
    ASSERT_EQ(0, creada.codigo) << creada.err.toStdString();
    EXPECT_EQ(carpeta + QLatin1Char('\n'), creada.out);
    EXPECT_TRUE(creada.err.isEmpty()) << creada.err.toStdString();
    for (const QString& archivo : esquema::archivos())
        EXPECT_TRUE(QFileInfo(carpeta + QLatin1Char('/') + archivo).isFile()) << archivo.toStdString();
    for (const QString& sub : esquema::kSubcarpetas)
        EXPECT_TRUE(QFileInfo(carpeta + QLatin1Char('/') + sub).isDir()) << sub.toStdString();

    // This run uses the inherited environment, so the refusal is checked outside the C locale as
    // well.
    const Salida otraVez = ddjj({QStringLiteral("crear-base"), carpeta});
    EXPECT_EQ(1, otraVez.codigo);
    EXPECT_TRUE(otraVez.out.isEmpty()) << otraVez.out.toStdString();
    EXPECT_TRUE(otraVez.err.contains(QStringLiteral("ya tiene una base de datos"))) << otraVez.err.toStdString();
}

TEST(Ddjj, CrearBaseConRutaRelativaEscribeLaRutaAbsoluta)
{
    TempBase tmp;
    // The temporary root is the working folder, so "./Base" resolves beneath it, at the path
    // tmp.base() names.
    const Salida s = ddjj({QStringLiteral("crear-base"), QStringLiteral("./Base")}, tmp.root());
    ASSERT_EQ(0, s.codigo) << s.err.toStdString();
    // Both sides are compared as canonical paths, so symbolic links in the temporary root cannot
    // make equal folders look different.
    const QString esperada = QDir(tmp.root()).canonicalPath() + QStringLiteral("/Base");
    EXPECT_EQ(esperada, QFileInfo(s.out.trimmed()).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(s.out.trimmed()).isAbsolute());
    EXPECT_TRUE(s.out.endsWith(QLatin1Char('\n')));
    // Exactly one line: the absolute path followed by a single newline.
    EXPECT_EQ(1, s.out.count(QLatin1Char('\n')));
    EXPECT_TRUE(QFileInfo(tmp.base() + QStringLiteral("/Detalle.DB")).isFile());
}

TEST(Ddjj, CrearBaseRechazaUnaCarpetaConUnaSolaTabla)
{
    TempBase tmp;
    // The folder must exist before the single table file can be written into it.
    QDir().mkpath(tmp.base());
    QFile f(tmp.base() + QStringLiteral("/meses.db")); // any table file, in any letter case
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Salida s = ddjj({QStringLiteral("crear-base"), tmp.base()});
    EXPECT_EQ(1, s.codigo);
    EXPECT_TRUE(s.out.isEmpty());
    // Detalle.DB being absent shows the refusal came before any table was written.
    EXPECT_FALSE(QFileInfo(tmp.base() + QStringLiteral("/Detalle.DB")).exists());
}

} // namespace
