/*
 * Turns record values into report text and paints the elements that are not plain text: the page
 * number, lines, rectangle outlines and pictures. formatValue picks a form from the QVariant's
 * type, and DataField feeds it the current record's field. Each paint converts its millimetre box
 * through the PaintContext into device units before drawing with the shared painter.
 */
#include "report/elements.h"

#include "data/formatos.h"
#include "report/record_source.h"

#include <QDate>
#include <QDateTime>
#include <QPainter>
#include <QPen>

namespace report {

QString formatValue(const QVariant& value, const QString& mask)
{
    // An invalid or null value gives an empty string before its type is checked, so no formatter
    // ever sees it.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return mask.isEmpty() ? datos::Formato::numeroGeneral(value.toDouble())
                              : datos::Formato::mascara(value.toDouble(), mask);
    case QMetaType::QDate:
        return datos::Formato::fecha(value.toDate());
    case QMetaType::QDateTime:
        // A date-time keeps only its date part.
        return datos::Formato::fecha(value.toDateTime().date());
    default:
        return value.toString();
    }
}

QString DataField::text() const
{
    const QVariant v = source.value(field);
    // A null field is replaced by whenNull before formatting; if whenNull was never set it is an
    // invalid QVariant and the text is empty.
    return formatValue(v.isNull() ? whenNull : v, mask);
}

QString PageNumber::text(const QString& format, const QString& formatWithoutCount, int page, int pageCount)
{
    // With a known count both placeholders are filled, e.g. page 2 of 5 turns "Página %1 de %2"
    // into "Página 2 de 5"; a count of 0 falls back to the single-placeholder format.
    if (pageCount > 0)
        return QString(format).arg(page).arg(pageCount);
    return QString(formatWithoutCount).arg(page);
}

void PageNumber::paint(const PaintContext& ctx) const
{
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= align == Align::Left ? Qt::AlignLeft : align == Align::Center ? Qt::AlignHCenter : Qt::AlignRight;
    ctx.painter.setFont(font.font());
    ctx.painter.setPen(Qt::black);
    ctx.painter.drawText(ctx.toDevice(box), flags, text(format, formatWithoutCount, ctx.page, ctx.pageCount));
}

namespace {

// The width is given in millimetres and scaled by the device resolution; flat caps end a line
// exactly at its end points instead of extending it past them.
QPen penOf(double widthMm, double dotsPerMm)
{
    QPen pen(Qt::black);
    pen.setWidthF(widthMm * dotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

void Line::paint(const PaintContext& ctx) const
{
    ctx.painter.setPen(penOf(width, ctx.dotsPerMm));
    ctx.painter.drawLine(QLineF(ctx.toDevice(line.p1()), ctx.toDevice(line.p2())));
}

void Rect::paint(const PaintContext& ctx) const
{
    ctx.painter.setPen(penOf(width, ctx.dotsPerMm));
    ctx.painter.setBrush(Qt::NoBrush);
    ctx.painter.drawRect(ctx.toDevice(box));
}

void Picture::paint(const PaintContext& ctx) const
{
    if (image.isNull())
        return;
    const QRectF target = ctx.toDevice(box);
    // Scales to the largest size that fits without distortion, e.g. a 200×100 image in a 50×50
    // target becomes 50×25, which is then centred in the target.
    QSizeF size = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
    const QRectF placed(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    ctx.painter.drawImage(placed, image);
}

} // namespace report
