#pragma once

// A database of one's own for the tests of the declaration output: an agent, persons in the
// registry, declarations and their lines, entered through the data module as the screens do.

#include "data/data_module.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/drives/simulated_drive.h"
#include "support/temp_base.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "output/texto_legible.h"

namespace prueba {

struct Persona {
    QString cuit;
    QString nombre;
    QVariant inscripcion;
    QString domicilio;
    QString localidad;
    QVariant codigoPostal;
    QVariant provincia;
};

struct Linea {
    QDate fecha;
    QString cuit;
    QVariant tipoSujeto, codAlic, comprobante, numero, inscripto, operacion, sujeto, alicuota, percibido;
};

// Answers from a script, and each OK to a request for another diskette ("Inserte un nuevo
// Diskette ..." or "Debe Insertar ..." with OK and Cancel) makes the simulated drive present the
// next waiting diskette, as the user does by changing it before answering.
class DialogosConDisquetera : public dialogs::ScriptedDialogs {
public:
    drives::SimulatedDrive* disquetera = nullptr;
    // The depth of the busy cursor when each message was shown.
    std::vector<int> ocupado;
    dialogs::Answer message(const QString& text, const QString& caption, dialogs::Buttons buttons,
                            dialogs::Icon icon) override;
};

class BaseDePrueba {
public:
    BaseDePrueba();
    ~BaseDePrueba();

    TData1& dm() { return *dm_; }
    const TempBase& tmp() const { return tmp_; }
    // A folder of its own under the test's temporary folder, created empty.
    QString carpeta(const QString& nombre) const;

    // The agent row; `cambios` adjusts the fields before the row is stored.
    void agente(const std::function<void(engine::Dataset&)>& cambios = {});
    // A registry row stored with the registry's rules (Tretenido2), or without them (TRetenido),
    // as rows that arrived before the rules existed.
    void persona(const Persona& p, bool conReglas = true);
    // A new declaration, which becomes the current one.
    void declaracion(int anio, int mes, int rectificativa);
    void linea(const Linea& l);

    // The small declaration of May 2007 whose file is kept byte for byte in
    // tests/output/esperado/200000000012007050001.per: four lines (one of voucher type "003"),
    // three persons (one without postal code), a total perceived of zero.
    void declaracionDeMayo2007();

    // Closes the data module (before another process opens the files).
    void cerrar() { dm_.reset(); }

    DialogosConDisquetera dialogos;

private:
    TempBase tmp_;
    std::unique_ptr<TData1> dm_;
};

// The bytes of a file; empty when it cannot be read.
QByteArray leer(const QString& ruta);
// The expected file of the given name under tests/output/esperado.
QByteArray esperado(const QString& nombre);
// The lines of a declaration file: Windows-1252 text, each line ended by CR LF. A last line
// without its CR LF, or a lone CR or LF, is kept with a marker so that comparisons fail.
QStringList lineas(const QByteArray& bytes);

} // namespace prueba
