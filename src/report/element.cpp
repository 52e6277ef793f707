#include "report/element.h"

#include <QFontMetricsF>
#include <QPainter>

namespace report {

namespace {

// Metric twins of the fonts the forms name.
QString twinOf(const QString& family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return {};
}

} // namespace

QFont FontStyle::font() const
{
    QFont f;
    const QString twin = twinOf(family);
    f.setFamilies(twin.isEmpty() ? QStringList{family} : QStringList{family, twin});
    f.setStyleHint(twin == QLatin1String("Liberation Serif") ? QFont::Serif : QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false); // widths add up as in the form's design: runs of blanks and periods keep their length
    return f;
}

void TextElement::paint(const PaintContext& ctx) const
{
    const QString t = text();
    if (t.isEmpty())
        return;
    int flags = Qt::AlignVCenter;
    switch (align) {
    case Align::Left: flags |= Qt::AlignLeft; break;
    case Align::Center: flags |= Qt::AlignHCenter; break;
    case Align::Right: flags |= Qt::AlignRight; break;
    }
    flags |= wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    ctx.painter.setFont(font.font());
    ctx.painter.setPen(Qt::black);
    const QRectF r = ctx.toDevice(box);
    if (fitWidth && !wordWrap) {
        const double textWidth = QFontMetricsF(ctx.painter.font(), ctx.painter.device()).horizontalAdvance(t);
        if (textWidth > r.width()) {
            const double factor = r.width() / textWidth;
            ctx.painter.translate(r.left(), 0);
            ctx.painter.scale(factor, 1);
            ctx.painter.drawText(QRectF(0, r.top(), textWidth, r.height()), flags | Qt::TextDontClip, t);
            return;
        }
    }
    // Text that does not fit is cut at the box's edges, as a column cuts a long name.
    ctx.painter.drawText(r, flags, t);
}

} // namespace report
