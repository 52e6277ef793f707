#pragma once

#include <QString>

class TData1;
namespace engine {
class Field;
}

// The perception rules of one detail line, without widgets: the exit rule of each control and
// the acceptance. The dialog forwards focus changes and clicks; tests drive it field by field.
class ControladorDetalle {
public:
    // Controls whose exit runs a rule.
    enum class Control { Fecha, TipoComprobante, TipoSujeto, MontoSujeto, CodigoAlicuota, MontoPercibido, Otro };
    enum class Resultado { Incompleto, Corregido, Guardado, Rechazado };

    explicit ControladorDetalle(TData1& dm) : dm_(dm) {}

    // Runs the exit rule of `c`. False when the value was refused and the focus must go back
    // to that control (only the date does that).
    bool alSalir(Control c);

    // "Aceptar": the seven steps. Guardado when the line was stored; the screen then closes.
    Resultado aceptar();
    // "Cancelar", "Salir" and the title-bar close box: the pending changes are discarded.
    void cancelar();

    static const QString kTitulo;

private:
    bool salirDeFecha();
    void salirDeTipoComprobante();
    void salirDeTipoSujeto();
    void salirDeMontoSujeto();
    void salirDeCodigo();
    void salirDePercibido();

    engine::Field& campo(const char* nombre) const;
    bool esNotaDeCredito() const;
    void mensaje(const QString& texto) const;

    TData1& dm_;
};
