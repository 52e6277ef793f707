#pragma once

#include <QDate>
#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace datos {

// Formatos de números y fechas del programa. Los valores son fijos para toda
// la ejecución y no dependen de la configuración regional de la máquina:
// separador decimal ".", separador de miles un blanco, moneda "$" con dos
// decimales, fechas "dd/mm/yyyy" y nombres de meses en castellano.
class Formato
{
public:
    static constexpr QLatin1Char separadorDecimal{'.'};
    static constexpr QLatin1Char separadorMiles{' '};
    static constexpr QLatin1Char separadorFecha{'/'};
    static constexpr int decimalesMoneda = 2;

    // Número con una máscara de visualización. Máscara: literales, una tira
    // de marcadores y literales; los literales pueden ir entre comillas
    // simples o dobles. Marcadores:
    //   '0'  dígito obligatorio (desde el primer '0' de la parte entera, y
    //        hasta el último '0' de la parte decimal);
    //   '#'  dígito optativo;
    //   '.'  punto decimal; ','  agrupar los miles con un blanco.
    // Ejemplos: "#,##0.00" -> "1 234.50"; "$#,##0.00" -> "$1 234.50" y
    // "-$1 234.50"; "0.00%" -> "2.50%" (el '%' es un literal, el valor no se
    // multiplica); "###0.00" -> "1234.50"; "0#" -> "05".
    // El signo "-" va delante de todo, y sólo si lo que queda escrito no es
    // cero ("-0.00" nunca aparece).
    // Redondeo: el valor binario exacto del double, con la mitad alejándose
    // del cero (0.125 -> "0.13", 2.675 -> "2.67", porque su valor binario
    // está por debajo de la mitad).
    // Una máscara vacía da el número general. Infinitos y NaN dan "INF",
    // "-INF" y "NAN". No se admiten secciones ';' ni notación científica.
    static QString mascara(double v, const QString& mask);

    // Número general: la forma decimal más corta con a lo sumo 15 cifras
    // significativas, sin ceros finales ni punto para los enteros; con
    // exponente ("1.5E-6", "1.23456789012346E17") sólo por debajo de
    // 0.00001 o con más de 15 cifras enteras. Las 15 cifras se redondean
    // como en mascara(). Cero (también -0) es "0".
    static QString numeroGeneral(double v);
    // The same result worked out from the exact decimal value of `v`, without the short path
    // that numeroGeneral takes for ordinary amounts; kept to check that path against.
    static QString numeroGeneralExacto(double v);

    // Entero sin ceros a la izquierda ni blancos, "-" si es negativo.
    static QString entero(qint64 v);
    // Al menos dos dígitos, con ceros a la izquierda: "05", "12", "00",
    // "100", "-05".
    static QString dosDigitos(qint64 v);
    // Exactamente dos decimales, "." y sin separador de miles: "1234.50",
    // "0.00", "-3.10". Lo que redondea a cero se escribe "0.00".
    static QString importeFijo(double v);
    // Salida de la línea de órdenes: el mismo formato que importeFijo().
    static QString decimalDosCifras(double v);

    // "dd/mm/yyyy". Una fecha inválida, o con año fuera de 1..9999, da vacío.
    static QString fecha(const QDate& d);
    // Lee día/mes/año con año de cuatro cifras ("01/02/2007", "1/2/2007");
    // admite blancos alrededor de cada número. Cualquier otra cosa, o una
    // fecha que no existe (31/02/2007), da una QDate inválida.
    static QDate leerFecha(const QString& texto);

    // Nombre completo del mes en minúsculas ("enero".."diciembre");
    // vacío fuera de 1..12.
    static QString nombreMes(int mes);
    static QStringList nombresMeses();
};

}  // namespace datos
