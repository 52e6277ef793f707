#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the command-line companion as a separate process, as a script would.
struct SalidaDdjj {
    int codigo = -1; // exit code; -1 when it crashed or did not finish
    QString out;
    QString err;
};

// The built ddjj program.
QString programaDdjj();

SalidaDdjj ejecutarDdjj(const QStringList& args, const QString& carpetaDeTrabajo = {},
                        const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment());
