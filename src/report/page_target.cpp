/*
 * Sends report pages to a paged device, either directly or into a PDF written through a save file.
 * DeviceTarget opens one painter on the first beginRun and keeps it open across runs, each later
 * run starting on a new page. PdfFileTarget creates its writer and an inner DeviceTarget on its
 * first run and delegates to it. The file reaches its path only when finish ends the painter and
 * commits the save file.
 */
#include "report/page_target.h"

#include "report/print_error.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace report {

DeviceTarget::~DeviceTarget()
{
    // Ends an open painter without checking the result, so destruction never throws.
    if (painter_.isActive())
        painter_.end();
}

void DeviceTarget::beginRun(const QPageLayout& layout)
{
    if (painter_.isActive()) {
        // Next run of the same document: its layout applies from the new page on.
        device_.setPageLayout(layout);
        newPage();
        return;
    }
    // Only the first run treats a rejected layout as an error; later runs ignore setPageLayout's
    // result.
    if (!device_.setPageLayout(layout))
        throw PrintError(QStringLiteral("El dispositivo de impresión no acepta el tamaño de página A4."));
    if (!painter_.begin(&device_))
        throw PrintError(QStringLiteral("No se pudo comenzar la impresión."));
    // Beginning the painter gives the first page, so the count starts at 1 and each newPage adds
    // one.
    pages_ = 1;
}

void DeviceTarget::newPage()
{
    if (!device_.newPage())
        throw PrintError(QStringLiteral("No se pudo comenzar una página nueva."));
    ++pages_;
}

// The horizontal logical resolution serves both axes; e.g. 600 dpi gives about 23.6 dots per
// millimetre.
double DeviceTarget::dotsPerMm() const { return device_.logicalDpiX() / 25.4; }

void DeviceTarget::finish()
{
    if (painter_.isActive() && !painter_.end())
        throw PrintError(QStringLiteral("No se pudo terminar la impresión."));
}

// The save file is built from the cleaned absolute path, so messages name the same path that is
// written.
PdfFileTarget::PdfFileTarget(const QString& path, const QString& title)
    : path_(QDir::cleanPath(QFileInfo(path).absoluteFilePath())), title_(title), file_(path_)
{
}

PdfFileTarget::~PdfFileTarget()
{
    device_.reset(); // ends the painter, if a failure left it open
    // The writer is released after the device because the inner DeviceTarget holds a reference to
    // it.
    writer_.reset();
    file_.cancelWriting(); // the temporary file goes; `path` stays as it was
}

void PdfFileTarget::beginRun(const QPageLayout& layout)
{
    // Only the first run opens the file and builds the writer; later runs continue in the same
    // document.
    if (!device_) {
        if (!file_.open(QIODevice::WriteOnly))
            throw PrintError(QStringLiteral("No se pudo crear el archivo %1: %2")
                                 .arg(QDir::toNativeSeparators(path_), file_.errorString()));
        writer_ = std::make_unique<QPdfWriter>(&file_);
        // The same 600 dpi that dotsPerMm reports before any run exists.
        writer_->setResolution(600);
        writer_->setCreator(QStringLiteral("Declaraciones Juradas de Agentes de Percepción"));
        writer_->setTitle(title_);
        device_ = std::make_unique<DeviceTarget>(*writer_);
    }
    device_->beginRun(layout);
}

// Needs beginRun to have run first, since device_ is created there; painter() has the same
// precondition.
void PdfFileTarget::newPage() { device_->newPage(); }

QPainter& PdfFileTarget::painter() { return device_->painter(); }

double PdfFileTarget::dotsPerMm() const { return device_ ? device_->dotsPerMm() : 600 / 25.4; }

int PdfFileTarget::pages() const { return device_ ? device_->pages() : 0; }

void PdfFileTarget::finish()
{
    // A target that never began a run has nothing to commit, so finish fails instead of writing an
    // empty file.
    if (!device_)
        throw PrintError(QStringLiteral("No hay páginas para escribir en %1.").arg(QDir::toNativeSeparators(path_)));
    const QString fallo = QStringLiteral("No se pudo escribir el archivo %1: %2");
    try {
        device_->finish();
    } catch (const PrintError&) {
        // A failure ending the painter is reported again with the file's path and error text.
        throw PrintError(fallo.arg(QDir::toNativeSeparators(path_), file_.errorString()));
    }
    // An error recorded on the save file while writing, or a failed commit, leaves path as it was.
    if (file_.error() != QFileDevice::NoError || !file_.commit())
        throw PrintError(fallo.arg(QDir::toNativeSeparators(path_), file_.errorString()));
}

} // namespace report
