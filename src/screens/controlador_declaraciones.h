#pragma once

#include <QStringList>

class TData1;

// What the declaration screen, the list of declarations and the creation dialog do, without
// widgets. All three work on the data module's one declaration cursor.
class ControladorDeclaraciones {
public:
    explicit ControladorDeclaraciones(TData1& dm) : dm_(dm) {}

    // --- declaration screen ------------------------------------------------------------------
    // Each activation: rate filter of the current period and fresh totals.
    void alActivar();
    bool hayDeclaraciones() const;
    // "&Nuevo" and "&Modificar": true when the detail entry must open on the pending line.
    bool nuevaLinea();
    bool modificarLinea();
    // After the detail entry closes: an OK result stores the pending line, any other discards it.
    void alCerrarDetalle(bool aceptado);
    // "&Borrar": asks, then deletes the current line; a failed deletion ends silently.
    void borrarLinea();
    // "&Generar Formularios": true when the documentation screen may open.
    bool generarFormularios();

    // --- list of declarations ----------------------------------------------------------------
    // "&Nuevo": starts an empty declaration for the creation dialog.
    void nuevaDeclaracion();
    // The creation dialog's "&Grabar": `anio` 0 and `mesIndice` -1 mean nothing picked. The
    // dialog closes afterwards in every case; a declaration not stored leaves nothing behind.
    bool grabarDeclaracion(int anio, int mesIndice);
    // Closing the creation dialog: discards the new row if it was not stored.
    void cerrarCreacion();
    // "&Borrar" of the list.
    void borrarDeclaracion();

    static QStringList anios();  // "2007" ... "2030"
    static QStringList meses();  // "Enero" ... "Diciembre"

private:
    TData1& dm_;
};
