/*
 * Paints the program icon with QPainter onto a transparent square pixmap and gathers several such
 * pixmaps into one QIcon. iconoPrograma draws on a fixed 64-unit grid scaled to the side asked
 * for. It paints the background, then the sun, then the sheet, so each later shape covers the
 * earlier ones. iconoAplicacion calls it once per size.
 */
#include "shell/program_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace shell {

QPixmap iconoPrograma(int lado)
{
    QPixmap pixmap(lado, lado);
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    // For lado 32, s is 0.5, so the 61-unit square comes out 30.5 pixels wide; every coordinate
    // below is in grid units.
    const double s = lado / 64.0; // drawn on a 64 x 64 grid
    g.scale(s, s);

    // Teal rounded square.
    QLinearGradient fondo(0, 0, 0, 64);
    fondo.setColorAt(0, kVerdeAzulado.lighter(125));
    fondo.setColorAt(1, kVerdeAzulado.darker(115));
    g.setPen(QPen(kVerdeAzulado.darker(160), 1.5));
    g.setBrush(fondo);
    g.drawRoundedRect(QRectF(1.5, 1.5, 61, 61), 12, 12);

    // The sun behind the sheet.
    const QPointF centro(45, 18);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(248, 196, 56));
    for (int i = 0; i < 12; ++i) {
        // Rays lie 30 degrees apart. Each is a triangle with its base 0.18 radians either side at
        // radius 7 and its tip at radius 13, so the disc of radius 7.5 covers the bases.
        const double a = 2 * std::numbers::pi * i / 12;
        QPainterPath rayo;
        rayo.moveTo(centro + QPointF(std::cos(a - 0.18) * 7, std::sin(a - 0.18) * 7));
        rayo.lineTo(centro + QPointF(std::cos(a) * 13, std::sin(a) * 13));
        rayo.lineTo(centro + QPointF(std::cos(a + 0.18) * 7, std::sin(a + 0.18) * 7));
        rayo.closeSubpath();
        g.drawPath(rayo);
    }
    g.drawEllipse(centro, 7.5, 7.5);

    // The sheet with its lines.
    const QRectF hoja(13, 14, 30, 40);
    // A translucent black copy offset by 1.5 units is drawn first, so the white sheet leaves only
    // its edge showing as a shadow.
    g.setBrush(QColor(0, 0, 0, 50));
    g.drawRect(hoja.translated(1.5, 1.5));
    g.setBrush(Qt::white);
    g.drawRect(hoja);
    g.setPen(QPen(kAzulMarino, 2.5));
    g.drawLine(QPointF(17, 20), QPointF(39, 20));
    g.setPen(QPen(kVerdeAzulado, 1.6));
    for (int i = 0; i < 5; ++i)
        g.drawLine(QPointF(17, 27 + i * 5.5), QPointF(i == 4 ? 30 : 39, 27 + i * 5.5));
    return pixmap;
}

QIcon iconoAplicacion()
{
    QIcon icono;
    for (int lado : {16, 24, 32, 48, 64, 128, 256})
        icono.addPixmap(iconoPrograma(lado));
    return icono;
}

} // namespace shell
