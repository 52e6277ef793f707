#pragma once

#include "report/band.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

namespace report {

class PageTarget;
class RecordSource;

// A banded report on A4 paper: the page header at the top of every page, the detail band once
// per record of the source, the summary once after the last detail, the page footer at the
// bottom of every page. Positions are millimetres; a band's elements are placed from the band's
// top-left corner, which lies on the left margin.
//
// A band that does not fit in what is left of the page above the footer goes to a new page.
class Report {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // millimetres

    Band pageHeader{BandKind::PageHeader, 0};
    Band detail{BandKind::Detail, 0};
    Band summary{BandKind::Summary, 0};
    Band pageFooter{BandKind::PageFooter, 0};

    // The records the detail band goes through; without one there is no detail.
    void setSource(RecordSource* source) { source_ = source; }
    RecordSource* source() const { return source_; }

    QPageLayout pageLayout() const;
    // Width and height inside the margins, in millimetres.
    QSizeF printableSize() const;

    // Prints one run of the report on `target`: its pages begin with the report's layout.
    // Returns the number of pages printed. Throws PrintError when the target fails, or when a
    // band is taller than a page can hold.
    int print(PageTarget& target);

    // The pages `records` detail lines take.
    int pagesFor(int records) const;

    // While printing: the page being printed (1-based) and the number of pages, 0 if unknown.
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }

private:
    class Layout;
    void checkFits() const;

    RecordSource* source_ = nullptr;
    int page_ = 0;
    int pageCount_ = 0;
};

} // namespace report
