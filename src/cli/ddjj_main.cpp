// ddjj: herramienta de línea de órdenes que acompaña al programa.
//
// Cada orden escribe sus resultados en la salida estándar, uno por línea y nada más; los errores
// van a la salida de errores, en castellano, y terminan con un código distinto de cero (2 para un
// uso incorrecto). Todo se escribe en UTF-8, cualquiera sea la configuración regional.

#include "data/cuit.h"
#include "data/esquema.h"
#include "data/formatos.h"
#include "data/importe_en_letras.h"
#include "data/redondeo.h"
#include "output/archivo_declaracion.h"
#include "output/base_para_ordenes.h"
#include "output/formularios_qt.h"
#include "platform/drives/system_drives.h"
#include "platform/engine/engine_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>

namespace {

// These are the exit codes returned by main: 0 for success, 1 for a failure reported on stderr or
// an invalid CUIT, and 2 for wrong usage, which is followed by usage text.
constexpr int kExito = 0;
constexpr int kFallo = 1;
constexpr int kUsoIncorrecto = 2;

// The text and a newline are sent as UTF-8 bytes, whatever the locale, and the stream is flushed
// after every line so each line leaves at once even when stdout and stderr share a destination.
void escribir(std::FILE* destino, const QString& texto)
{
    const QByteArray bytes = texto.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), destino);
    std::fflush(destino);
}

void resultado(const QString& texto) { escribir(stdout, texto); }
// Every error line starts with "ddjj: ", so it can be told apart from the usage text written after
// it.
void error(const QString& texto) { escribir(stderr, QStringLiteral("ddjj: ") + texto); }

// Uso incorrecto: la orden existe pero sus argumentos no sirven.
struct UsoIncorrecto {
    // The argument readers throw this; ejecutar catches it and prints the message together with
    // the usage line of the command that was running.
    QString motivo;
};

// Un importe escrito con "." como separador decimal y sin separador de miles: "1234.57",
// "-0.125", ".5". No se aceptan exponentes, blancos ni valores que no caben en un double.
double leerImporte(const QString& texto)
{
    // The pattern accepts "5.", ".5" and "-3", and refuses "1e3", "1,5", " 5" and "" before any
    // conversion is tried; it is static, so it is compiled only once.
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    bool ok = false;
    const double v = forma.match(texto).hasMatch() ? texto.toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(v))
        throw UsoIncorrecto{QStringLiteral("«%1» no es un importe válido (se espera un número con punto decimal, "
                                           "sin separador de miles, como 1234.57).")
                                .arg(texto)};
    return v;
}

qint32 leerEntero(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?\\d+$"));
    bool ok = false;
    const qlonglong v = forma.match(texto).hasMatch() ? texto.toLongLong(&ok) : 0;
    // A value such as "2147483648" converts as a qlonglong but is above the qint32 maximum, so it
    // is refused. A string too long even for qlonglong leaves ok false.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw UsoIncorrecto{QStringLiteral("«%1» no es un número entero entre %2 y %3.")
                                .arg(texto)
                                .arg(std::numeric_limits<qint32>::min())
                                .arg(std::numeric_limits<qint32>::max())};
    return qint32(v);
}

int crearBase(const QStringList& args)
{
    // A relative argument is resolved against the current directory and cleaned, so "x/../base"
    // reaches esquema::crearBase as an absolute path ending in "base".
    const QString carpeta = QDir::cleanPath(QFileInfo(args.at(0)).absoluteFilePath());
    esquema::crearBase(carpeta);
    // The printed path uses the platform's own separators, for example backslashes on Windows.
    resultado(QDir::toNativeSeparators(carpeta));
    return kExito;
}

int redondear(const QStringList& args)
{
    // The argument is read as a double, rounded with datos::Redondear and printed with two
    // decimals.
    resultado(datos::Formato::decimalDosCifras(datos::Redondear(leerImporte(args.at(0)))));
    return kExito;
}

int validarCuit(const QStringList& args)
{
    // An empty argument counts as valid, following ValidarCuit, so it prints "valido" and exits
    // with 0.
    const bool valido = datos::ValidarCuit(args.at(0));
    resultado(valido ? QStringLiteral("valido") : QStringLiteral("invalido"));
    return valido ? kExito : kFallo;
}

int numeroEnLetras(const QStringList& args)
{
    // The brackets show any leading or trailing blanks that xIntToLletres produces.
    resultado(QLatin1Char('[') + datos::xIntToLletres(leerEntero(args.at(0))) + QLatin1Char(']'));
    return kExito;
}

int importeEnLetras(const QStringList& args)
{
    resultado(datos::ImporteEnLetras(leerImporte(args.at(0))));
    return kExito;
}

// --- Declaración: código de control y archivo ----------------------------------------------

// Opciones "--nombre VALOR", en cualquier orden; cada una de las esperadas, una sola vez.
QHash<QString, QString> leerOpciones(const QStringList& args, const QStringList& esperadas)
{
    QHash<QString, QString> opciones;
    // Arguments are read in name/value pairs. The fixed counts in kOrdenes and the check in
    // formularios make the list length twice the number of expected options.
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (!esperadas.contains(args.at(i)))
            throw UsoIncorrecto{QStringLiteral("opción desconocida: «%1».").arg(args.at(i))};
        // Every name must be expected and must appear once. With the list length fixed at twice
        // the number of expected options, this means every expected option is present, so o.value
        // below never falls back to an empty value.
        if (opciones.contains(args.at(i)))
            throw UsoIncorrecto{QStringLiteral("la opción %1 está repetida.").arg(args.at(i))};
        opciones.insert(args.at(i), args.at(i + 1));
    }
    return opciones;
}

salida::PeriodoDeclaracion leerPeriodoDeclaracion(const QString& texto)
{
    const auto periodo = salida::leerPeriodo(texto);
    if (!periodo)
        throw UsoIncorrecto{QStringLiteral("«%1» no es un período válido (se espera AAAA-MM o AAAA-MM-RR, con el "
                                           "mes entre 01 y 12).")
                                .arg(texto)};
    return *periodo;
}

int codigoControl(const QStringList& args)
{
    const auto o = leerOpciones(args, {QStringLiteral("--base"), QStringLiteral("--periodo")});
    // The period is checked before the database is opened, so a bad period is reported as wrong
    // usage without touching any files.
    const salida::PeriodoDeclaracion periodo = leerPeriodoDeclaracion(o.value(QStringLiteral("--periodo")));
    salida::BaseParaOrdenes base(o.value(QStringLiteral("--base")));
    // The declaration for that year, month and rectification number is selected before its data is
    // read for the code.
    base.elegirDeclaracion(periodo);
    drives::SystemDrives unidades;
    resultado(salida::GeneradorDeclaracion(base.datos(), unidades).codigoDeControl());
    return kExito;
}

int generarArchivo(const QStringList& args)
{
    const auto o =
        leerOpciones(args, {QStringLiteral("--base"), QStringLiteral("--periodo"), QStringLiteral("--carpeta")});
    const salida::PeriodoDeclaracion periodo = leerPeriodoDeclaracion(o.value(QStringLiteral("--periodo")));
    const QString destino = QDir::cleanPath(QFileInfo(o.value(QStringLiteral("--carpeta"))).absoluteFilePath());
    salida::BaseParaOrdenes base(o.value(QStringLiteral("--base")));
    base.elegirDeclaracion(periodo);
    drives::SystemDrives unidades;
    salida::GeneradorDeclaracion generador(base.datos(), unidades);
    // The file name is built from the generator's root name and the control code, and the file is
    // written into the destination folder.
    generador.escribirEnCarpeta(generador.raizDelNombre(), generador.codigoDeControl(), destino);
    // Only the first path written is reported.
    resultado(QDir::toNativeSeparators(generador.archivosEscritos().constFirst()));
    return kExito;
}

// --- Formularios impresos -------------------------------------------------------------------

// Las copias de presentación (o, con --detalle, el detalle para control) en un archivo PDF.
int formularios(const QStringList& args)
{
    QStringList opciones = args;
    // Every "--detalle" is removed wherever it appears, and the count of removals becomes the
    // flag; more than one is refused as a repeat.
    const qsizetype detalles = opciones.removeAll(QStringLiteral("--detalle"));
    if (detalles > 1)
        throw UsoIncorrecto{QStringLiteral("la opción --detalle está repetida.")};
    // With the flag removed, exactly three name/value pairs must remain for leerOpciones.
    if (opciones.size() != 6)
        throw UsoIncorrecto{QStringLiteral("la orden formularios lleva --base, --periodo y --pdf, cada una con su "
                                           "valor, y --detalle para el detalle de control.")};
    const auto o = leerOpciones(opciones, {QStringLiteral("--base"), QStringLiteral("--periodo"), QStringLiteral("--pdf")});
    const salida::PeriodoDeclaracion periodo = leerPeriodoDeclaracion(o.value(QStringLiteral("--periodo")));
    const QString archivo = QDir::cleanPath(QFileInfo(o.value(QStringLiteral("--pdf"))).absoluteFilePath());
    salida::BaseParaOrdenes base(o.value(QStringLiteral("--base")));
    base.elegirDeclaracion(periodo);
    // The function returns the path it wrote, and that path is what gets printed.
    resultado(QDir::toNativeSeparators(salida::escribirFormulariosEnPdf(base.datos(), archivo, detalles > 0)));
    return kExito;
}

// --------------------------------------------------------------------------------------------

struct Orden {
    const char* nombre;
    const char* argumentos; // sus nombres, para el texto de uso
    int cantidad;           // de argumentos; -1: la orden los revisa
    const char* descripcion;
    // The command receives only its own arguments, without the command name, and returns the exit
    // code.
    int (*ejecutar)(const QStringList& args);
};

// The order of this table is the order of the usage text. buscar returns the first entry whose
// name matches.
const Orden kOrdenes[] = {
    {"crear-base", "CARPETA", 1,
     "arma una base de datos nueva con sus filas iniciales en CARPETA y escribe su ruta completa; "
     "no toca una carpeta que ya tiene tablas",
     crearBase},
    {"redondear", "IMPORTE", 1, "redondea IMPORTE a dos decimales como los importes percibidos", redondear},
    {"validar-cuit", "CUIT", 1, "escribe «valido» (código 0) o «invalido» (código 1) según el dígito verificador",
     validarCuit},
    {"numero-en-letras", "N", 1, "escribe en palabras el entero N, entre corchetes para que se vean los blancos",
     numeroEnLetras},
    {"importe-en-letras", "IMPORTE", 1, "escribe IMPORTE como en la línea «Son Pesos» del formulario", importeEnLetras},
    {"codigo-control", "--base CARPETA --periodo AAAA-MM[-RR]", 4,
     "recalcula los totales de la declaración del período (rectificativa 00 si no se indica) y escribe su código "
     "de control de 10 cifras",
     codigoControl},
    {"generar-archivo", "--base CARPETA --periodo AAAA-MM[-RR] --carpeta DESTINO", 6,
     "recalcula los totales de la declaración del período, escribe su archivo .per en la carpeta DESTINO y "
     "escribe la ruta completa del archivo",
     generarArchivo},
    {"formularios", "--base CARPETA --periodo AAAA-MM[-RR] --pdf ARCHIVO [--detalle]", -1,
     "recalcula los totales de la declaración del período y escribe en el archivo PDF ARCHIVO las dos copias de "
     "presentación del formulario resumen (con --detalle, el detalle para control); escribe la ruta completa del "
     "archivo",
     formularios},
};

QString usoDe(const Orden& o)
{
    return QStringLiteral("ddjj %1 %2").arg(QString::fromUtf8(o.nombre), QString::fromUtf8(o.argumentos));
}

QString textoDeUso()
{
    // The full usage text lists every command with its argument names and description, and ends
    // with the rule for writing amounts.
    QString t = QStringLiteral("Uso: ddjj ORDEN [ARGUMENTOS]\n\nÓrdenes:\n");
    for (const Orden& o : kOrdenes)
        t += QStringLiteral("  %1\n      %2\n").arg(usoDe(o), QString::fromUtf8(o.descripcion));
    t += QStringLiteral("\nLos importes se escriben con punto decimal y sin separador de miles (1234.57).");
    return t;
}

// Sin una orden reconocida se muestra el uso completo; con ella, sólo el de esa orden.
int usoIncorrecto(const QString& motivo, const Orden* orden = nullptr)
{
    error(motivo);
    escribir(stderr, orden ? QStringLiteral("Uso: ") + usoDe(*orden) : textoDeUso());
    return kUsoIncorrecto;
}

const Orden* buscar(const QString& nombre)
{
    for (const Orden& o : kOrdenes)
        if (nombre == QLatin1String(o.nombre))
            return &o;
    return nullptr;
}

int ejecutar(const QStringList& argumentos)
{
    if (argumentos.isEmpty())
        return usoIncorrecto(QStringLiteral("falta la orden."));
    // Names are matched exactly and case-sensitively against the table.
    const Orden* orden = buscar(argumentos.first());
    if (!orden)
        return usoIncorrecto(QStringLiteral("orden desconocida: «%1».").arg(argumentos.first()));
    const QStringList args = argumentos.mid(1);
    // Commands with cantidad -1 skip this count check and validate their own arguments.
    if (orden->cantidad >= 0 && args.size() != orden->cantidad)
        return usoIncorrecto(QStringLiteral("la orden %1 lleva %2 argumento(s).")
                                 .arg(QString::fromUtf8(orden->nombre))
                                 .arg(orden->cantidad),
                             orden);
    try {
        return orden->ejecutar(args);
    } catch (const UsoIncorrecto& u) {
        return usoIncorrecto(u.motivo, orden);
    } catch (const engine::EngineError& e) {
        error(e.message());
        return kFallo;
    } catch (const std::exception& e) {
        error(QString::fromUtf8(e.what()));
        return kFallo;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Los formularios se dibujan con las fuentes y la impresión de Qt, que piden una aplicación
    // gráfica; sin pantalla basta la plataforma "offscreen". Las demás órdenes no la necesitan.
    if (argc > 1 && std::strcmp(argv[1], "formularios") == 0) {
        // The variable must be set before the application object is built. A value the user has
        // already set is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        // arguments().mid(1) drops the program name, so ejecutar sees the command name first.
        return ejecutar(QCoreApplication::arguments().mid(1));
    }
    QCoreApplication app(argc, argv);
    return ejecutar(QCoreApplication::arguments().mid(1));
}
