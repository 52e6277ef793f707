/*
 * Sends a document either to the default printer or, when there is none, to a PDF file. `imprimir`
 * takes the printer name from a virtual method and branches on whether it is empty. In the printer
 * branch, DestinoImpresora receives the report's beginRun/newPage/endRun calls and creates a new
 * QPrinter through `crearImpresora` for each run. It counts every sheet it starts, and its
 * destructor cancels a run that was left active. The result records the destination and the page
 * count.
 */
#include "output/impresion_qt.h"

#include "report/print_error.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace salida {

using report::PrintError;

QString ResultadoImpresion::mensaje() const
{
    // When the pages went to a printer, there is nothing to tell the user.
    if (!enArchivo)
        return {};
    return QStringLiteral("No hay una impresora instalada. Las páginas se guardaron en el archivo:\r%1").arg(archivo);
}

QString ServicioImpresion::impresoraPredeterminada() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null default printer gives an empty name, which sends `imprimir` down the PDF branch.
    return info.isNull() ? QString() : info.printerName();
}

std::unique_ptr<QPrinter> ServicioImpresion::crearImpresora(const QString& nombre) const
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setPrinterName(nombre);
    return p;
}

ResultadoImpresion ServicioImpresion::imprimir(const QString& trabajo, const std::function<QString()>& archivoPdf,
                                               const Corridas& corridas)
{
    ResultadoImpresion r;
    const QString nombre = impresoraPredeterminada();
    if (nombre.isEmpty()) {
        // This is the only place the path function is called. The folder is created before the
        // PdfFileTarget is opened on the file.
        const QFileInfo info(archivoPdf());
        if (!QDir().mkpath(info.absolutePath()))
            throw PrintError(QStringLiteral("No se pudo crear la carpeta %1.")
                                 .arg(QDir::toNativeSeparators(info.absolutePath())));
        report::PdfFileTarget pdf(info.filePath(), trabajo);
        corridas(pdf);
        pdf.finish();
        r.enArchivo = true;
        r.archivo = QDir::toNativeSeparators(pdf.path());
        r.paginas = pdf.pages();
        return r;
    }
    // The factory captures the name by value and `this`, so each run asks `crearImpresora` for a
    // fresh printer.
    DestinoImpresora destino(nombre, trabajo, [this, nombre] { return crearImpresora(nombre); });
    // If a run throws here, the destination's destructor aborts the run that is still open.
    corridas(destino);
    r.impresora = nombre;
    r.paginas = destino.paginas();
    return r;
}

DestinoImpresora::DestinoImpresora(QString nombre, QString trabajo, std::function<std::unique_ptr<QPrinter>()> crear)
    : nombre_(std::move(nombre)), trabajo_(std::move(trabajo)), crear_(std::move(crear))
{
}

DestinoImpresora::~DestinoImpresora()
{
    // Una corrida que un fallo dejó sin terminar se retira; no se manda a medias.
    if (painter_.isActive()) {
        impresora_->abort();
        painter_.end();
    }
}

void DestinoImpresora::beginRun(const QPageLayout& layout)
{
    // Starting a new run while one is active first ends it, which can throw PrintError.
    if (painter_.isActive())
        endRun();
    // Each run gets its own QPrinter, so two copies become two separate jobs. The previous printer
    // is released here.
    impresora_ = crear_();
    impresora_->setDocName(trabajo_);
    impresora_->setFullPage(true);
    if (!impresora_->setPageLayout(layout))
        throw PrintError(QStringLiteral("La impresora «%1» no acepta hojas A4.").arg(nombre_));
    if (!painter_.begin(impresora_.get()))
        throw PrintError(QStringLiteral("No se pudo comenzar la impresión en la impresora «%1».").arg(nombre_));
    // The first sheet is counted when the run begins, and each later sheet is counted in
    // `newPage`.
    ++paginas_;
}

void DestinoImpresora::newPage()
{
    if (!impresora_->newPage())
        throw PrintError(QStringLiteral("La impresora «%1» no pudo comenzar una hoja nueva.").arg(nombre_));
    ++paginas_;
}

void DestinoImpresora::endRun()
{
    if (!painter_.isActive())
        return;
    // A run counts as failed if `end` returns false or if the printer reports an error or an
    // aborted state.
    const bool terminado = painter_.end();
    if (!terminado || impresora_->printerState() == QPrinter::Error || impresora_->printerState() == QPrinter::Aborted)
        throw PrintError(QStringLiteral("La impresora «%1» no aceptó el trabajo «%2».").arg(nombre_, trabajo_));
}

// Before the first run there is no printer, so 1200 dpi is assumed, which is about 47.24 dots per
// mm.
double DestinoImpresora::dotsPerMm() const { return impresora_ ? impresora_->resolution() / 25.4 : 1200 / 25.4; }

} // namespace salida
