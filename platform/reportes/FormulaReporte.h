#pragma once
// Fórmula de selección de un reporte: {Tabla.Campo}, textos entre apóstrofos (con '' dentro),
// números, CDATE('dd/mm/yyyy'), comparaciones (= <> < > <= >= LIKE), AND, OR, NOT y paréntesis.
// Se lee con su propia gramática y se vuelve a escribir como condición de SQL: nunca se pega
// el texto de la fórmula en la sentencia.
#include <QString>

namespace reportes {

// Condición de SQL de la fórmula ("" para una fórmula vacía). Cada campo tiene que ser de la
// tabla `origen` (sin distinguir mayúsculas), con un nombre de columna, y sale como [Campo]; los textos salen entre
// apóstrofos con los apóstrofos duplicados y las fechas como 'yyyy-mm-ddT00:00:00'. Una fórmula que no
// cumple la gramática lanza vb::VbError 5 con la posición y lo que se esperaba.
QString FormulaASql(const QString& formula, const QString& origen);

// Nombre simple de tabla, vista o columna (letra o "_" y luego letras, cifras, "_", "$", "#", "@").
bool NombreSimple(const QString& nombre);
// Nombre de columna: como el simple, pero con blancos o "-" en medio ("NUMERO ASIENTO",
// "DEBE-HABER"); sale entre corchetes.
bool NombreColumna(const QString& nombre);

} // namespace reportes
