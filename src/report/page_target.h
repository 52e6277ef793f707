#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QSaveFile>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;

namespace report {

// Where the pages of print runs go. A run begins with its page layout and its first page ready
// to paint; `newPage` starts the next page of the run. Positions on a page are painted with
// (0, 0) at the paper's corner. Failures throw PrintError.
class PageTarget {
public:
    virtual ~PageTarget() = default;
    virtual void beginRun(const QPageLayout& layout) = 0;
    virtual void newPage() = 0;
    virtual void endRun() = 0;
    virtual QPainter& painter() = 0;
    virtual double dotsPerMm() const = 0;
};

// Every run on one paged device (a PDF writer, a printer), one run after the other on new
// pages; the painter stays open until `finish`.
class DeviceTarget : public PageTarget {
public:
    explicit DeviceTarget(QPagedPaintDevice& device) : device_(device) {}
    ~DeviceTarget() override;
    void beginRun(const QPageLayout& layout) override;
    void newPage() override;
    void endRun() override {}
    QPainter& painter() override { return painter_; }
    double dotsPerMm() const override;
    // Ends painting; throws when the device reports a failure. Called by the destructor too
    // (without throwing) when it was not called.
    void finish();
    int pages() const { return pages_; }

protected:
    QPagedPaintDevice& device_;
    QPainter painter_;
    int pages_ = 0;
};

// Every run into one PDF file. The pages are written to a temporary file beside `path`, which
// replaces `path` only when the whole document was written (`finish`); a target destroyed
// without `finish` leaves `path` untouched.
class PdfFileTarget : public PageTarget {
public:
    explicit PdfFileTarget(const QString& path, const QString& title = {});
    ~PdfFileTarget() override;
    void beginRun(const QPageLayout& layout) override;
    void newPage() override;
    void endRun() override {}
    QPainter& painter() override;
    double dotsPerMm() const override;
    // Writes the file into place; throws PrintError when it could not be written.
    void finish();
    const QString& path() const { return path_; }
    int pages() const;

private:
    QString path_;
    QString title_;
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<DeviceTarget> device_;
};

} // namespace report
