// The command "ddjj formularios", run as a separate process without a display: the PDF it
// writes, what it prints, and its refusals.

#include "base_de_prueba.h"
#include "pdf_texto.h"
#include "support/ddjj_proceso.h"

#include "output/form_resumen_qt.h"
#include "output/formulario_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Salida = SalidaDdjj;

// Runs the ddjj executable with the given arguments in a copy of the current environment that has
// no display variables and no forced Qt platform. Each test therefore checks that the command
// writes its PDF headless. The second argument to ejecutarDdjj is left empty.
Salida ddjj(const QStringList& args)
{
    // No display, no platform chosen: the command must manage on its own.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("DISPLAY"));
    entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
    entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return ejecutarDdjj(args, {}, entorno);
}

// Each test gets a fresh BaseDePrueba and its own temporary directory, so PDF paths never collide
// between tests and the files go away with the fixture.
struct OrdenFormularios : ::testing::Test {
    BaseDePrueba base;
    QTemporaryDir dir;

    // Only builds a path inside the temporary directory. The file exists only once the command
    // writes it, which is what the refusal tests check with QFileInfo::exists.
    QString pdf(const char* nombre = "f.pdf") const { return dir.filePath(QString::fromLatin1(nombre)); }
    // Builds the argument list for a normal run: the command, the base folder, the period and the
    // output file. Tests that need --detalle append it or insert it.
    QStringList args(const QString& periodo, const QString& archivo) const
    {
        return {QStringLiteral("formularios"), QStringLiteral("--base"), base.carpetaBase(), QStringLiteral("--periodo"),
                periodo, QStringLiteral("--pdf"), archivo};
    }
    // The 2007/5 declaration gets two lines with amounts 1000 and 234.5 and perceived 25 and 5.86,
    // so its totals are 1 234.50 and 30.86. The 2007/12 declaration is created with a third
    // argument of 3, matching the period 2007-12-03 used by the detail test. Its single line, with
    // amount 100 and perceived 2.50, prints dated 05/12/2007.
    void declaracionConLineas()
    {
        base.agente();
        base.persona(BaseDePrueba::kCuitPersona, QStringLiteral("FERRETERIA LOS ANDES SRL"));
        base.declaracion(2007, 5);
        base.linea(3, 1000, 2.5, 25);
        base.linea(4, 234.5, 2.5, 5.86);
        base.declaracion(2007, 12, 3);
        base.linea(5, 100, 2.5, 2.5);
        base.cerrar();
    }
};

TEST_F(OrdenFormularios, CopiasDePresentacionConElMismoCodigoDeControlQueElArchivo)
{
    declaracionConLineas();
    const Salida s = ddjj(args(QStringLiteral("2007-05"), pdf()));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // On success, standard output holds only the native-separator form of the written path plus a
    // newline.
    EXPECT_EQ(s.out, QDir::toNativeSeparators(pdf()) + QLatin1Char('\n'));
    ASSERT_EQ(pdf::cantidadDePaginas(pdf()), 2);

    // Asks the same base for the control code of period 2007-05-00 and expects 10 characters,
    // which each page of the PDF must contain.
    const Salida codigo = ddjj({QStringLiteral("codigo-control"), QStringLiteral("--base"), base.carpetaBase(),
                                QStringLiteral("--periodo"), QStringLiteral("2007-05-00")});
    ASSERT_EQ(codigo.codigo, 0) << codigo.err.toStdString();
    const QString cc = codigo.out.trimmed();
    ASSERT_EQ(cc.size(), 10);
    const QString p1 = pdf::texto(pdf(), 1), p2 = pdf::texto(pdf(), 2);
    // Both pages must show the control code, the totals 1 234.50 and 30.86 and the amount in
    // words. The totals and words are compared on the pdf::simple form of the extracted text.
    for (const QString& p : {p1, p2}) {
        EXPECT_TRUE(p.contains(cc)) << p.toStdString();
        EXPECT_TRUE(pdf::simple(p).contains(QStringLiteral("Totales: $1 234.50 $30.86")));
        EXPECT_TRUE(pdf::simple(p).contains(QStringLiteral("Son Pesos: Treinta con 86/100.")));
    }
    // The copies differ in their recipient text, so the order of the two pages is part of what is
    // checked.
    EXPECT_TRUE(p1.contains(TFormResumen::kParaVelq));
    EXPECT_TRUE(p2.contains(TFormResumen::kParaAgente));
}

TEST_F(OrdenFormularios, DetalleApaisadoYRectificativaIndicada)
{
    declaracionConLineas();
    QStringList a = args(QStringLiteral("2007-12-03"), pdf());
    // Inserting --detalle right after the command name checks that the option is accepted in any
    // position.
    a.insert(1, QStringLiteral("--detalle")); // anywhere among the options
    const Salida s = ddjj(a);
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The detail form of this declaration fits on one page, and a width greater than the height
    // means it is landscape.
    ASSERT_EQ(pdf::cantidadDePaginas(pdf()), 1);
    const QSizeF hoja = pdf::tamanio(pdf(), 1);
    EXPECT_GT(hoja.width(), hoja.height());
    const QString texto = pdf::simple(pdf::texto(pdf()));
    EXPECT_TRUE(texto.contains(TFormulario::kCopiaNoValida));
    EXPECT_TRUE(texto.contains(QStringLiteral("Mes: 12 diciembre")));
    // The line appears with its date, the person's CUIT and name, amount, rate and perceived
    // amount. The absence of the 2007/5 amount shows that only the requested declaration's lines
    // are printed.
    EXPECT_TRUE(texto.contains(QStringLiteral("05/12/2007 20123456786 FERRETERIA LOS ANDES SRL $100.00 2.50% $2.50")));
    EXPECT_FALSE(texto.contains(QStringLiteral("$1 000.00"))); // the lines of May are not in it
}

TEST_F(OrdenFormularios, RechazosConSuMensajeYSinArchivo)
{
    // Each case gives a refusal name, the period asked for, whether --detalle is added, a fragment
    // of the expected error and the exit status. The status is 1 for refusals about the data and 2
    // for the ill-formed period.
    struct Caso {
        const char* nombre;
        QString periodo;
        bool detalle;
        const char* mensaje;
        int codigo;
    };
    base.agente();
    base.persona(BaseDePrueba::kCuitPersona, QStringLiteral("FERRETERIA LOS ANDES SRL"));
    base.declaracion(2008, 1);                 // without lines
    base.declaracion(2008, 2);
    base.linea(3, -1000, 2.5, -25);            // negative total perceived
    base.cerrar();
    const Caso casos[] = {
        {"declaración que no existe", QStringLiteral("2008-03"), false, "No existe la Declaración", 1},
        {"total percibido negativo", QStringLiteral("2008-02"), false,
         "El importe de la Declaración no puede ser menor que 0 (cero)", 1},
        {"detalle sin líneas", QStringLiteral("2008-01"), true, "no tiene líneas de detalle", 1},
        {"período mal escrito", QStringLiteral("2008-13"), false, "no es un período válido", 2},
    };
    // In every refusal standard output stays empty and no PDF file is created at the requested
    // path.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList a = args(c.periodo, pdf());
        if (c.detalle)
            a << QStringLiteral("--detalle");
        const Salida s = ddjj(a);
        EXPECT_EQ(s.codigo, c.codigo);
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.mensaje))) << s.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf()));
    }
}

TEST_F(OrdenFormularios, SinAgenteOConArgumentosIncompletos)
{
    // The base has a declaration but no agent data, so the run is refused with status 1.
    base.declaracion(2007, 5);
    base.cerrar();
    Salida s = ddjj(args(QStringLiteral("2007-05"), pdf()));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Faltan los datos del Agente"))) << s.err.toStdString();

    // Leaving out --pdf gives status 2 and the usage text. Repeating --detalle also gives status 2
    // and writes no file.
    s = ddjj({QStringLiteral("formularios"), QStringLiteral("--base"), base.carpetaBase(), QStringLiteral("--periodo"),
              QStringLiteral("2007-05")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Uso: ddjj formularios"))) << s.err.toStdString();

    s = ddjj(args(QStringLiteral("2007-05"), pdf()) << QStringLiteral("--detalle") << QStringLiteral("--detalle"));
    EXPECT_EQ(s.codigo, 2);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(OrdenFormularios, UnArchivoQueNoSePuedeEscribirEsUnError)
{
    declaracionConLineas();
    // The directory in this path is never created, so the file cannot be written. The command must
    // exit with 1 and print nothing on standard output.
    const QString imposible = dir.filePath(QStringLiteral("no-existe/f.pdf"));
    const Salida s = ddjj(args(QStringLiteral("2007-05"), imposible));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.isEmpty());
    EXPECT_TRUE(s.err.contains(QStringLiteral("No se pudo crear el archivo"))) << s.err.toStdString();
}

} // namespace
