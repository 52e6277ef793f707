/*
 * Reads PDFs back through the pdftotext and pdfinfo command-line tools. correr starts a tool,
 * waits up to a minute and returns its standard output. If the tool times out, crashes or exits
 * non-zero, it records a non-fatal gtest failure and returns an empty string. texto and paginas
 * return pdftotext's laid-out text, while cantidadDePaginas and tamanio pick numbers out of
 * pdfinfo's lines with regular expressions. A failed run therefore shows up as 0 pages, an empty
 * size or empty text, next to the reported failure.
 */
#include "pdf_texto.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pdf {

namespace {

QString correr(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // Any of the three conditions counts as a failure. ADD_FAILURE lets the test go on, so callers
    // get an empty string instead of an abort.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " falló: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString texto(const QString& archivo, int pagina)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // A pagina of 0 or less means the whole file. Otherwise the first and last page are the same
    // one, for example pagina 2 gives -f 2 -l 2.
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    // The trailing "-" makes pdftotext write to standard output, which correr then returns.
    return correr(QStringLiteral("pdftotext"), args << archivo << QStringLiteral("-"));
}

QStringList paginas(const QString& archivo)
{
    QStringList r;
    // Runs pdftotext once per page. An unreadable file counts 0 pages, so the result is an empty
    // list.
    const int n = cantidadDePaginas(archivo);
    for (int i = 1; i <= n; ++i)
        r << texto(archivo, i);
    return r;
}

int cantidadDePaginas(const QString& archivo)
{
    const QString info = correr(QStringLiteral("pdfinfo"), {archivo});
    // MultilineOption lets ^ match at the start of the "Pages:" line wherever it sits in pdfinfo's
    // output.
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSizeF tamanio(const QString& archivo, int pagina)
{
    const QString n = QString::number(pagina);
    const QString info =
        correr(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, archivo});
    // The page number is built into the pattern, so only the size line of that page matches. For
    // pagina 1 the pattern needs "Page", blanks, "1 size:", then width x height in pts.
    const auto m = QRegularExpression(QStringLiteral("^Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+) pts").arg(n),
                                      QRegularExpression::MultilineOption)
                       .match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString simple(const QString& t)
{
    static const QRegularExpression blancos(QStringLiteral("[ \\t]+"));
    // Only spaces and tabs collapse into one blank. Newlines stay, so texts still compare line by
    // line.
    return QString(t).replace(blancos, QStringLiteral(" "));
}

} // namespace pdf
