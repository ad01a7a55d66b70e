#pragma once
// Textos de sentencias de las consultas: reconocer una sentencia entera y
// agregarle la condición de una búsqueda (F5) de modo que recorte todas sus filas.
#include <QString>

// Una sentencia entera: su primera palabra es SELECT (sin distinguir mayúsculas).
// "TA_SELECTORES" es un nombre de tabla.
bool EsSentenciaSelect(const QString& texto);

// Un literal de texto de SQL: entre comillas simples y con las comillas del texto dobladas.
QString LiteralSQL(const QString& texto);

// Agrega "condicion" a la sentencia: antes de su GROUP BY o, si no tiene, antes de su
// ORDER BY, con "conectorY" cuando ya tiene WHERE y con "conectorDonde" si no. Sólo
// cuentan las palabras del nivel de afuera (no las de sub-consultas, literales, nombres
// entre corchetes o nombres que las contienen). Si el WHERE existente tiene un OR afuera
// de paréntesis, su condición queda entre paréntesis para que la nueva recorte todas las filas.
// Las partes se unen con un blanco: base, conector, condición, cola.
QString AgregarCondicionBusqueda(const QString& sentencia, const QString& condicion,
                                 const QString& conectorY, const QString& conectorDonde);
