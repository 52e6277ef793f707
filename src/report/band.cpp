/*
 * Draws a band's visible elements in order, each between save and restore, so the font, pen or
 * transform one element sets never reaches the next.
 */
#include "report/band.h"

#include <QPainter>

namespace report {

void Band::paint(QPainter& painter, double dotsPerMm, const QPointF& originMm, int page, int pageCount) const
{
    const PaintContext ctx{painter, dotsPerMm, originMm, page, pageCount};
    for (const auto& e : elements_) {
        if (!e->visible)
            continue;
        painter.save();
        e->paint(ctx);
        painter.restore();
    }
}

} // namespace report
