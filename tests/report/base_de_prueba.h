#pragma once

#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "support/temp_base.h"

#include <QDate>
#include <QString>
#include <memory>

// A delivered database in a temporary folder with the data module open on it, and shorthands to
// enter an agent, persons, a declaration and its lines.
class BaseDePrueba {
public:
    static inline const QString kCuitAgente = QStringLiteral("20000000001");
    static inline const QString kCuitPersona = QStringLiteral("20123456786");

    BaseDePrueba();
    ~BaseDePrueba();

    TData1& dm() { return *dm_; }
    // Closes the data module (another process is going to use the folder).
    void cerrar() { dm_.reset(); }
    QString carpetaBase() const { return tmp_.base(); }
    QString carpetaTemporal() const { return tmp_.root(); }

    void agente(const QString& cuit = kCuitAgente);
    void persona(const QString& cuit, const QString& nombre);
    void declaracion(int anio, int mes, int rectificativa = 0);
    // A line of the current declaration on `dia` of its month.
    void linea(int dia, double base, double alicuota, double percibido, const QString& cuit = kCuitPersona);
    // `n` lines in one transaction, the totals computed once at the end.
    void lineas(int n, const QString& cuit = kCuitPersona);

private:
    TempBase tmp_;
    dialogs::ScriptedDialogs dlg_;
    std::unique_ptr<TData1> dm_;
};
