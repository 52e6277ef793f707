/*
 * Paints the stored picture centred in the widget. A picture larger than the widget is scaled down
 * with its aspect ratio kept; a smaller one is never enlarged.
 */
#include "shell/emblem_view.h"

#include <QPainter>

namespace shell {

VistaEmblema::VistaEmblema(QImage imagen, QWidget* parent) : QWidget(parent), imagen_(std::move(imagen))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 40);
}

QSize VistaEmblema::sizeHint() const { return imagen_.isNull() ? QSize(40, 40) : imagen_.size(); }

void VistaEmblema::paintEvent(QPaintEvent*)
{
    if (imagen_.isNull())
        return;
    QSize lado = imagen_.size();
    // For example, an 800×600 picture in a 400×400 widget becomes 400×300 and is centred with 50
    // pixels above and below.
    if (lado.width() > width() || lado.height() > height())
        lado.scale(size(), Qt::KeepAspectRatio);
    QRect destino(QPoint(0, 0), lado);
    destino.moveCenter(rect().center());
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(destino, imagen_);
}

} // namespace shell
