/*
 * Runs the declaration destination screen without its widgets. It keeps the chosen drive and
 * folder, and translates between the floppy drive's logical "A:\..." folders and the drive's real
 * root. On comenzar it confirms the floppy if one is the destination, builds GeneradorDeclaracion,
 * writes into carpeta_, and can print the copies through the setImprimirCopias callback. alActivar
 * supplies the base folder that the default folder depends on.
 */
#include "output/controlador_destino.h"

#include "data/data_module.h"
#include "output/archivo_declaracion.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/drives/drives.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace salida {

const QString ControladorDestino::kAdvertenciaDisquetera =
    QStringLiteral("Ud. ha seleccionado una Unidad de Disco, donde el Aplicativo Generará más de un Disco.\r\r"
                   "¿Está Seguro de Continuar?");
const QString ControladorDestino::kTituloAdvertencia = QStringLiteral("Advertencia");
const QString ControladorDestino::kInserteDisqueteVacio = QStringLiteral("Por Favor Inserte un Disquete Vacio.");
const QString ControladorDestino::kTituloRotulo = QStringLiteral("Rótulo - Disco N° 1");
const QString ControladorDestino::kGenerada = QStringLiteral("Se ha generado la Declaración Jurada ");
const QString ControladorDestino::kGeneradaConFormularios =
    QStringLiteral("Se ha generado la Declaración Jurada y los Formularios de Presentación");
const QString ControladorDestino::kNoGenerada = QStringLiteral("No se ha podido generar la Declaración Jurada");

namespace {

// These are the drive and folder used for the default destination; kCarpetaDdjj is matched without
// regard to case in carpetaPorDefecto.
const QString kUnidadDelSistema = QStringLiteral("C:");
const QString kCarpetaDdjj = QStringLiteral("ddjj");

bool esDisquetera(const QString& unidad) { return drives::driveName(unidad) == kUnidadDeDisquetes; }

} // namespace

ControladorDestino::ControladorDestino(TData1& dm, drives::Drives& unidades)
    : dm_(dm), unidades_(unidades), unidad_(kUnidadDelSistema)
{
}

QStringList ControladorDestino::unidades() const { return unidades_.letters(); }

QString ControladorDestino::raizDeUnidad(const QString& unidad) const { return unidades_.root(unidad); }

QString ControladorDestino::carpetaPorDefecto() const
{
    if (carpetaBase_.isEmpty())
        return {};
    const QDir base(carpetaBase_);
    QString nombre = kCarpetaDdjj;
    // This uses the spelling already on disk, for example "DDJJ", so no second folder is created
    // where names are case-sensitive. With several matches, the last one listed wins.
    for (const QString& existente : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (existente.compare(kCarpetaDdjj, Qt::CaseInsensitive) == 0)
            nombre = existente;
    return QDir::toNativeSeparators(QDir::cleanPath(base.absoluteFilePath(nombre)));
}

void ControladorDestino::alActivar()
{
    // A failure to read the base folder is shown but not rethrown. The screen still opens, with an
    // empty default folder.
    try {
        carpetaBase_ = dm_.carpetaBase();
    } catch (const std::exception& e) {
        carpetaBase_.clear();
        dialogs::reportError(e);
    }
    directorioPorDefecto();
}

void ControladorDestino::directorioPorDefecto()
{
    unidad_ = kUnidadDelSistema;
    carpeta_ = carpetaPorDefecto();
    // La carpeta de las declaraciones viene con la base; si alguien la borró, se vuelve a crear
    // para que la lista de carpetas la pueda mostrar. Si no se puede, el escritor dirá que falta.
    if (!carpeta_.isEmpty() && !QFileInfo(carpeta_).isDir())
        QDir().mkpath(carpeta_);
}

void ControladorDestino::elegirUnidad(const QString& unidad)
{
    const QString nombre = drives::driveName(unidad);
    // A name that driveName does not recognise leaves the drive and folder unchanged.
    if (nombre.isEmpty())
        return;
    unidad_ = nombre;
    // The floppy keeps its logical root, so GenerarArchivo recognises it; every other drive uses
    // its real root.
    if (esDisquetera(nombre))
        carpeta_ = kUnidadDeDisquetes + QLatin1Char('\\');
    else
        carpeta_ = QDir::toNativeSeparators(raizDeUnidad(nombre));
}

QString ControladorDestino::carpetaEnDisco() const
{
    if (!carpeta_.startsWith(kUnidadDeDisquetes))
        return carpeta_;
    const QString raiz = raizDeUnidad(kUnidadDeDisquetes);
    if (raiz.isEmpty())
        return {};
    QString resto = carpeta_.mid(kUnidadDeDisquetes.size());
    resto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For example, "A:\sub\x" becomes the volume root plus "/sub/x". Without a readable volume,
    // the result is empty.
    return QDir::toNativeSeparators(QDir::cleanPath(raiz + QLatin1Char('/') + resto));
}

void ControladorDestino::elegirCarpeta(const QString& ruta)
{
    if (ruta.isEmpty())
        return;
    const QString limpia = QDir::cleanPath(QDir::fromNativeSeparators(ruta));
    if (!esDisquetera(unidad_)) {
        carpeta_ = QDir::toNativeSeparators(limpia);
        return;
    }
    const QString raiz = raizDeUnidad(kUnidadDeDisquetes);
    if (raiz.isEmpty())
        return;
    // Maps a real path back to the "A:\..." form. A path that resolves outside the volume is
    // ignored, and the volume root itself gives "A:\".
    const QString relativa = QDir(raiz).relativeFilePath(limpia);
    if (relativa.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relativa))
        return; // fuera del disquete
    QString resto = relativa == QLatin1String(".") ? QString() : relativa;
    resto.replace(QLatin1Char('/'), QLatin1Char('\\'));
    carpeta_ = kUnidadDeDisquetes + QLatin1Char('\\') + resto;
}

bool ControladorDestino::prepararDisquetera()
{
    using dialogs::Answer;
    using dialogs::Buttons;
    using dialogs::Icon;
    // Declining the warning stops before any prompt to insert a disk.
    if (dialogs::service().message(kAdvertenciaDisquetera, kTituloAdvertencia, Buttons::YesNo, Icon::Warning) != Answer::Yes)
        return false;
    while (true) {
        if (dialogs::service().message(kInserteDisqueteVacio, kTituloRotulo, Buttons::OkCancel, Icon::Information) !=
            Answer::Ok)
            return false;
        // The insert prompt repeats until the drive reports at least kDisqueteVacio free bytes or
        // the user cancels. A drive that reports no free-space figure also repeats the prompt.
        const std::optional<qint64> libre = unidades_.freeSpace(kUnidadDeDisquetes);
        if (libre && *libre >= kDisqueteVacio)
            return true;
    }
}

void ControladorDestino::reposicionar(int anio, int mes, int rectificativa)
{
    // The result of findKey is ignored, because the key comes from values just read from the
    // current record.
    dm_.TAnticipo.findKey({anio, mes, rectificativa});
    if (dm_.TDetalle.active())
        dm_.TDetalle.first();
}

ControladorDestino::Resultado ControladorDestino::comenzar()
{
    // This is cleared first, so a declined or failed run never reports files from an earlier run.
    escritos_.clear();
    if (esDisquetera(unidad_) && !prepararDisquetera())
        return Resultado::Declinado;
    try {
        GeneradorDeclaracion generador(dm_, unidades_);
        const QString codigo = generador.codigoDeControl();
        const engine::Dataset& a = dm_.TAnticipo;
        // Before the file is written, this repositions on the current declaration's own key, with
        // the detail table at its first row, after the generator and the code were built.
        reposicionar(int(a.fieldByName(QStringLiteral("Anio")).asInteger()),
                     int(a.fieldByName(QStringLiteral("Anticipo")).asInteger()),
                     int(a.fieldByName(QStringLiteral("Rectificativa")).asInteger()));
        const QString raiz = generador.raizDelNombre();
        const bool generado = generador.GenerarArchivo(raiz, codigo, carpeta_);
        // This is copied whether or not GenerarArchivo succeeded.
        escritos_ = generador.archivosEscritos();
        if (!generado) {
            dialogs::inform(kNoGenerada, TData1::kTitulo, dialogs::Icon::Warning);
            return Resultado::NoGenerado;
        }
        if (imprimeFormularios_) {
            if (!imprimir_)
                throw std::logic_error("La pantalla de destino no tiene con qué imprimir los formularios.");
            QString aviso;
            {
                // The busy cursor lives only in this block, so it is gone before any message box
                // appears.
                dialogs::BusyCursor reloj;
                aviso = imprimir_(codigo);
            }
            if (!aviso.isEmpty())
                dialogs::inform(aviso, TData1::kTitulo, dialogs::Icon::Information);
        }
        dialogs::inform(imprimeFormularios_ ? kGeneradaConFormularios : kGenerada, TData1::kTitulo,
                        dialogs::Icon::Information);
        return Resultado::Generado;
    } catch (const std::exception& e) {
        // Un error de escritura o de impresión se muestra con su texto, nunca como un éxito.
        dialogs::reportError(e);
        return Resultado::Error;
    }
}

} // namespace salida
