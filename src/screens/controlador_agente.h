#pragma once

class TData1;

// What the agent screen does, without widgets: it always edits the first (and only) agent row.
class ControladorAgente {
public:
    explicit ControladorAgente(TData1& dm) : dm_(dm) {}

    // Shows the stored row (or an empty form when there is none); drops anything left pending.
    void alMostrar();
    // Stores the row, starting it when the table is empty. False when a rule refused it: the
    // message was shown and the row stays pending with the typed values.
    bool grabar();
    // Discards what was not stored.
    void salir();

    static constexpr int kEsperaGrabadoMs = 2000;
    static const char* mensajeGrabado() { return "Cambios Guardados"; }

private:
    TData1& dm_;
};
