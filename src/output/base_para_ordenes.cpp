/*
 * Opens a database folder for a command-line order. The constructor points XDG_CONFIG_HOME at a
 * temporary folder, registers the engine alias there when needed, builds TData1 and opens its
 * tables. elegirDeclaracion then positions on one declaration and recalculates it. leerPeriodo
 * parses the period text the order receives.
 */
#include "output/base_para_ordenes.h"

#include "data/data_module.h"
#include "data/esquema.h"
#include "data/formatos.h"
#include "output/error_de_salida.h"
#include "platform/engine/alias_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace salida {

std::optional<PeriodoDeclaracion> leerPeriodo(const QString& texto)
{
    // The pattern is static so it is compiled only once, and its anchors reject extra text. For
    // example, "2007-03" gives {2007, 3, 0} and "2007-03-02" gives rectificativa 2, while
    // "2007-13" matches the pattern but fails the month check.
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})-(\\d{2})(?:-(\\d{2}))?$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    PeriodoDeclaracion p;
    p.anio = m.captured(1).toInt();
    p.mes = m.captured(2).toInt();
    p.rectificativa = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    if (p.mes < 1 || p.mes > 12)
        return std::nullopt;
    return p;
}

BaseParaOrdenes::BaseParaOrdenes(const QString& carpeta)
    : carpeta_(QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()))
{
    const QString nativa = QDir::toNativeSeparators(carpeta_);
    if (!QFileInfo(carpeta_).isDir())
        throw ErrorDeSalida(QStringLiteral("No existe la carpeta de la base de datos %1.").arg(nativa));
    if (!temporal_.isValid())
        throw ErrorDeSalida(QStringLiteral("No se pudo crear una carpeta temporal para la configuración del motor (%1).")
                                .arg(temporal_.errorString()));
    // This is set before TData1 exists, so the engine reads and writes its alias configuration
    // only in the temporary folder. If a later step throws, the members already built are
    // destroyed, which restores the variable.
    configuracion_ = std::make_unique<ConfiguracionPropia>(temporal_.path());

    // El módulo de datos crea el alias sobre la carpeta "Base" junto al programa; con otro nombre
    // de carpeta, el alias se registra antes, y el módulo lo usa tal cual.
    QString programa;
    // For example, "/x/Base" passes "/x" as the program folder and lets the data module create the
    // alias, while "/x/Datos" registers the alias on itself first.
    if (QFileInfo(carpeta_).fileName() == QLatin1String("Base")) {
        programa = QFileInfo(carpeta_).path();
    } else {
        engine::AliasRegistry registro;
        registro.create(esquema::kAlias, carpeta_, esquema::kDriver);
        registro.save();
        programa = carpeta_;
    }
    datos_ = std::make_unique<TData1>(programa);
    if (!datos_->aliasDisponible())
        throw ErrorDeSalida(QStringLiteral("Error creando el Alias: Rodoru2007"));
    if (!datos_->ExisteBaseDeDatos())
        throw ErrorDeSalida(QStringLiteral("La carpeta %1 no tiene una base de datos completa.").arg(nativa));
    datos_->AbrirTablas();
}

BaseParaOrdenes::~BaseParaOrdenes()
{
    datos_.reset(); // antes de devolver la configuración: el módulo la lee mientras vive
    configuracion_.reset();
}

// habia_ tells an unset variable apart from an empty one, so the destructor restores exactly the
// earlier state.
BaseParaOrdenes::ConfiguracionPropia::ConfiguracionPropia(const QString& carpeta)
    : anterior_(qgetenv("XDG_CONFIG_HOME")), habia_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(carpeta));
}

BaseParaOrdenes::ConfiguracionPropia::~ConfiguracionPropia()
{
    if (habia_)
        qputenv("XDG_CONFIG_HOME", anterior_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void BaseParaOrdenes::elegirDeclaracion(const PeriodoDeclaracion& p)
{
    TData1& d = *datos_;
    // A successful findKey also makes that declaration the current record for Actualizar and for
    // the field read below.
    if (!d.TAnticipo.findKey({p.anio, p.mes, p.rectificativa}))
        throw ErrorDeSalida(QStringLiteral("No existe la Declaración del período %1/%2, rectificativa %3.")
                                .arg(datos::Formato::dosDigitos(p.mes), datos::Formato::entero(p.anio),
                                     datos::Formato::dosDigitos(p.rectificativa)));
    if (d.TAgente.isEmpty() || d.TAgente.fieldByName(QStringLiteral("CUIT")).isNull())
        throw ErrorDeSalida(QStringLiteral("Faltan los datos del Agente: cárguelos antes de generar la Declaración Jurada."));
    // Recalculation runs first because the negative check must see the TotalPercibido it rewrites.
    d.Actualizar();
    if (d.TAnticipo.fieldByName(QStringLiteral("TotalPercibido")).asFloat() < 0)
        throw ErrorDeSalida(QStringLiteral("El importe de la Declaración no puede ser menor que 0 (cero)"));
}

} // namespace salida
