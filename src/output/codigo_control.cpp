/*
 * Computes the 10-digit control code from a declaration's data, and the 5-character encrypted form
 * of that code. Encriptar accepts only codes whose pairs have already been folded by plegarPar.
 */
#include "output/codigo_control.h"

#include "data/formatos.h"
#include "output/error_de_salida.h"

namespace salida {

namespace {

bool sonCifras(const QString& texto)
{
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // Empty text does not count as digits, so an empty CUIT or code is rejected.
    return !texto.isEmpty();
}

} // namespace

QString plegarPar(const QString& par)
{
    // Se comparan como textos de dos caracteres; para pares de cifras es el orden numérico.
    const int valor = par.toInt();
    // For example, "95" gives 76 and "07" gives 55. Every result lies between 33 and 80, so it
    // stays two digits and the code keeps its 10 characters.
    if (par > QLatin1String("80"))
        return QString::number(valor - 19);
    if (par < QLatin1String("33"))
        return QString::number(valor + 48);
    return par;
}

QString CodigoDeControl(const DatosDelCodigo& d)
{
    const QString cifrasCuit = d.cuitAgente.left(10);
    if (cifrasCuit.size() != 10 || !sonCifras(cifrasCuit))
        throw ErrorDeSalida(QStringLiteral("El C.U.I.T. del Agente (%1) no es válido para el código de control.")
                                .arg(d.cuitAgente));
    const long double a = cifrasCuit.toLongLong();
    // For example, year 2007, month 3 and rectificativa 0 give the text "20070300", read as the
    // number 20070300.
    const long double k = (datos::Formato::entero(d.anio) + datos::Formato::dosDigitos(d.mes) +
                           datos::Formato::dosDigitos(d.rectificativa))
                              .toLongLong();
    // En precisión extendida, como indica la regla ("al menos doble precisión"), y V redondeado a
    // doble precisión al final.
    const long double s = (k * 100 + static_cast<long double>(d.totalCobrado) * 100) +
                          static_cast<long double>(d.totalPercibido) * 100;
    const double v = static_cast<double>(static_cast<long double>(d.lineas) * 100 + s + a);

    // If the general form of V has a sign, an exponent or fewer than 10 integer digits, its first
    // 10 characters include a non-digit and the check below refuses it. Otherwise, for example,
    // "2007030099" folds into the pairs 68 55 51 48 80.
    const QString general = datos::Formato::numeroGeneral(v);
    const QString diez = general.left(10);
    if (diez.size() != 10 || !sonCifras(diez))
        throw ErrorDeSalida(
            QStringLiteral("Los importes de la declaración no permiten calcular el código de control (%1).").arg(general));
    QString codigo;
    for (int i = 0; i < 10; i += 2)
        codigo += plegarPar(diez.mid(i, 2));
    return codigo;
}

QString Encriptar(const QString& codigo)
{
    const auto rechazar = [&codigo] {
        return ErrorDeSalida(QStringLiteral("«%1» no es un código de control de 10 cifras.").arg(codigo));
    };
    if (codigo.size() != 10 || !sonCifras(codigo))
        throw rechazar();
    QString cifrado;
    for (int i = 0; i < 5; ++i) {
        const int par = codigo.mid(2 * i, 2).toInt();
        if (par < 33 || par > 80) // un código de control tiene sus pares plegados
            throw rechazar();
        // For example, "6855514880" gives the codes 75, 57, 62, 52 and 89, which is "K9>4Y".
        cifrado += QChar(par + kDesplazamientos[size_t(i)]);
    }
    return cifrado;
}

} // namespace salida
