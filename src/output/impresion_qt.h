#pragma once

#include "report/page_target.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace salida {

// Adónde fue una impresión.
struct ResultadoImpresion {
    bool enArchivo = false; // sin impresora: las hojas se escribieron en `archivo`
    QString archivo;        // ruta completa del archivo PDF (separadores del sistema)
    QString impresora;      // nombre de la impresora usada
    int paginas = 0;

    // Lo que se le dice al usuario: dónde quedó el archivo, si no había impresora; si no, nada.
    QString mensaje() const;
};

// Las corridas de un documento: cada llamada a `beginRun` del destino empieza una corrida.
using Corridas = std::function<void(report::PageTarget&)>;

// Imprime en la impresora predeterminada; donde no hay ninguna, escribe las hojas en un archivo PDF.
class ServicioImpresion {
public:
    virtual ~ServicioImpresion() = default;

    // Manda cada corrida a la impresora predeterminada como un trabajo propio (dos copias salen en
    // dos hojas). Sin impresora predeterminada, todas las hojas van al archivo PDF que dice
    // `archivoPdf` (sólo se pregunta entonces), que se reemplaza sólo cuando se escribieron todas
    // (su carpeta se crea si falta). Un fallo lanza report::PrintError con el motivo: nunca se da
    // por impreso lo que no se imprimió.
    ResultadoImpresion imprimir(const QString& trabajo, const std::function<QString()>& archivoPdf,
                                const Corridas& corridas);

protected:
    // El nombre de la impresora predeterminada; vacío si la máquina no tiene.
    virtual QString impresoraPredeterminada() const;
    // Una impresora para un trabajo en la impresora `nombre`.
    virtual std::unique_ptr<QPrinter> crearImpresora(const QString& nombre) const;
};

// La impresora de cada corrida de un documento: un trabajo nuevo por corrida, en impresoras hechas
// por `crear`.
class DestinoImpresora : public report::PageTarget {
public:
    DestinoImpresora(QString nombre, QString trabajo, std::function<std::unique_ptr<QPrinter>()> crear);
    ~DestinoImpresora() override;
    void beginRun(const QPageLayout& layout) override;
    void newPage() override;
    void endRun() override;
    QPainter& painter() override { return painter_; }
    double dotsPerMm() const override;
    int paginas() const { return paginas_; }

private:
    QString nombre_, trabajo_;
    std::function<std::unique_ptr<QPrinter>()> crear_;
    std::unique_ptr<QPrinter> impresora_;
    QPainter painter_;
    int paginas_ = 0;
};

} // namespace salida
