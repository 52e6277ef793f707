#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A hermetic place for one test: the engine's configuration folder and a database folder,
// both inside a temporary folder removed at the end.
class TempBase {
public:
    TempBase();
    ~TempBase();
    QString root() const { return dir_.path(); }
    QString base() const { return dir_.path() + QStringLiteral("/Base"); }
    QString config() const { return dir_.path() + QStringLiteral("/config"); }
    // Lays out the delivered database in base().
    void crear() const;

private:
    QTemporaryDir dir_;
    QByteArray previousConfig_;
    bool hadConfig_ = false;
};
