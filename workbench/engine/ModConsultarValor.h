#pragma once
// Consulta de valores del formulario principal: el código de la consulta guardada en la caja
// de la cabecera o el valor de un parámetro desde su tabla de consulta.
#include "workbench/engine/FormularioMotor.h"

class QLineEdit;
namespace ui {
class MSHFlexGrid;
}

// CONSULTAR (la barra o F5) y el botón derecho en GridParametros o txtEdit. Sirve al control
// que tiene el foco: la grilla de parámetros o su editor dan la consulta del parámetro de la
// fila actual; cualquier otro, la de la caja del código. Una consulta cerrada sin elegir no
// cambia nada.
void ConsultarValor(FormularioMotor& frm);

// "Elegir fecha" para el valor de la fila actual de una grilla de parámetros: empieza en la fecha
// que muestra la celda del valor (la del editor abierto sobre ella; hoy si no es una fecha).
// Devuelve la fecha elegida, o "" si se cerró sin elegir.
QString ElegirFechaDeLaCelda(ui::MSHFlexGrid* grid, const QLineEdit* editor);
