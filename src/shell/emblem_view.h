#pragma once

#include <QImage>
#include <QWidget>

namespace shell {

// A picture centred in the space it is given; made smaller (never larger) when that space is
// short, keeping its proportions. The main window's emblem.
class VistaEmblema : public QWidget {
public:
    explicit VistaEmblema(QImage imagen, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    const QImage& imagen() const { return imagen_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage imagen_;
};

} // namespace shell
