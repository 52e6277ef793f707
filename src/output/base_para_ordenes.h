#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TData1;

namespace salida {

// El período de una declaración: año, mes y número de rectificativa (0 la original).
struct PeriodoDeclaracion {
    int anio = 0;
    int mes = 0;
    int rectificativa = 0;
};

// Lee "AAAA-MM" o "AAAA-MM-RR" (la rectificativa es 00 si no se indica); nada si el texto no
// tiene esa forma o el mes no está entre 01 y 12.
std::optional<PeriodoDeclaracion> leerPeriodo(const QString& texto);

// Una carpeta de base de datos abierta para una orden de la herramienta de línea de órdenes,
// sin tocar la configuración del usuario: el motor guarda su alias en una carpeta de
// configuración propia y temporal (XDG_CONFIG_HOME apunta a ella mientras el objeto vive), el
// alias apunta a la carpeta dada y el módulo de datos abre todas las tablas.
//
// Lanza ErrorDeSalida (o el error del motor) con un texto en castellano cuando la carpeta no
// existe o no tiene la base completa.
class BaseParaOrdenes {
public:
    explicit BaseParaOrdenes(const QString& carpeta);
    ~BaseParaOrdenes();
    BaseParaOrdenes(const BaseParaOrdenes&) = delete;
    BaseParaOrdenes& operator=(const BaseParaOrdenes&) = delete;

    TData1& datos() { return *datos_; }
    const QString& carpeta() const { return carpeta_; }

    // Deja como actual la declaración del período, recalcula y guarda sus totales (como
    // "&Generar Formularios") y rechaza un total percibido negativo. Exige también los datos del
    // Agente. Lanza ErrorDeSalida si algo falta.
    void elegirDeclaracion(const PeriodoDeclaracion& periodo);

private:
    // Apunta XDG_CONFIG_HOME a una carpeta mientras vive y después lo deja como estaba.
    class ConfiguracionPropia {
    public:
        explicit ConfiguracionPropia(const QString& carpeta);
        ~ConfiguracionPropia();
        ConfiguracionPropia(const ConfiguracionPropia&) = delete;
        ConfiguracionPropia& operator=(const ConfiguracionPropia&) = delete;

    private:
        QByteArray anterior_;
        bool habia_ = false;
    };

    QString carpeta_;
    QTemporaryDir temporal_;
    std::unique_ptr<ConfiguracionPropia> configuracion_;
    std::unique_ptr<TData1> datos_;
};

} // namespace salida
