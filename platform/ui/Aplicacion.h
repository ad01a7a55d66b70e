#pragma once
// Preparación común de cada programa: estilo, fuentes, textos de Qt en español y la
// comprobación del navegador de resultados.
#include <QString>

namespace ui {

// Después de crear la QApplication: estilo Fusion (las paletas se dibujan como se ponen),
// las sustituciones de las fuentes de Windows y las traducciones de Qt al español.
void PrepararAplicacion();

// Carga las traducciones de Qt al español (diálogos de archivo, vista previa de impresión,
// botones estándar). false si no se encontraron.
bool CargarTraduccionesQt();

// Antes de crear la QApplication de un programa con navegador: si corre como root y nadie
// dijo otra cosa, apaga la caja de arena del navegador para esta corrida (no arranca como
// root con ella) y devuelve en `aviso` la línea que lo dice.
bool ApagarCajaDeArenaComoRoot(bool esRoot, QString* aviso);

// Vacío si el navegador puede arrancar; si no, el motivo.
QString MotivoNavegadorNoDisponible();

// Con el navegador imposible de arrancar muestra una caja que dice por qué y devuelve false.
bool ComprobarNavegador();

} // namespace ui
