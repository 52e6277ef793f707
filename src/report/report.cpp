#include "report/report.h"

#include "report/page_target.h"
#include "report/print_error.h"
#include "report/record_source.h"

#include <QPageSize>

namespace report {

// Places bands down the pages: where the next band goes and when a page is full. The same
// rules count the pages ahead and print them.
class Report::Layout {
public:
    explicit Layout(const Report& r)
        : top_(r.margins.top() + (r.pageHeader.printed() ? r.pageHeader.height : 0)),
          bottom_(r.margins.top() + r.printableSize().height() - (r.pageFooter.printed() ? r.pageFooter.height : 0)),
          y_(top_)
    {
    }
    // Whether a band of `height` fits below what was placed on this page.
    bool fits(double height) const { return y_ + height <= bottom_ + 1e-9; }
    // Takes room for a band on this page; returns where it starts.
    double take(double height)
    {
        const double at = y_;
        y_ += height;
        return at;
    }
    void nextPage()
    {
        ++page_;
        y_ = top_;
    }
    int page() const { return page_; }

private:
    double top_, bottom_, y_;
    int page_ = 1;
};

Report::Report() = default;

QPageLayout Report::pageLayout() const
{
    // The whole sheet is the paint area: the report keeps its own margins.
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QSizeF Report::printableSize() const
{
    const QSizeF sheet = pageLayout().fullRect(QPageLayout::Millimeter).size();
    return {sheet.width() - margins.left() - margins.right(), sheet.height() - margins.top() - margins.bottom()};
}

void Report::checkFits() const
{
    const double room = printableSize().height() - (pageHeader.printed() ? pageHeader.height : 0) -
                        (pageFooter.printed() ? pageFooter.height : 0);
    for (const Band* b : {&detail, &summary})
        if (b->printed() && b->height > room + 1e-9)
            throw PrintError(QStringLiteral("El informe «%1» no cabe en la página: una banda de %2 mm tiene sólo %3 mm.")
                                 .arg(title)
                                 .arg(b->height, 0, 'f', 1)
                                 .arg(room, 0, 'f', 1));
}

int Report::pagesFor(int records) const
{
    checkFits();
    Layout layout(*this);
    auto place = [&layout](double height) {
        if (!layout.fits(height))
            layout.nextPage();
        layout.take(height);
    };
    if (detail.printed())
        for (int i = 0; i < records; ++i)
            place(detail.height);
    if (summary.printed())
        place(summary.height);
    return layout.page();
}

namespace {

// Calls the source's beginRun and, whatever happens, its endRun.
class SourceRun {
public:
    explicit SourceRun(RecordSource* s) : s_(s)
    {
        if (s_)
            s_->beginRun();
    }
    ~SourceRun()
    {
        if (!s_)
            return;
        try {
            s_->endRun();
        } catch (...) {
            // Putting the source back is best effort; the run's own outcome is what is reported.
        }
    }
    SourceRun(const SourceRun&) = delete;
    SourceRun& operator=(const SourceRun&) = delete;

private:
    RecordSource* s_;
};

} // namespace

int Report::print(PageTarget& target)
{
    checkFits();
    RecordSource* source = detail.printed() ? source_ : nullptr;
    SourceRun run(source);
    const int known = source ? source->count() : 0;
    pageCount_ = known >= 0 ? pagesFor(known) : 0;
    page_ = 1;

    Layout layout(*this);
    const double left = margins.left();
    const double footerTop = margins.top() + printableSize().height() - pageFooter.height;
    auto paint = [&](const Band& band, double y) {
        band.paint(target.painter(), target.dotsPerMm(), QPointF(left, y), page_, pageCount_);
    };
    auto startPage = [&] {
        if (pageHeader.printed())
            paint(pageHeader, margins.top());
    };
    auto endPage = [&] {
        if (pageFooter.printed())
            paint(pageFooter, footerTop);
    };
    auto place = [&](const Band& band) {
        if (!layout.fits(band.height)) {
            endPage();
            target.newPage();
            layout.nextPage();
            page_ = layout.page();
            startPage();
        }
        paint(band, layout.take(band.height));
    };

    target.beginRun(pageLayout());
    startPage();
    if (source)
        for (source->first(); !source->eof(); source->next())
            place(detail);
    if (summary.printed())
        place(summary);
    endPage();
    target.endRun();
    const int printed = layout.page();
    page_ = 0;
    return printed;
}

} // namespace report
