#pragma once
// Edición en la grilla: un editor flotante (caja de texto o combo) se pone sobre la celda
// actual, toma su texto o el carácter escrito y lo devuelve a la celda cuando la grilla toma
// el foco o cambia de celda; Esc lo descarta.
//
// Las rutinas generales (MsflexGridEdt, EditKeyCode, Confirmar) reciben una VarianteEdicion:
// la del formulario principal es la de omisión; el diálogo de reportes da la suya (una regla
// de apertura, Enter sin cambio de columna, flechas siempre, sus atributos y su caja de error).
#include "workbench/engine/FormularioMotor.h"

#include "platform/vb/VbError.h"

#include <functional>

class QKeyEvent;
class QLineEdit;

class QComboBox;
class QWidget;

struct VarianteEdicion
{
    // true: reglas del diálogo de reportes.
    bool dialogo = false;
    // Atributos del editor para la columna (TextPropiedades del formulario que edita).
    std::function<void(QWidget* editor, int columna)> atributos;
    // Caja de error con el nombre de la rutina; responde 4, 5 u otra.
    std::function<int(const vb::VbError& error, const QString& rutina)> tratarError;
    // Flechas del editor de texto: false cuando quedan para el combo visible.
    std::function<bool()> flechasParaLaGrilla;
};

// Variante del formulario principal.
VarianteEdicion VariantePrincipal(FormularioMotor& frm);

// Editor visible (mostrado por código, aunque su ventana no se vea).
bool EditorVisible(const QWidget* editor);
// Texto del editor (caja o combo).
QString TextoEditor(const QWidget* editor);
void FijarTextoEditor(QWidget* editor, const QString& texto);

// Abre el editor sobre la celda actual con el carácter escrito o, de 0 a 32, con el texto de
// la celda. El error 5 se pasa por alto; los demás van a la caja de error bajo "MSFLEXGRIDEDT".
void MsflexGridEdt(ui::MSHFlexGrid* grid, QWidget* editor, int KeyAscii, const VarianteEdicion& variante);
// Enter, Esc, arriba y abajo en el editor (errores como arriba, bajo "EditKeyCode").
void EditKeyCode(ui::MSHFlexGrid* grid, QWidget* editor, int KeyCode, int Shift, const VarianteEdicion& variante);
// Pasa el texto del editor visible a la celda actual y lo oculta; false si estaba oculto.
bool ConfirmarEditor(ui::MSHFlexGrid* grid, QWidget* editor);

// Un carácter escrito en el editor de texto pasa por su filtro de teclas (KeyPress). Devuelve
// verdadero cuando el evento ya quedó atendido: el filtro lo anuló, o lo cambió y entró el cambiado.
bool FiltrarCaracterEditor(QLineEdit* caja, QKeyEvent* tecla, const std::function<void(int&)>& filtro);
// Tab (true) o Shift+Tab (false), sin Ctrl ni Alt.
bool EsTabDeSalida(const QKeyEvent* tecla, bool& adelante);
// Tab o Shift+Tab en el editor: el foco pasa al control siguiente (o anterior) a la grilla y
// el editor se confirma como al dejar la celda (confirmar).
void SalirDeLaGrilla(ui::MSHFlexGrid* grid, QWidget* editor, bool adelante, const std::function<void()>& confirmar);
// No hace nada (la llaman los KeyDown de las grillas).
void MsflexKey(ui::MSHFlexGrid* grid, int KeyCode);

// ---- Formulario principal ----
void MsflexGridEdt(FormularioMotor& frm, ui::MSHFlexGrid* grid, QWidget* editor, int KeyAscii);
void EditKeyCode(FormularioMotor& frm, ui::MSHFlexGrid* grid, QWidget* editor, int KeyCode, int Shift);
void TextPropiedades(FormularioMotor& frm, QWidget* editor, int columna);
// Las columnas de la tabla de la fila actual de GridTConsultas, entre corchetes (sólo sus
// nombres: no se leen filas).
void CargarCamposTabla(FormularioMotor& frm, QComboBox* combo);
// Foco a txtEdit y Enter en él; errores ignorados.
void ConfirmarEdicion(FormularioMotor& frm);
// Aspecto de GridParametros y GridTConsultas.
void ConfigurarFlexGridModern(FormularioMotor& frm);
// Un editor de celda visible pasa a su grilla (antes de EJECUTAR, EXCEL o un reporte).
void ConfirmarEditoresPendientes(FormularioMotor& frm);

// Manejadores de los eventos de las grillas y los editores del formulario principal.
void GridParametros_Click(FormularioMotor& frm);
void GridParametros_DblClick(FormularioMotor& frm);
void GridParametros_GotFocus(FormularioMotor& frm);
void GridParametros_LeaveCell(FormularioMotor& frm);
void GridParametros_KeyPress(FormularioMotor& frm, int& KeyAscii);
void GridParametros_EnterCell(FormularioMotor& frm);
void GridParametros_KeyDown(FormularioMotor& frm, int& KeyCode, int Shift);
void GridParametros_MouseDown(FormularioMotor& frm, int Button, int Shift, float X, float Y);
void txtEdit_GotFocus(FormularioMotor& frm);
void txtEdit_KeyDown(FormularioMotor& frm, int& KeyCode, int Shift);
void txtEdit_KeyPress(FormularioMotor& frm, int& KeyAscii);
// Tab y Shift+Tab en los editores: confirman y el foco sale de la grilla.
void txtEdit_Tab(FormularioMotor& frm, bool adelante);
void cboTyC_Tab(FormularioMotor& frm, bool adelante);
void txtEdit_MouseDown(FormularioMotor& frm, int Button, int Shift, float X, float Y);
void GridTConsultas_Click(FormularioMotor& frm);
void GridTConsultas_DblClick(FormularioMotor& frm);
void GridTConsultas_GotFocus(FormularioMotor& frm);
void GridTConsultas_LeaveCell(FormularioMotor& frm);
void GridTConsultas_KeyPress(FormularioMotor& frm, int& KeyAscii);
void GridTConsultas_EnterCell(FormularioMotor& frm);
void GridTConsultas_KeyDown(FormularioMotor& frm, int& KeyCode, int Shift);
void cboTyC_GotFocus(FormularioMotor& frm);
void cboTyC_KeyDown(FormularioMotor& frm, int& KeyCode, int Shift);
// El foco pasó a un control que no es de la grilla de parámetros (la cabecera).
void FocoFueraDeParametros(FormularioMotor& frm);

// Conecta los eventos de las grillas y de los editores con los manejadores de arriba (y la
// pérdida de foco de txtEdit). El botón derecho llama a ConsultarValor del formulario.
void ConectarEdicion(FormularioMotor& frm);
