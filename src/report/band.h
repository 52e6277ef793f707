#pragma once

#include "report/element.h"

#include <memory>
#include <utility>
#include <vector>

namespace report {

enum class BandKind {
    PageHeader, // at the top of every page
    Detail,     // once per record of the report's source
    Summary,    // once, after the last detail
    PageFooter, // at the bottom of every page
};

// A horizontal strip of a report, `height` millimetres tall, with its elements.
class Band {
public:
    Band(BandKind kind, double height) : kind(kind), height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    const BandKind kind;
    double height;
    bool visible = true;

    // Adds an element; the band owns it, the reference stays valid for the band's life.
    template <class E, class... Args>
    E& add(Args&&... args)
    {
        auto e = std::make_unique<E>(std::forward<Args>(args)...);
        E& ref = *e;
        elements_.push_back(std::move(e));
        return ref;
    }

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
    // Whether it takes room on the page.
    bool printed() const { return visible && height > 0; }
    void paint(QPainter& painter, double dotsPerMm, const QPointF& originMm, int page, int pageCount) const;

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

} // namespace report
