#pragma once
// Códigos en los parámetros. La base guarda los códigos de las columnas de texto de ancho fijo
// alineados a la derecha con blancos ("   1"); el valor que el usuario escribe para una de ellas,
// comparado entre comillas, se alinea igual antes de llegar a la sentencia, como hace la suite
// al grabar y al emitir un reporte (FormatoCodigo al ancho de la columna).
#include "workbench/engine/ModParametros.h"

#include <QString>

#include <functional>

// Ancho de código de una columna (por su nombre): el de una columna de texto de ancho fijo de
// menos de 30 caracteres; 0 para cualquier otra o si no se sabe.
using AnchoColumna = std::function<int(const QString& columna)>;

// El ajuste de RemplazaParametros que alinea el valor de una comparación (=, <>, <, >, <=, >=)
// con una columna de código; cualquier otro valor queda como está.
AjusteValor AjusteCodigos(const AnchoColumna& ancho);

// Ancho de código de la columna de esa tabla (la misma regla que AnchoColumna); lee la base.
int AnchoDeCodigo(const QString& tabla, const QString& columna);

// Tablas que lee el script (las que siguen a FROM o JOIN), sin corchetes ni esquema.
QStringList TablasDelScript(const QString& script);

// Anchos de las columnas de las tablas del script, leídos de la base principal la primera vez
// que se piden (una lectura por tabla); la primera tabla que tiene la columna decide.
AnchoColumna AnchosDelScript(const QString& script);
