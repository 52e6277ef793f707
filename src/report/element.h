#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

enum class Align { Left, Center, Right };

// A font as a report names it ("Arial", "Times New Roman"). Where those fonts are not installed
// their metric twins (Liberation Sans, Liberation Serif) are used, so text keeps its width.
struct FontStyle {
    QString family = QStringLiteral("Arial");
    double points = 8.0;
    bool bold = false;
    bool italic = false;

    static FontStyle arial(double points, bool bold = false) { return {QStringLiteral("Arial"), points, bold, false}; }
    static FontStyle times(double points, bool bold = false)
    {
        return {QStringLiteral("Times New Roman"), points, bold, false};
    }
    QFont font() const;
};

// Where and how an element is being painted: positions are millimetres from the band's
// top-left corner; the context turns them into device units.
struct PaintContext {
    QPainter& painter;
    double dotsPerMm;
    QPointF bandOrigin; // millimetres from the page's top-left corner
    int page;           // 1-based
    int pageCount;      // 0 when not known

    QPointF toDevice(const QPointF& mm) const { return (bandOrigin + mm) * dotsPerMm; }
    QRectF toDevice(const QRectF& mm) const
    {
        return {toDevice(mm.topLeft()), mm.size() * dotsPerMm};
    }
};

// Something painted in a band. Its box is in millimetres from the band's top-left corner.
class Element {
public:
    explicit Element(const QRectF& box) : box(box) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    QRectF box;
    bool visible = true;

    virtual void paint(const PaintContext& ctx) const = 0;
};

// An element that writes one text in its box.
class TextElement : public Element {
public:
    TextElement(const QRectF& box, const FontStyle& font, Align align) : Element(box), font(font), align(align) {}

    FontStyle font;
    Align align;
    bool wordWrap = false;
    // A single line wider than the box is narrowed to fit it, instead of being cut.
    bool fitWidth = false;

    // The text to write now (the current record's value, the label's text...).
    virtual QString text() const = 0;
    void paint(const PaintContext& ctx) const override;
};

} // namespace report
