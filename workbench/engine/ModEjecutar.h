#pragma once
// Ejecución del script (EJECUTAR) y páginas del navegador de resultados (wbGrid).
#include "platform/ado/Recordset.h"
#include "workbench/engine/FormularioMotor.h"

#include <QString>

// Filas de la página de resultados.
inline constexpr long kMaxFilasPagina = 50000;

// Clic de CmdEjecutar: pone los parámetros, lee las filas en la conexión principal (sin
// pasar por el tratamiento de sentencias del objeto de base) y muestra la página.
void CmdEjecutar_Click(FormularioMotor& frm);
// true mientras corre una ejecución.
bool Ejecutando();
// Comienzo común de EJECUTAR y EXCEL: confirma un editor de celda abierto y lee el script;
// en blanco avisa "No hay script para ejecutar" y devuelve false.
bool ScriptParaCorrer(FormularioMotor& frm, QString& script);
// Paso que pone los valores de los parámetros en el script; un valor rechazado se avisa y
// termina los pasos (vb::Pasos::Salir).
void PonerParametros(FormularioMotor& frm, QString& script);
void MostrarSQL_en_WebBrowser(FormularioMotor& frm, QString sSQL, long maxRows, QString totalCols, QString groupCols);
// La página de resultados del recordset abierto, escrita en el navegador mientras se arma (sin
// navegador sólo se arma), y la espera de su carga; error 5 si no termina en su plazo.
void EscribirGrillaEnFlujo(NavegadorWeb* nav, ado::Recordset& rs, long maxRows, const QString& totalCols,
                           const QString& groupCols);
// Página "Leyendo datos".
void MostrarCargando(FormularioMotor& frm);
// Terminó la lectura que anunciaba la página "Leyendo datos": si sigue a la vista queda, quieta
// (con el programa en reposo no se dibuja más).
void TerminarCargando();
// Página de espera con el mensaje y el logo (si se puede leer). Sin `esperar` la página queda
// pedida y llega después (el arranque no espera al navegador).
void ShowPlaceholder(FormularioMotor& frm, const QString& Msg, const QString& imgPath, bool esperar = true);
// El navegador ya muestra "about:blank" o tiene una carga en curso (pedir "about:blank" de nuevo
// encimaría dos cargas).
bool EnBlancoOCargando(NavegadorWeb& nav);
// Guarda de navegación: una dirección vacía o "http://" se cancela y vuelve la página de espera.
void wbGrid_BeforeNavigate2(FormularioMotor& frm, const QString& URL, bool& Cancel);
// Plazo de carga de una página de ese tamaño (milisegundos).
int PlazoPagina(qsizetype caracteres);
// Pruebas: un plazo fijo para la página de resultados (0 = el que da PlazoPagina).
void FijarPlazoPagina(int milisegundos);
// Revisa que el script no use INSERT, UPDATE, DELETE, DROP, TRUNCATE ni CREATE (palabras
// enteras); si usa una, lo avisa, muestra la solapa del script con el foco y devuelve false.
bool ValidarSentenciasPermitidas(FormularioMotor& frm);
// Dirección "file:///" de una ruta ("\" pasa a "/").
QString UrlDeArchivo(const QString& path);
