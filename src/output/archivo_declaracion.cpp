/*
 * Writes the ".per" file of the current declaration. cabecera builds the header from the TAgente
 * and TAnticipo rows, and lineasDePercibidos reads one '|'-separated line per perceived C.U.I.T.
 * before anything is written. producir then streams into a Destino the header, each detail record
 * between "ID" and "FD", the "PERCIBIDOS" marker and those lines. DestinoEnArchivo passes
 * everything to one file. DestinoEnDisquetes is asked before each record and may close the volume
 * with "CONT" and open the next. The leading "D<n>" line and the closing "Eof" are written outside
 * producir.
 */
#include "output/archivo_declaracion.h"

#include "data/data_module.h"
#include "data/formatos.h"
#include "output/archivo_en_escritura.h"
#include "output/codigo_control.h"
#include "output/error_de_salida.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/drives/drives.h"
#include "platform/engine/query.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace salida {

namespace {

using datos::Formato;

// Every line of the file, including the final "Eof", ends in CR LF.
const QLatin1StringView kFinDeLinea("\r\n");

// Shown when the first diskette lacks room, and repeatedly while the next one does.
const QString kSinEspacio = QStringLiteral("Debe Insertar un Diskette con suficiente espacio");

// Only changes the wording of the prompt asking for a new diskette.
enum class Seccion { Detalle, Percibidos };

// An empty value still produces its own empty line, so every field keeps its position in the
// record.
void linea(QString& s, const QString& valor)
{
    s += valor;
    s += kFinDeLinea;
}

void linea(QString& s, QLatin1StringView valor)
{
    s += valor;
    s += kFinDeLinea;
}

// Un valor seguido del separador, como en las líneas de domicilio y de percibidos.
void valor(QString& s, const QString& v)
{
    s += v;
    s += QLatin1Char('|');
}

// Null fields become empty text. Numbers go through Formato, so a postal code 1900 reads "1900"
// and an amount 1234.5 reads "1234.5" via numeroGeneral.
QString texto(const engine::Field& f) { return f.isNull() ? QString() : f.asString(); }
QString entero(const engine::Field& f) { return f.isNull() ? QString() : Formato::entero(f.asInteger()); }
QString texto(const engine::QueryField& f) { return f.asString(); }
QString entero(const engine::QueryField& f) { return f.isNull() ? QString() : Formato::entero(f.asInteger()); }
QString general(const engine::QueryField& f) { return f.isNull() ? QString() : datos::Formato::numeroGeneral(f.asFloat()); }

// Las fechas se guardan "yyyy-mm-dd" y se escriben "dd/mm/yyyy".
QString fecha(const engine::QueryField& f)
{
    if (f.isNull())
        return {};
    const QString iso = f.asString();
    // Fast path for a stored "yyyy-mm-dd": "2007-05-03" -> "03/05/2007" by moving substrings.
    // Anything else is parsed as ISO and passed to Formato::fecha, which gives empty for an
    // invalid date.
    if (iso.size() == 10 && iso.at(4) == QLatin1Char('-') && iso.at(7) == QLatin1Char('-')) {
        QString s;
        s.reserve(10);
        s += QStringView(iso).mid(8, 2);
        s += QLatin1Char('/');
        s += QStringView(iso).mid(5, 2);
        s += QLatin1Char('/');
        s += QStringView(iso).left(4);
        return s;
    }
    return Formato::fecha(QDate::fromString(iso, Qt::ISODate));
}

const engine::Field& campo(const engine::Dataset& ds, const char* nombre)
{
    return ds.fieldByName(QString::fromLatin1(nombre));
}

// The three named parameters carry the "P_" prefix that every query here passes to
// abrirConPeriodo.
const QString kPorPeriodo = QStringLiteral("ANIO=:P_ANIO AND ANTICIPO=:P_ANTICIPO AND RECTIFICATIVA=:P_RECTIFICATIVA");

} // namespace

// --- destinos ----------------------------------------------------------------------------------

// Adónde va el texto que produce el generador, registro por registro.
class GeneradorDeclaracion::Destino {
public:
    virtual ~Destino() = default;
    virtual void escribir(const QString& texto) = 0;
    // Antes de cada registro de detalle y de cada línea de percibido; false abandona la escritura.
    virtual bool antesDelRegistro(Seccion seccion) = 0;
};

// Un único archivo, sin mirar el espacio libre.
class GeneradorDeclaracion::DestinoEnArchivo final : public GeneradorDeclaracion::Destino {
public:
    explicit DestinoEnArchivo(ArchivoEnEscritura& archivo) : archivo_(archivo) {}
    void escribir(const QString& texto) override { archivo_.escribir(texto); }
    // Never abandons, so producir always runs to the end on a single file.
    bool antesDelRegistro(Seccion) override { return true; }

private:
    ArchivoEnEscritura& archivo_;
};

// Volúmenes en la raíz de la unidad de disquetes: antes de cada registro mira el espacio libre y,
// si el disquete se llenó, cierra el volumen con "CONT" y pide el siguiente.
class GeneradorDeclaracion::DestinoEnDisquetes final : public GeneradorDeclaracion::Destino {
public:
    // escritos_ is the generator's own list, and cerrar appends each closed volume to it. After a
    // cancelled run it therefore still names the volumes already finished with "CONT".
    DestinoEnDisquetes(drives::Drives& unidades, QString raiz, QStringList& escritos)
        : unidades_(unidades), raiz_(std::move(raiz)), escritos_(escritos)
    {
    }

    // Opens the numbered volume in the drive root and writes its first line, "D" plus the number
    // ("D1", "D2"). Throws ErrorDeSalida when the root of A: comes back empty.
    void abrir(int volumen)
    {
        const QString carpeta = unidades_.root(kUnidadDeDisquetes);
        if (carpeta.isEmpty())
            throw ErrorDeSalida(QStringLiteral("No se puede leer el disquete de la unidad %1.").arg(kUnidadDeDisquetes));
        const QString ruta = rutaEnCarpeta(carpeta, nombreDeArchivo(raiz_, volumen));
        // Un volumen anterior con el mismo nombre se reemplaza: se borra antes de escribir, para
        // que su espacio cuente como libre, como al sobrescribirlo.
        if (QFileInfo(ruta).isFile())
            QFile::remove(ruta);
        archivo_ = std::make_unique<ArchivoEnEscritura>(ruta);
        volumen_ = volumen;
        QString primera;
        linea(primera, QLatin1Char('D') + Formato::entero(volumen));
        archivo_->escribir(primera);
    }

    void escribir(const QString& texto) override { archivo_->escribir(texto); }

    // With more than kPuntoDeCambio bytes free, writing continues on this volume (10241 continues,
    // 10240 does not). Otherwise the volume is closed with "CONT" and diskette volumen_ + 1 is
    // asked for, re-prompting until its free space reaches kEspacioParaSeguir. Cancelling any
    // prompt returns false with no volume open, so nothing more may be written.
    bool antesDelRegistro(Seccion seccion) override
    {
        archivo_->vaciar();
        if (espacioLibre() > kPuntoDeCambio)
            return true;
        cerrar(QLatin1StringView("CONT"));
        const int siguiente = volumen_ + 1;
        const QString aviso = (seccion == Seccion::Detalle ? QStringLiteral("Inserte un nuevo Diskette ,rotule como Nº")
                                                           : QStringLiteral("Inserte un nuevo Diskette y rotule como Nº")) +
                              Formato::entero(siguiente);
        if (dialogs::service().message(aviso, TData1::kTitulo, dialogs::Buttons::OkCancel, dialogs::Icon::Information) !=
            dialogs::Answer::Ok)
            return false;
        while (espacioLibre() < kEspacioParaSeguir) {
            if (dialogs::service().message(kSinEspacio, TData1::kTitulo, dialogs::Buttons::OkCancel,
                                           dialogs::Icon::Warning) != dialogs::Answer::Ok)
                return false;
        }
        abrir(siguiente);
        return true;
    }

    // Writes the closing marker ("CONT" or "Eof"), ends the file, records its path and drops it.
    // escribir then has no file until abrir runs again.
    void cerrar(QLatin1StringView ultima)
    {
        QString fin;
        linea(fin, ultima);
        archivo_->escribir(fin);
        archivo_->terminar();
        escritos_ << archivo_->destino();
        archivo_.reset();
    }

private:
    // Sin disquete legible no hay espacio.
    qint64 espacioLibre() { return unidades_.freeSpace(kUnidadDeDisquetes).value_or(0); }

    drives::Drives& unidades_;
    QString raiz_;
    QStringList& escritos_;
    std::unique_ptr<ArchivoEnEscritura> archivo_;
    // Number of the open volume; the next diskette asked for is this plus one.
    int volumen_ = 0;
};

// --- generador ---------------------------------------------------------------------------------

GeneradorDeclaracion::GeneradorDeclaracion(TData1& datos, drives::Drives& unidades)
    : datos_(datos), unidades_(unidades),
      detalle_(std::make_unique<engine::Query>(datos.Session1, QStringLiteral("QArchivoDetalle"))),
      percibidos_(std::make_unique<engine::Query>(datos.Session1, QStringLiteral("QArchivoPercibidos"))),
      cantidad_(std::make_unique<engine::Query>(datos.Session1, QStringLiteral("QArchivoLineas")))
{
    // Las líneas en el orden de la vista de detalle de la declaración: por fecha de percepción
    // y, a igual fecha, en el orden en que se guardaron.
    detalle_->setSql({QStringLiteral("SELECT Fecha_Retencion, CUIT, Tipo_sujeto, Cod_Alic, TipoComprobante, N_comprobante,"),
                      QStringLiteral("Inscripto, Monto_Operacion, Monto_brt_pgdo, Alicuota, Monto_Percibido"),
                      QStringLiteral("FROM DETALLE WHERE ") + kPorPeriodo,
                      QStringLiteral("ORDER BY Fecha_Retencion, rowid")});
    // Un C.U.I.T. por persona percibida en la declaración, de menor a mayor, con su fila del
    // Padrón (o nada, si no la tiene).
    percibidos_->setSql({QStringLiteral("SELECT L.CUIT AS CUIT_LINEA, P.Razon_Social_R, P.CUIT, P.InscripcionIIBB_R,"),
                         QStringLiteral("P.Domicilio_R, P.Localidad, P.CodigoPostal, P.Provincia"),
                         QStringLiteral("FROM (SELECT DISTINCT CUIT FROM DETALLE WHERE ") + kPorPeriodo + QStringLiteral(") L"),
                         QStringLiteral("LEFT JOIN RETENIDO P ON P.CUIT = L.CUIT"), QStringLiteral("ORDER BY L.CUIT")});
    // Counts the detail lines of the period for the control code.
    cantidad_->setSql({QStringLiteral("SELECT COUNT(*) AS LINEAS FROM DETALLE WHERE ") + kPorPeriodo});
}

// Defined here, where engine::Query is a complete type, because the unique_ptr members need the
// full type to be destroyed.
GeneradorDeclaracion::~GeneradorDeclaracion() = default;

// The declaration is the current TAnticipo row. It must be open and have a year, anticipo and
// rectificativa, or ErrorDeSalida is thrown. The anticipo number is used as the month.
GeneradorDeclaracion::Periodo GeneradorDeclaracion::periodoActual()
{
    const engine::Dataset& a = datos_.TAnticipo;
    if (!a.active() || campo(a, "Anio").isNull() || campo(a, "Anticipo").isNull() || campo(a, "Rectificativa").isNull())
        throw ErrorDeSalida(QStringLiteral("No hay una Declaración elegida."));
    return {int(campo(a, "Anio").asInteger()), int(campo(a, "Anticipo").asInteger()),
            int(campo(a, "Rectificativa").asInteger())};
}

// An inactive TAgente and an empty CUIT both stop the run with ErrorDeSalida.
QString GeneradorDeclaracion::cuitDelAgente()
{
    const engine::Dataset& ag = datos_.TAgente;
    const QString cuit = ag.active() ? texto(campo(ag, "CUIT")) : QString();
    if (cuit.isEmpty())
        throw ErrorDeSalida(QStringLiteral("Faltan los datos del Agente: cárguelos antes de generar la Declaración Jurada."));
    return cuit;
}

// dosDigitos pads to two digits but lets longer numbers through: volume 1 -> "01", 12 -> "12", 100
// -> "100".
QString GeneradorDeclaracion::nombreDeArchivo(const QString& raiz, int volumen)
{
    return raiz + Formato::dosDigitos(volumen) + QStringLiteral(".per");
}

// The folder gets '/' separators and one trailing '/' only when missing. "C:\Salida" and
// "C:\Salida\" both give "C:/Salida/" + nombre.
QString GeneradorDeclaracion::rutaEnCarpeta(const QString& carpeta, const QString& nombre)
{
    QString ruta = QDir::fromNativeSeparators(carpeta);
    if (!ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return ruta + nombre;
}

// CUIT "20000000001", year 2007, anticipo 5 and rectificativa 0 give "20000000001" + "2007" + "05"
// + "00". Both calls may throw before anything is written.
QString GeneradorDeclaracion::raizDelNombre()
{
    const Periodo p = periodoActual();
    return cuitDelAgente() + Formato::entero(p.anio) + Formato::dosDigitos(p.mes) + Formato::dosDigitos(p.rectificativa);
}

// Gathers the period, the agent CUIT, the stored totals and the period's line count. The count
// query is closed again before CodigoDeControl runs.
QString GeneradorDeclaracion::codigoDeControl()
{
    const Periodo p = periodoActual();
    DatosDelCodigo d;
    d.cuitAgente = cuitDelAgente();
    d.anio = p.anio;
    d.mes = p.mes;
    d.rectificativa = p.rectificativa;
    d.totalCobrado = campo(datos_.TAnticipo, "TotalCobrado").asFloat();
    d.totalPercibido = campo(datos_.TAnticipo, "TotalPercibido").asFloat();

    engine::Query& q = *cantidad_;
    datos_.abrirConPeriodo(q, QStringLiteral("P_"));
    d.lineas = q.fieldByName(QStringLiteral("LINEAS")).asInteger();
    q.close();
    return CodigoDeControl(d);
}

// The lines in order: the fixed format marker and the encrypted control code. Then the agent
// block: name, CUIT and registration, plus the fiscal and commercial addresses, each as four
// '|'-terminated values on one line. Then the period with two-digit anticipo and rectificativa,
// and the two stored totals with exactly two decimals.
QString GeneradorDeclaracion::cabecera(const QString& codigo)
{
    const engine::Dataset& ag = datos_.TAgente;
    const engine::Dataset& a = datos_.TAnticipo;
    QString s;
    s.reserve(1024);
    linea(s, QLatin1StringView("KQVEMRTV2.3"));
    linea(s, Encriptar(codigo));
    linea(s, QLatin1StringView("Datos del Agente"));
    linea(s, texto(campo(ag, "Razon_Social")));
    linea(s, texto(campo(ag, "CUIT")));
    linea(s, texto(campo(ag, "InscripcionIIBB")));
    valor(s, texto(campo(ag, "DomicilioFiscal")));
    valor(s, texto(campo(ag, "LocalidadFiscal")));
    valor(s, entero(campo(ag, "CPFiscal")));
    valor(s, texto(campo(ag, "ProvinciaFiscal")));
    s += kFinDeLinea;
    valor(s, texto(campo(ag, "DomicilioComercial")));
    valor(s, texto(campo(ag, "LocalidadComercial")));
    valor(s, entero(campo(ag, "CPComercial")));
    valor(s, texto(campo(ag, "ProvinciaComercial")));
    s += kFinDeLinea;
    linea(s, QLatin1StringView("Datos del Anticipo"));
    linea(s, entero(campo(a, "Anio")));
    linea(s, Formato::dosDigitos(campo(a, "Anticipo").asInteger()));
    linea(s, Formato::dosDigitos(campo(a, "Rectificativa").asInteger()));
    linea(s, QLatin1StringView("TOTALES"));
    const engine::Field& cobrado = campo(a, "TotalCobrado");
    const engine::Field& percibido = campo(a, "TotalPercibido");
    linea(s, cobrado.isNull() ? QString() : Formato::importeFijo(cobrado.asFloat()));
    linea(s, percibido.isNull() ? QString() : Formato::importeFijo(percibido.asFloat()));
    // A declaration whose perceived total is zero adds the "NSPPEEP" line after the totals.
    if (percibido.asFloat() == 0.0)
        linea(s, QLatin1StringView("NSPPEEP"));
    linea(s, QLatin1StringView("Detalle del Anticipo"));
    return s;
}

// Read in full before any file is opened, so a C.U.I.T. without a Padrón row stops the run with
// nothing written. The query is closed before the throw. Each line holds seven '|'-terminated
// values and ends in CR LF.
std::vector<QString> GeneradorDeclaracion::lineasDePercibidos()
{
    engine::Query& q = *percibidos_;
    datos_.abrirConPeriodo(q, QStringLiteral("P_"));
    const engine::QueryField& cuitLinea = q.fieldByName(QStringLiteral("CUIT_LINEA"));
    const engine::QueryField& nombre = q.fieldByName(QStringLiteral("Razon_Social_R"));
    const engine::QueryField& cuit = q.fieldByName(QStringLiteral("CUIT"));
    const engine::QueryField& inscripcion = q.fieldByName(QStringLiteral("InscripcionIIBB_R"));
    const engine::QueryField& domicilio = q.fieldByName(QStringLiteral("Domicilio_R"));
    const engine::QueryField& localidad = q.fieldByName(QStringLiteral("Localidad"));
    const engine::QueryField& postal = q.fieldByName(QStringLiteral("CodigoPostal"));
    const engine::QueryField& provincia = q.fieldByName(QStringLiteral("Provincia"));
    std::vector<QString> lineas;
    for (; !q.eof(); q.next()) {
        // Sin su fila del Padrón, la línea de la persona no se puede escribir: antes que escribir
        // los datos de otra persona, no se genera el archivo.
        if (cuit.isNull()) {
            const QString falta = cuitLinea.asString();
            q.close();
            throw ErrorDeSalida(QStringLiteral("El C.U.I.T. %1 de la Declaración no está en el Padrón de Percibidos; "
                                               "no se generó el archivo.")
                                    .arg(falta));
        }
        QString s;
        valor(s, texto(nombre));
        valor(s, texto(cuit));
        valor(s, texto(inscripcion));
        valor(s, texto(domicilio));
        valor(s, texto(localidad));
        valor(s, entero(postal));
        valor(s, texto(provincia));
        s += kFinDeLinea;
        lineas.push_back(std::move(s));
    }
    q.close();
    return lineas;
}

bool GeneradorDeclaracion::producir(Destino& destino, const QString& codigo,
                                    const std::vector<QString>& percibidos)
{
    // The header goes out before the first antesDelRegistro, so it always lands on the first
    // volume.
    destino.escribir(cabecera(codigo));

    engine::Query& q = *detalle_;
    datos_.abrirConPeriodo(q, QStringLiteral("P_"));
    // Closes the detail query on every exit: the normal end, an abandoned destination, or an
    // exception thrown by a destination.
    struct Cierre {
        engine::Query& q;
        ~Cierre() { q.close(); }
    } cierre{q};
    const engine::QueryField& fechaRetencion = q.fieldByName(QStringLiteral("Fecha_Retencion"));
    const engine::QueryField& cuit = q.fieldByName(QStringLiteral("CUIT"));
    const engine::QueryField& tipoSujeto = q.fieldByName(QStringLiteral("Tipo_sujeto"));
    const engine::QueryField& codAlic = q.fieldByName(QStringLiteral("Cod_Alic"));
    const engine::QueryField& comprobante = q.fieldByName(QStringLiteral("TipoComprobante"));
    const engine::QueryField& numero = q.fieldByName(QStringLiteral("N_comprobante"));
    const engine::QueryField& inscripto = q.fieldByName(QStringLiteral("Inscripto"));
    const engine::QueryField& operacion = q.fieldByName(QStringLiteral("Monto_Operacion"));
    const engine::QueryField& sujeto = q.fieldByName(QStringLiteral("Monto_brt_pgdo"));
    const engine::QueryField& alicuota = q.fieldByName(QStringLiteral("Alicuota"));
    const engine::QueryField& percibido = q.fieldByName(QStringLiteral("Monto_Percibido"));

    QString registro;
    registro.reserve(512);
    // Each record is 13 lines: "ID", the date, ten fields and "FD". The destination is asked
    // first, so a full diskette changes volume between records, never inside one.
    for (; !q.eof(); q.next()) {
        if (!destino.antesDelRegistro(Seccion::Detalle))
            return false;
        // resize(0) keeps the reserved capacity from one record to the next.
        registro.resize(0);
        linea(registro, QLatin1StringView("ID"));
        linea(registro, fecha(fechaRetencion));
        linea(registro, texto(cuit));
        linea(registro, texto(tipoSujeto));
        linea(registro, texto(codAlic));
        linea(registro, texto(comprobante));
        linea(registro, general(numero));
        linea(registro, texto(inscripto));
        linea(registro, general(operacion));
        linea(registro, general(sujeto));
        linea(registro, general(alicuota));
        linea(registro, general(percibido));
        linea(registro, QLatin1StringView("FD"));
        destino.escribir(registro);
    }

    registro.resize(0);
    // The "PERCIBIDOS" marker is written without asking the destination, so it goes to whatever
    // volume took the last record.
    linea(registro, QLatin1StringView("PERCIBIDOS"));
    destino.escribir(registro);
    for (const QString& persona : percibidos) {
        if (!destino.antesDelRegistro(Seccion::Percibidos))
            return false;
        destino.escribir(persona);
    }
    return true;
}

bool GeneradorDeclaracion::GenerarArchivo(const QString& raiz, const QString& codigo, const QString& carpeta)
{
    // The busy cursor stays for the whole write, including any diskette prompts.
    dialogs::BusyCursor reloj;
    // Only a folder whose first two characters are exactly "A:" goes to diskettes, and then to the
    // drive root whatever follows. "A:\datos" writes to the root of A:, while "a:" is treated as a
    // folder.
    if (carpeta.left(2) == kUnidadDeDisquetes)
        return escribirEnDisquetes(raiz, codigo);
    return escribirEnCarpeta(raiz, codigo, carpeta);
}

bool GeneradorDeclaracion::escribirEnCarpeta(const QString& raiz, const QString& codigo, const QString& carpeta)
{
    // Cleared first, so a failed run leaves no path in it. Before the file is opened, the code
    // checks that a folder was given and exists, that a declaration is current and that every
    // C.U.I.T. is in the Padrón.
    escritos_.clear();
    if (carpeta.isEmpty())
        throw ErrorDeSalida(QStringLiteral("No se eligió la carpeta de destino."));
    if (!QFileInfo(carpeta).isDir())
        throw ErrorDeSalida(QStringLiteral("No existe la carpeta de destino %1.").arg(QDir::toNativeSeparators(carpeta)));
    periodoActual(); // refuses when there is no current declaration
    const std::vector<QString> percibidos = lineasDePercibidos();

    ArchivoEnEscritura archivo(rutaEnCarpeta(carpeta, nombreDeArchivo(raiz, 1)));
    QString primera;
    linea(primera, QLatin1StringView("D1"));
    archivo.escribir(primera);
    DestinoEnArchivo destino(archivo);
    // The result is not needed, because DestinoEnArchivo never abandons.
    producir(destino, codigo, percibidos);
    QString ultima;
    linea(ultima, QLatin1StringView("Eof"));
    archivo.escribir(ultima);
    archivo.terminar();
    // The single volume is recorded only after terminar returns.
    escritos_ << archivo.destino();
    return true;
}

bool GeneradorDeclaracion::escribirEnDisquetes(const QString& raiz, const QString& codigo)
{
    // Same pre-checks as the folder path. The first diskette must then have more than
    // kEspacioParaComenzar bytes free, and an unreadable diskette counts as no space. Otherwise
    // the user is warned and false is returned with nothing written.
    escritos_.clear();
    periodoActual(); // refuses when there is no current declaration
    const std::vector<QString> percibidos = lineasDePercibidos();

    const std::optional<qint64> libre = unidades_.freeSpace(kUnidadDeDisquetes);
    if (!libre || *libre <= kEspacioParaComenzar) {
        dialogs::service().message(kSinEspacio, TData1::kTitulo, dialogs::Buttons::Ok, dialogs::Icon::Warning);
        return false;
    }
    DestinoEnDisquetes destino(unidades_, raiz, escritos_);
    destino.abrir(1);
    // On false, the last volume was already closed with "CONT" inside antesDelRegistro, and no
    // "Eof" follows.
    if (!producir(destino, codigo, percibidos))
        return false;
    // The final volume, whatever its number, is closed with "Eof".
    destino.cerrar(QLatin1StringView("Eof"));
    return true;
}

} // namespace salida
