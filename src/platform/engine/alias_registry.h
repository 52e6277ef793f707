#pragma once

#include <QString>

namespace engine {

// The engine's own configuration: database aliases, each naming a folder and a driver.
// Kept in an INI file under the user's configuration folder (XDG_CONFIG_HOME is honoured).
class AliasRegistry {
public:
    static QString configFile();
    static bool exists(const QString& alias);
    // Creates (or replaces) an alias in memory of this object; `save` makes it persist.
    void create(const QString& alias, const QString& folder, const QString& driver);
    // Writes the created aliases into the configuration file; throws EngineError on failure.
    void save();
    // The physical folder of an alias; throws EngineError when the alias is unknown.
    static QString folder(const QString& alias);
    static QString driver(const QString& alias);

private:
    struct Pending {
        QString alias, folder, driver;
    };
    std::vector<Pending> pending_;
};

} // namespace engine
