#pragma once
// Generación del script desde el diseñador y lectura de los filtros desde el WHERE del script.
#include "workbench/engine/FormularioMotor.h"

#include <QString>
#include <vector>

// Operador de una fila de filtro que guarda una condición entera tal como estaba en el
// script (IN, BETWEEN, paréntesis...): el generador la escribe sin cambios.
inline const QString kOperadorSQL = QStringLiteral("SQL");

// Clic de CmdSQL: arma el script y lo pone en el editor. Un error (la lectura de los tipos)
// va a la caja de errores; el editor queda como estaba.
void CmdSQL_Click(FormularioMotor& frm);

// Condiciones del WHERE (sin la palabra), una por línea desde la segunda.
QString ArmaWhereDesdeFiltro(const QString& tabla, const std::vector<FilaFiltro>& filas);

// Reemplaza las filas de lstFiltro por las condiciones del WHERE del script; sin WHERE no
// cambia nada. Una condición que las filas no pueden expresar queda entera, con el operador
// kOperadorSQL.
void CargarFiltrosDesdeSQL(FormularioMotor& frm);

// Separa una condición; los tres quedan en blanco si no hay operador fuera de los "<P>".
void SepararCondicion(const QString& condicion, QString& campo, QString& operador, QString& valor);

// WHERE (sin la palabra) de las filas de lstFiltro sin leer los tipos de las columnas: el
// símbolo del operador; un valor que no es número, texto entre comillas ni "<P>" va entre
// comillas con las suyas dobladas; vacío, "<P>".
QString BuildWhereFromListView(const std::vector<FilaFiltro>& lista);
