#pragma once
// Grillas de parámetros (GridParametros y GridTConsultas) y el marco del rango de fechas.
// Trabajan sobre los controles que el formulario da en Parametros().
#include "workbench/engine/FormularioMotor.h"

#include <QDate>
#include <QString>

// Limpia MsFlexGrid (8 filas y 13 columnas) y/o deja las grillas de parámetros con sus títulos
// y una fila vacía.
void InicializarGrillas(FormularioMotor& frm, bool LimpiarGrilla, bool LimpiarParametros);
// Llena las dos grillas con los parámetros del script y las filas de parámetro guardadas de la
// consulta (la k-ésima fila guardada es la del k-ésimo parámetro); al final DetectarRangoFechas.
void CargarParametros(FormularioMotor& frm);
// true: GridTConsultas ya no coincide con las filas de parámetro guardadas (sin filas
// guardadas, false).
bool CargarTablasConsulta(FormularioMotor& frm);
// Busca las filas fecha_desde y fecha_hasta y muestra u oculta el marco de fechas.
void DetectarRangoFechas(FormularioMotor& frm);

// Manejadores del marco de fechas.
void cboRangoFecha_Click(FormularioMotor& frm);
void txtFechaDesdeManual_LostFocus(FormularioMotor& frm);
void txtFechaHastaManual_LostFocus(FormularioMotor& frm);
// El editor de celdas vuelve a blanco al perder el foco.
void txtEdit_LostFocus(FormularioMotor& frm);

// Textos de cboRangoFecha, en su orden.
QStringList PresetsRangoFecha();
// Rango de un preset a partir de hoy; false si el texto no es un preset.
bool RangoDePreset(const QString& preset, const QDate& hoy, QDate& desde, QDate& hasta);
// Fecha como "dd/mm/yyyy" con el separador de la configuración regional.
QString TextoFecha(const QDate& fecha);
