/*
 * Runs the ddjj program at the built path DDJJ_EXE as a child process and gathers its exit code
 * and both output streams as UTF-8.
 */
#include "support/ddjj_proceso.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

QString programaDdjj() { return QStringLiteral(DDJJ_EXE); }

SalidaDdjj ejecutarDdjj(const QStringList& args, const QString& carpetaDeTrabajo, const QProcessEnvironment& entorno)
{
    SalidaDdjj s;
    // A missing program records a non-fatal failure and returns the default result with codigo -1,
    // so the calling test goes on.
    if (!QFileInfo(programaDdjj()).isExecutable()) {
        ADD_FAILURE() << "falta el programa ddjj en " << programaDdjj().toStdString();
        return s;
    }
    QProcess p;
    p.setProgram(programaDdjj());
    p.setArguments(args);
    p.setProcessEnvironment(entorno);
    if (!carpetaDeTrabajo.isEmpty())
        p.setWorkingDirectory(carpetaDeTrabajo);
    p.start();
    // Starting may take up to 10 s and running up to 120 s. On a timeout the process is killed and
    // reaped before the failure is recorded.
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "ddjj no terminó: " << args.join(QLatin1Char(' ')).toStdString();
        return s;
    }
    // A crash gives -1 even when the process left an exit code.
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}
