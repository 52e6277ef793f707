/*
 * Stores database aliases in an INI file, one group per alias keyed by the lower-cased name,
 * holding the name as given, its folder and its driver. create only queues an alias in pending_.
 * save writes every queued alias and then clears the queue, so nothing persists until save
 * succeeds. The static readers open the file afresh on each call, so they see whatever save last
 * wrote.
 */
#include "platform/engine/alias_registry.h"

#include "platform/engine/engine_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace engine {

namespace {
// Lower-casing makes alias names case-insensitive: "Ventas" and "VENTAS" share one group, and the
// later save overwrites the earlier one.
QString group(const QString& alias) { return QStringLiteral("alias/") + alias.toLower(); }
} // namespace

QString AliasRegistry::configFile()
{
    // An empty or unset XDG_CONFIG_HOME falls back to .config in the home folder.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/ririzadidode/motor.ini");
}

bool AliasRegistry::exists(const QString& alias)
{
    QSettings s(configFile(), QSettings::IniFormat);
    // An alias counts as existing when its folder key is present; the name and driver keys are not
    // checked.
    return s.contains(group(alias) + QStringLiteral("/carpeta"));
}

void AliasRegistry::create(const QString& alias, const QString& folder, const QString& driver)
{
    if (alias.trimmed().isEmpty() || folder.isEmpty())
        throw EngineError(kAliasError, QStringLiteral("Nombre de alias o carpeta vacíos"));
    // The folder is stored absolute and cleaned, so a relative path is resolved against the
    // working directory at create time, not when it is read.
    pending_.push_back({alias, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), driver});
}

void AliasRegistry::save()
{
    const QString file = configFile();
    // The configuration folder is made first; if that fails, the error is thrown before any value
    // is written.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw EngineError(kAliasError,
                          QStringLiteral("No se puede crear la carpeta de configuración del motor: %1")
                              .arg(QFileInfo(file).absolutePath()));
    QSettings s(file, QSettings::IniFormat);
    for (const auto& p : pending_) {
        s.setValue(group(p.alias) + QStringLiteral("/nombre"), p.alias);
        s.setValue(group(p.alias) + QStringLiteral("/carpeta"), p.folder);
        s.setValue(group(p.alias) + QStringLiteral("/controlador"), p.driver);
    }
    s.sync();
    if (s.status() != QSettings::NoError)
        throw EngineError(kAliasError,
                          QStringLiteral("No se puede guardar la configuración del motor en %1").arg(file));
    // The queue is cleared only after a successful sync, so after a failed save the same aliases
    // can be saved again.
    pending_.clear();
}

QString AliasRegistry::folder(const QString& alias)
{
    QSettings s(configFile(), QSettings::IniFormat);
    const QString key = group(alias) + QStringLiteral("/carpeta");
    if (!s.contains(key))
        throw EngineError(kAliasError, QStringLiteral("Alias desconocido: %1").arg(alias));
    return s.value(key).toString();
}

QString AliasRegistry::driver(const QString& alias)
{
    QSettings s(configFile(), QSettings::IniFormat);
    // Unlike folder, an unknown alias gives an empty driver here, not an error.
    return s.value(group(alias) + QStringLiteral("/controlador")).toString();
}

} // namespace engine
