#pragma once
// Carpeta "Reportes Personalizados" del menú de la suite (TA_MENU) y las tareas de sus
// entradas (TA_TAREAS): las sentencias que escriben el diseñador al grabar una consulta y el
// diálogo de reportes con su casilla de anclaje. Los textos van entre comillas con cada
// comilla doblada.
#include <QString>

namespace menureportes {

// Clave de la carpeta; las entradas llevan esta clave seguida de su número.
inline const QString kCarpeta = QStringLiteral("D017099");

// "SELECT ... TA_MENU ... ORDER BY CLAVE": la carpeta y sus entradas.
QString SentenciaCarpetaYEntradas();
// La fila de la carpeta; conOrden agrega ORDEN y DESCRIPCION (el diseñador las escribe).
QString SentenciaAltaCarpeta(bool conOrden);
// La entrada de una consulta: su nombre en el menú y el comando con su código.
QString SentenciaAltaEntrada(int numero, const QString& nombre, const QString& codigo, bool conOrden);
// Las entradas de la carpeta con ese nombre.
QString SentenciaEntradaPorNombre(const QString& nombre);
QString SentenciaRetiroEntrada(const QString& nombre);
QString SentenciaAlMenu(int valor, const QString& codigo);
// Clave de la entrada de ese número: la carpeta y el número con al menos dos cifras.
QString ClaveEntrada(int numero);

// Número de la entrada nueva: uno más que el mayor de la carpeta (1 si no tiene entradas),
// comparados como números, así que después de la 99 viene la 100 y nunca se ofrece una
// clave ya usada. Falso en existeCarpeta cuando la carpeta no tiene fila.
int SiguienteNumeroEntrada(bool& existeCarpeta);
// Hay una entrada de la carpeta con ese nombre.
bool ExisteEntrada(const QString& nombre);
// Otorga la tarea al usuario en el sistema del menú (RX500PR) si todavía no la tiene.
void OtorgarTarea(const QString& usuario, const QString& tarea);
// Corre una sentencia de acción en la conexión principal.
void Ejecutar(const QString& sentencia);

} // namespace menureportes
