/*
 * Applies the perception rules to one TDetalle line while it is in edit mode: each alSalir call
 * adjusts dependent fields as a control loses focus, and aceptar checks the whole line again and
 * stores it. All rules read and write the current row by field name through campo. The voucher
 * type decides the sign of the amounts, the subject type and MinDesc decide the rate, and the
 * perceived amount is derived as subject amount times rate over 100. Messages go out through
 * mensaje under the shared kTitulo.
 */
#include "screens/controlador_detalle.h"

#include "data/data_module.h"
#include "data/redondeo.h"
#include "platform/dialogs/dialog_service.h"

#include <cmath>

const QString ControladorDetalle::kTitulo = QStringLiteral("Agentes de Percepción de IIBB");

namespace {
const QString kNotaDeCredito = QStringLiteral("003");
const QString kSujetoConAlicuota = QStringLiteral("001");
} // namespace

engine::Field& ControladorDetalle::campo(const char* nombre) const
{
    return dm_.TDetalle.fieldByName(QString::fromLatin1(nombre));
}

// Compares the stored code, not the description shown in the grid.
bool ControladorDetalle::esNotaDeCredito() const { return campo("TipoComprobante").asString() == kNotaDeCredito; }

void ControladorDetalle::mensaje(const QString& texto) const { dialogs::inform(texto, kTitulo, dialogs::Icon::Information); }

bool ControladorDetalle::alSalir(Control c)
{
    // Outside edit mode no rule runs, and the focus may always move on.
    if (!dm_.TDetalle.isEditing())
        return true;
    try {
        switch (c) {
        case Control::Fecha:
            return salirDeFecha();
        case Control::TipoComprobante:
            salirDeTipoComprobante();
            break;
        case Control::TipoSujeto:
            salirDeTipoSujeto();
            break;
        case Control::MontoSujeto:
            salirDeMontoSujeto();
            break;
        case Control::CodigoAlicuota:
            salirDeCodigo();
            break;
        case Control::MontoPercibido:
            salirDePercibido();
            break;
        case Control::Otro:
            break;
        }
    } catch (const std::exception& e) {
        // An engine error in any rule is shown and the focus still moves on; only salirDeFecha can
        // return false.
        dialogs::reportError(e);
    }
    return true;
}

bool ControladorDetalle::salirDeFecha()
{
    engine::Field& fecha = campo("Fecha_Retencion");
    if (fecha.isNull())
        return true; // nothing to test: the completeness check reports an empty date
    // d0 is the first day of the declared month, built from the declaration's Anio and Anticipo;
    // an Anticipo of 0 makes it invalid and the check is skipped.
    const QDate d0(int(dm_.TAnticipo.fieldByName(QStringLiteral("Anio")).asInteger()),
                   int(dm_.TAnticipo.fieldByName(QStringLiteral("Anticipo")).asInteger()), 1);
    if (!d0.isValid())
        return true;
    // From the first day of the third month before the declared month to its last day.
    const QDate f = fecha.asDate();
    // Example: Anticipo 5 accepts dates from the first day of month 2 to the last day of month 5;
    // Anticipo 1 reaches back to month 10 of the year before.
    if (d0.addMonths(-3) <= f && f < d0.addMonths(1))
        return true;
    mensaje(QStringLiteral("La fecha no corresponde al anticipo que declara"));
    // The refused date is cleared, so if it is not typed again aceptar reports the line as
    // incomplete.
    fecha.clear();
    return false;
}

void ControladorDetalle::salirDeTipoComprobante()
{
    engine::Field& b = campo("Monto_brt_pgdo");
    engine::Field& p = campo("Monto_Percibido");
    // For kNotaDeCredito both amounts become negative, but only while the subject amount is
    // positive. For any other type, a negative value in either field makes every non-null amount
    // change sign.
    if (esNotaDeCredito()) {
        if ((!b.isNull() || !p.isNull()) && b.asFloat() > 0) {
            b.setValue(-std::fabs(b.asFloat()));
            if (!p.isNull())
                p.setValue(-std::fabs(p.asFloat()));
        }
    } else if (b.asFloat() < 0 || p.asFloat() < 0) {
        if (!b.isNull())
            b.setValue(-b.asFloat());
        if (!p.isNull())
            p.setValue(-p.asFloat());
    }
}

void ControladorDetalle::salirDeTipoSujeto()
{
    engine::Field& a = campo("Alicuota");
    // Any subject type other than kSujetoConAlicuota gets a zero rate.
    if (campo("Tipo_sujeto").asString() != kSujetoConAlicuota) {
        a.setValue(0.0);
        return;
    }
    // A nonzero Alic_luc always replaces the rate; otherwise a zero rate is emptied and a typed
    // nonzero rate is kept.
    const double l = campo("Alic_luc").asFloat();
    if (l != 0)
        a.setValue(l);
    else if (a.isNull() || a.asFloat() == 0)
        a.clear(); // the rate code's rule fills an empty rate
}

void ControladorDetalle::salirDeMontoSujeto()
{
    engine::Field& b = campo("Monto_brt_pgdo");
    if (b.isNull())
        return;
    // The sign follows the voucher type, whatever was typed: 1500 becomes -1500 on a credit note,
    // and -1500 becomes 1500 on any other type.
    b.setValue(esNotaDeCredito() ? -std::fabs(b.asFloat()) : std::fabs(b.asFloat()));
}

void ControladorDetalle::salirDeCodigo()
{
    engine::Field& a = campo("Alicuota");
    const double b = campo("Monto_brt_pgdo").asFloat();
    // Below MinDesc in absolute value the rate is forced to 0, so the perceived amount computed
    // below is 0.
    if (std::fabs(b) < campo("MinDesc").asFloat()) {
        a.setValue(0.0);
        mensaje(QStringLiteral("No Supera el Mínimo Alícuota 0"));
    }
    // A rate that is still empty is taken from Alic_luc once a rate code is chosen.
    if (a.isNull() && !campo("CodAlic").isNull())
        a.setValue(campo("Alic_luc").value());
    // Example: a subject amount of 1000 at rate 3.5 stores Redondear(35.0).
    campo("Monto_Percibido").setValue(datos::Redondear(b * a.asFloat() / 100));
}

void ControladorDetalle::salirDePercibido()
{
    engine::Field& p = campo("Monto_Percibido");
    if (esNotaDeCredito() && !p.isNull())
        p.setValue(-std::fabs(p.asFloat()));
}

ControladorDetalle::Resultado ControladorDetalle::aceptar()
{
    auto& d = dm_.TDetalle;
    if (!d.isEditing())
        return Resultado::Rechazado;
    try {
        // 1. Completeness, in this order.
        for (const char* n : {"Fecha_Retencion", "comprobante_desc", "N_comprobante", "Razon_Social", "Monto_Operacion",
                              "TipoSujetodesc", "Inscripto", "Monto_brt_pgdo", "CodAlic", "Alicuota", "Monto_Percibido"}) {
            // The first empty field stops the check, and no field has been changed by this point.
            if (campo(n).isNull()) {
                mensaje(QStringLiteral("Completar todos los Datos"));
                return Resultado::Incompleto;
            }
        }
        engine::Field& a = campo("Alicuota");
        engine::Field& b = campo("Monto_brt_pgdo");
        engine::Field& p = campo("Monto_Percibido");
        // Alic_luc is the base rate; steps 2 and 5 derive Alicuota from it and overwrite any rate
        // that was typed.
        const double l = campo("Alic_luc").asFloat();
        // 2. Rate by subject type and minimum.
        if (campo("Tipo_sujeto").asString() != kSujetoConAlicuota)
            a.setValue(0.0);
        else
            a.setValue(std::fabs(b.asFloat()) >= campo("MinDesc").asFloat() ? l : 0.0);
        // 3. Sign by voucher type.
        if (esNotaDeCredito() && b.asFloat() > 0) {
            p.setValue(-std::fabs(p.asFloat()));
            b.setValue(-std::fabs(b.asFloat()));
        } else if (!esNotaDeCredito() && b.asFloat() < 0) {
            p.setValue(std::fabs(p.asFloat()));
            b.setValue(std::fabs(b.asFloat()));
        }
        // 4. The perceived amount must be the computed one.
        const double x = datos::Redondear(b.asFloat() * a.asFloat() / 100);
        // The check uses the single rate, before step 5 can double it. On a mismatch the corrected
        // amount is written but not stored, the line stays pending and the user must accept again.
        if (p.asFloat() != x) {
            mensaje(QStringLiteral("Se corrige el Monto Percibido"));
            p.setValue(x);
            return Resultado::Corregido;
        }
        // 5. A subject not registered pays the double rate.
        if (campo("Inscripto").asString() == QLatin1String("N") && a.asFloat() != 0) {
            // Example: a subject amount of 1000 with Alic_luc 3 passes step 4 at 30; the rate then
            // becomes 6 and step 6 stores 60.
            a.setValue(2 * l);
            mensaje(QStringLiteral("No esta Inscripto se duplica la Alícuota"));
        }
        // 6. Final amount, 7. store.
        p.setValue(datos::Redondear(b.asFloat() * a.asFloat() / 100));
        d.post();
        return Resultado::Guardado;
    } catch (const std::exception& e) {
        dialogs::reportError(e);
        // A refused post lands here: the line stays pending, holding the values set in the steps
        // above.
        return Resultado::Rechazado;
    }
}

void ControladorDetalle::cancelar() { dm_.TDetalle.cancel(); }
