/*
 * Adds test rows through the data module's datasets. agregarPersona inserts one registry row with
 * the given CUIT and name and fixed address values; agregarDeclaracion inserts one declaration row
 * for a year, month and rectificativa. Each helper inserts, sets fields by name and posts, so the
 * row is stored only at post.
 */
#include "support/datos_de_prueba.h"

#include "data/data_module.h"

void agregarPersona(TData1& dm, const QString& cuit, const QString& nombre)
{
    auto& r = dm.Tretenido2;
    r.insert();
    r.fieldByName(QStringLiteral("CUIT")).setValue(cuit);
    r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(nombre);
    r.fieldByName(QStringLiteral("Domicilio_R")).setValue(QStringLiteral("SAN MARTIN 100"));
    r.fieldByName(QStringLiteral("Localidad")).setValue(QStringLiteral("ROSARIO"));
    r.fieldByName(QStringLiteral("CodigoPostal")).setValue(2000);
    r.fieldByName(QStringLiteral("Provincia")).setValue(QStringLiteral("SANTA FE"));
    r.post();
}

void agregarDeclaracion(TData1& dm, int anio, int mes, int rectificativa)
{
    auto& a = dm.TAnticipo;
    a.insert();
    a.fieldByName(QStringLiteral("Anio")).setValue(anio);
    a.fieldByName(QStringLiteral("Anticipo")).setValue(mes);
    a.fieldByName(QStringLiteral("Rectificativa")).setValue(rectificativa);
    a.post();
}
