#pragma once
// Consulta de valores del formulario principal: el código de la consulta guardada en la caja
// de la cabecera o el valor de un parámetro desde su tabla de consulta.
#include "workbench/engine/FormularioMotor.h"

// CONSULTAR (la barra o F5) y el botón derecho en GridParametros o txtEdit. Sirve al control
// que tiene el foco: la grilla de parámetros o su editor dan la consulta del parámetro de la
// fila actual; cualquier otro, la de la caja del código. Una consulta cerrada sin elegir no
// cambia nada.
void ConsultarValor(FormularioMotor& frm);
