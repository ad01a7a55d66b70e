#pragma once
// Carpeta "Reportes Personalizados" del menú de la suite (TA_MENU) y las tareas de sus
// entradas (TA_TAREAS): las sentencias que escriben el diseñador al grabar una consulta y el
// diálogo de reportes con su casilla de anclaje. Los textos van entre comillas con cada
// comilla doblada.
#include <QString>

namespace ado {
class Recordset;
}

namespace menureportes {

// Clave de la carpeta; las entradas llevan esta clave seguida de su número.
inline const QString kCarpeta = QStringLiteral("D017099");

// El código de una consulta tal como va al menú: sin blancos en los extremos ni guiones.
QString CodigoDeMenu(const QString& texto);
// El código (ya sin guiones) sólo lleva letras y cifras: va tal cual a la línea de comando que
// el menú de la suite corre para cada usuario con la tarea.
bool CodigoValido(const QString& codigo);
// El comando de la entrada de una consulta.
QString ComandoDeConsulta(const QString& codigo);

// "SELECT ... TA_MENU ... ORDER BY CLAVE": la carpeta y sus entradas.
QString SentenciaCarpetaYEntradas();
// Las entradas de la carpeta, sin la carpeta.
QString SentenciaEntradasDeCarpeta();
QString SentenciaRetiroCarpeta();
// La fila de la carpeta; conOrden agrega ORDEN y DESCRIPCION (el diseñador las escribe).
QString SentenciaAltaCarpeta(bool conOrden);
// La entrada de una consulta: su nombre en el menú y el comando con su código.
QString SentenciaAltaEntrada(int numero, const QString& nombre, const QString& codigo, bool conOrden);
// Las entradas de la carpeta con ese nombre.
QString SentenciaEntradaPorNombre(const QString& nombre);
QString SentenciaRetiroEntrada(const QString& nombre);
// La entrada de una consulta es la de su nombre y su comando: otra consulta del mismo nombre
// conserva la suya.
QString SentenciaEntrada(const QString& nombre, const QString& codigo);
QString SentenciaRetiroEntrada(const QString& nombre, const QString& codigo);
// La tarea del usuario en el sistema del menú (RX500PR): condición y alta.
QString CondicionTarea(const QString& usuario, const QString& tarea);
QString SentenciaAltaTarea(const QString& usuario, const QString& tarea);
QString SentenciaAlMenu(int valor, const QString& codigo);
// Clave de la entrada de ese número: la carpeta y el número con al menos dos cifras.
QString ClaveEntrada(int numero);

// Número de la entrada nueva: uno más que el mayor de la carpeta (1 si no tiene entradas),
// comparados como números, así que después de la 99 viene la 100 y nunca se ofrece una
// clave ya usada. Falso en existeCarpeta cuando la carpeta no tiene fila.
int SiguienteNumeroEntrada(bool& existeCarpeta);
// El mismo número sobre las filas de SentenciaCarpetaYEntradas, desde la actual hasta el final.
int SiguienteNumeroEntrada(ado::Recordset& carpetaYEntradas);
// La consulta de ese código tiene su entrada con ese nombre.
bool ExisteEntrada(const QString& nombre, const QString& codigo);
// Otorga la tarea al usuario en el sistema del menú (RX500PR) si todavía no la tiene.
void OtorgarTarea(const QString& usuario, const QString& tarea);
// Corre una sentencia de acción en la conexión principal.
void Ejecutar(const QString& sentencia);

} // namespace menureportes
