#pragma once

#include <QString>
#include <exception>
#include <string>

namespace salida {

// Un error al preparar o escribir la salida de una declaración: un archivo que no se puede
// crear o escribir, datos que no alcanzan para generarla. Lleva el texto, en castellano, que se
// le muestra al usuario; what() da el mismo texto en UTF-8.
class ErrorDeSalida : public std::exception {
public:
    explicit ErrorDeSalida(QString texto) : texto_(std::move(texto)), utf8_(texto_.toStdString()) {}
    const QString& texto() const { return texto_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString texto_;
    std::string utf8_;
};

} // namespace salida
