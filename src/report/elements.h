#pragma once

#include "report/element.h"

#include <QImage>
#include <QLineF>
#include <QString>
#include <QVariant>
#include <functional>

namespace report {

class RecordSource;

// A fixed text; the program may change it between print runs (a copy's label, a code).
class Label : public TextElement {
public:
    Label(const QRectF& box, QString text, const FontStyle& font = {}, Align align = Align::Left)
        : TextElement(box, font, align), caption(std::move(text))
    {
    }
    QString caption;
    QString text() const override { return caption; }
};

// A field of a record source's current record, written with a display mask for numbers
// ("$#,##0.00", "0.00%", "0#"); dates are written dd/mm/yyyy and texts as stored.
class DataField : public TextElement {
public:
    DataField(const QRectF& box, const RecordSource& source, QString field, QString mask = {},
              const FontStyle& font = {}, Align align = Align::Left)
        : TextElement(box, font, align), source(source), field(std::move(field)), mask(std::move(mask))
    {
    }
    const RecordSource& source;
    QString field;
    QString mask;
    // Written in place of a null value (a sum over no rows shows as zero).
    QVariant whenNull;
    QString text() const override;
};

// A text computed when it is painted.
class Expression : public TextElement {
public:
    Expression(const QRectF& box, std::function<QString()> compute, const FontStyle& font = {},
               Align align = Align::Left)
        : TextElement(box, font, align), compute(std::move(compute))
    {
    }
    std::function<QString()> compute;
    QString text() const override { return compute ? compute() : QString(); }
};

// The page number, with "%1" for the page and "%2" for the number of pages ("Página %1 de %2").
// When the number of pages is not known, `formatWithoutCount` is used ("Página %1").
class PageNumber : public Element {
public:
    PageNumber(const QRectF& box, QString format, QString formatWithoutCount, const FontStyle& font = {},
               Align align = Align::Right)
        : Element(box), format(std::move(format)), formatWithoutCount(std::move(formatWithoutCount)), font(font),
          align(align)
    {
    }
    QString format;
    QString formatWithoutCount;
    FontStyle font;
    Align align;
    static QString text(const QString& format, const QString& formatWithoutCount, int page, int pageCount);
    void paint(const PaintContext& ctx) const override;
};

// A straight line between two points of the band (millimetres); `width` in millimetres.
class Line : public Element {
public:
    explicit Line(const QLineF& line, double width = 0.25) : Element(QRectF(line.p1(), line.p2()).normalized()),
                                                            line(line), width(width)
    {
    }
    QLineF line;
    double width;
    void paint(const PaintContext& ctx) const override;
};

// The outline of a rectangle; `width` of its lines in millimetres.
class Rect : public Element {
public:
    explicit Rect(const QRectF& box, double width = 0.25) : Element(box), width(width) {}
    double width;
    void paint(const PaintContext& ctx) const override;
};

// A picture scaled into its box, keeping its proportions.
class Picture : public Element {
public:
    Picture(const QRectF& box, QImage image) : Element(box), image(std::move(image)) {}
    QImage image;
    void paint(const PaintContext& ctx) const override;
};

// Text of a value as the reports write it: numbers through `mask` (the general number form when
// it is empty), dates as dd/mm/yyyy, anything else as its text. A null value is empty.
QString formatValue(const QVariant& value, const QString& mask);

} // namespace report
