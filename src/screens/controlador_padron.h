#pragma once

class TData1;

// What the registry list and its editing dialog do, without widgets. Both work on the data
// module's registry cursor ordered by name, which the detail entry uses too.
class ControladorPadron {
public:
    explicit ControladorPadron(TData1& dm) : dm_(dm) {}

    // "&Nuevo": starts an empty row for the editing dialog.
    void nuevo();
    // "&Modificar" and double click: edits the current row (an empty registry starts a new one).
    void modificar();
    // "&Borrar": asks, then deletes the current row; refuses a person that lines name.
    void borrar();

    // The editing dialog's "&Aceptar": stores the row. False when it was refused (the message was
    // shown and the row stays pending so the user can correct it or cancel).
    bool aceptar();
    // "&Cancelar" and any other way of closing the dialog: discards what was not stored.
    void cancelar();

private:
    TData1& dm_;
};
