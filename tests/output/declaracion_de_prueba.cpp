/*
 * Implements the test helpers declared beside it: a scripted dialog that also swaps diskettes, and
 * a fixture that creates a temporary database. The fixture fills the agent, registry, declaration
 * and detail tables through the data module's datasets. BaseDePrueba must exist before any row
 * helper runs, because each helper inserts into dm_ and posts at once. declaracionDeMayo2007 shows
 * the order rows are entered in: agent, persons, declaration, then lines. The free functions read
 * a produced file, read the expected file kept next to this source, and split Windows-1252 text
 * into CR LF lines for comparison.
 */
#include "output/declaracion_de_prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace prueba {

dialogs::Answer DialogosConDisquetera::message(const QString& text, const QString& caption, dialogs::Buttons buttons,
                                              dialogs::Icon icon)
{
    // The depth is pushed before the scripted answer is taken, so ocupado records the busy cursor
    // as it was when each message appeared, one entry per message.
    ocupado.push_back(busyDepth);
    const dialogs::Answer a = ScriptedDialogs::message(text, caption, buttons, icon);
    // Only these two texts count as asking for a diskette; any other OK/Cancel message leaves the
    // drive alone.
    const bool pideDisquete = text.startsWith(QStringLiteral("Inserte un nuevo Diskette")) ||
                              text == QStringLiteral("Debe Insertar un Diskette con suficiente espacio");
    // The drive changes only when one is attached, the message offered OK and Cancel, and the
    // script answered OK; a Cancel, or a message with a plain OK, presents no new diskette.
    if (disquetera && pideDisquete && buttons == dialogs::Buttons::OkCancel && a == dialogs::Answer::Ok)
        disquetera->change();
    return a;
}

BaseDePrueba::BaseDePrueba()
{
    // The temporary folder must exist before TData1 is built on its root, and the tables are
    // opened at once so every helper can insert without further setup.
    tmp_.crear();
    dm_ = std::make_unique<TData1>(tmp_.root());
    dm_->AbrirTablas();
}

// Releases the data module explicitly so its files are closed before the temporary base is torn
// down.
BaseDePrueba::~BaseDePrueba() { dm_.reset(); }

QString BaseDePrueba::carpeta(const QString& nombre) const
{
    const QString c = tmp_.root() + QLatin1Char('/') + nombre;
    // mkpath also creates missing parents and succeeds when the folder already exists; its result
    // is not checked.
    QDir().mkpath(c);
    return c;
}

namespace {
// Looks the field up by its Latin-1 name and sets the value; an invalid QVariant, as built from
// {}, is passed on as it is.
void poner(engine::Dataset& ds, const char* campo, const QVariant& v)
{
    ds.fieldByName(QString::fromLatin1(campo)).setValue(v);
}
} // namespace

void BaseDePrueba::agente(const std::function<void(engine::Dataset&)>& cambios)
{
    auto& a = dm_->TAgente;
    a.insert();
    poner(a, "Razon_Social", QStringLiteral("DISTRIBUIDORA ÑANDÚ S.A."));
    poner(a, "CUIT", QStringLiteral("20000000001"));
    poner(a, "InscripcionIIBB", QStringLiteral("9012345"));
    poner(a, "DomicilioFiscal", QStringLiteral("AV. COLÓN 1234"));
    poner(a, "LocalidadFiscal", QStringLiteral("CÓRDOBA"));
    poner(a, "CPFiscal", 5000);
    poner(a, "ProvinciaFiscal", QStringLiteral("CÓRDOBA"));
    poner(a, "DomicilioComercial", QStringLiteral("SAN MARTÍN 55 | LOCAL 2"));
    poner(a, "LocalidadComercial", QStringLiteral("capital federal"));
    poner(a, "CPComercial", 1001);
    // The adjustments run after the defaults and before post, so they replace any default and the
    // stored row carries them.
    if (cambios)
        cambios(a);
    a.post();
}

void BaseDePrueba::persona(const Persona& p, bool conReglas)
{
    // The flag picks between Tretenido2, with the registry's rules, and TRetenido, without them,
    // so a test can store rows the rules might refuse.
    auto& r = conReglas ? dm_->Tretenido2 : dm_->TRetenido;
    r.insert();
    poner(r, "CUIT", p.cuit);
    poner(r, "Razon_Social_R", p.nombre);
    poner(r, "InscripcionIIBB_R", p.inscripcion);
    poner(r, "Domicilio_R", p.domicilio);
    poner(r, "Localidad", p.localidad);
    poner(r, "CodigoPostal", p.codigoPostal);
    poner(r, "Provincia", p.provincia);
    r.post();
}

void BaseDePrueba::declaracion(int anio, int mes, int rectificativa)
{
    auto& a = dm_->TAnticipo;
    a.insert();
    poner(a, "Anio", anio);
    poner(a, "Anticipo", mes);
    poner(a, "Rectificativa", rectificativa);
    a.post();
}

void BaseDePrueba::linea(const Linea& l)
{
    auto& d = dm_->TDetalle;
    d.insert();
    poner(d, "Fecha_Retencion", l.fecha);
    poner(d, "CUIT", l.cuit);
    poner(d, "Tipo_sujeto", l.tipoSujeto);
    poner(d, "Cod_Alic", l.codAlic);
    poner(d, "TipoComprobante", l.comprobante);
    poner(d, "N_comprobante", l.numero);
    poner(d, "Inscripto", l.inscripto);
    poner(d, "Monto_Operacion", l.operacion);
    poner(d, "Monto_brt_pgdo", l.sujeto);
    poner(d, "Alicuota", l.alicuota); // after the rate code, which may bring a rate of its own
    poner(d, "Monto_Percibido", l.percibido);
    d.post();
}

void BaseDePrueba::declaracionDeMayo2007()
{
    agente();
    // Stored in an order that is neither the order of their names nor of their CUITs.
    persona({QStringLiteral("30712345671"), QStringLiteral("CAFÉ “EL SOL” S.R.L."), QStringLiteral("0123456"),
             QStringLiteral("BV. OROÑO 10"), QStringLiteral("ROSARIO"), 2000, QStringLiteral("SANTA FE")});
    persona({QStringLiteral("20123456786"), QStringLiteral("GÓMEZ, JUAN"), {}, QStringLiteral("MITRE 1"),
             QStringLiteral("VILLA MARÍA"), 5900, QStringLiteral("CÓRDOBA")});
    // This person, with no postal code, goes in through TRetenido, without the registry's rules.
    persona({QStringLiteral("20000000010"), QStringLiteral("PÉREZ ANA"), QStringLiteral("55"),
             QStringLiteral("CALLE 7 N° 12"), QStringLiteral("LA PLATA"), {}, QStringLiteral("BUENOS AIRES")},
            false);
    declaracion(2007, 5, 0);
    const QString s = QStringLiteral("S");
    const QString uno = QStringLiteral("001");
    const QString tasa = QStringLiteral("101");
    // Stored out of date order; two lines share the 3rd of May.
    linea({QDate(2007, 5, 15), QStringLiteral("20123456786"), uno, tasa, uno, 12345.0, s, 1493.745, 1234.5, 2.5, 30.86});
    linea({QDate(2007, 5, 3), QStringLiteral("20000000010"), uno, tasa, QStringLiteral("003"), 77.0, s, -1493.745,
           -1234.5, 2.5, -30.86});
    linea({QDate(2007, 5, 2), QStringLiteral("30712345671"), QStringLiteral("002"), {}, uno, 1.0, QStringLiteral("N"),
           1815.0, 1500.0, 0.0, 0.0});
    // The operation amount is left empty with {}, and the base amount is 0.1, a value with no
    // exact binary form.
    linea({QDate(2007, 5, 3), QStringLiteral("30712345671"), uno, tasa, uno, 100000000.0, s, {}, 0.1, 3.0, 0.0});
}

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray esperado(const QString& nombre)
{
    // The folder is taken from __FILE__, so expected files are read from the source tree this file
    // was compiled from.
    const QString ruta = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/esperado/") + nombre;
    const QByteArray bytes = leer(ruta);
    // A missing or empty file fails the test but still returns the empty bytes, so the caller's
    // comparison fails too instead of stopping the test.
    EXPECT_FALSE(bytes.isEmpty()) << "falta el archivo esperado " << ruta.toStdString();
    return bytes;
}

QStringList lineas(const QByteArray& bytes)
{
    QStringDecoder decodificador("windows-1252");
    const QString texto = decodificador.decode(bytes);
    // Example: "A\r\nB\r\n" splits into "A", "B" and an empty last item, which is removed;
    // "A\r\nB" leaves "B<sin CR LF>"; empty bytes give an empty list.
    QStringList out = texto.split(QStringLiteral("\r\n"));
    if (out.last().isEmpty())
        out.removeLast();
    else
        out.last() += QStringLiteral("<sin CR LF>");
    for (QString& l : out)
        if (l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n')))
            l += QStringLiteral("<CR o LF sueltos>");
    return out;
}

} // namespace prueba
