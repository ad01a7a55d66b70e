#pragma once
// Estilo de la barra de comandos según el usuario y la base (RX500pr.INI),
// lecturas sueltas del archivo de configuración y de la línea de comandos.
#include <QString>

// Paleta 1 a 5 para el usuario y la base dados (vacíos: los de la sesión).
short EstiloSegunContexto(const QString& Usuario, const QString& Base);
// Sección de estilos del usuario y la base, o "".
QString BuscarSeccionEstilos(const QString& Archivo, const QString& Usuario, const QString& Base);
// Número "Styles" de la sección (0 a 99), o -1.
int EstilosDeSeccion(const QString& Archivo, const QString& Seccion);
// Primera sección cuyo nombre termina en STYLES, o "".
QString PrimeraSeccionEstilos(const QString& Archivo);
// Valor de la clave o el predeterminado (como GetPrivateProfileString).
QString LeerIni(const QString& Archivo, const QString& Seccion, const QString& Clave, const QString& Predeterminado);
// Un nombre sin carpeta queda en la carpeta del programa; una ruta se conserva.
QString RutaIni(const QString& Archivo);
// Ruta sin blancos y con barra final ("" queda "").
QString AgregarBarra(const QString& Ruta);
// Usuario y base del contexto, sin blancos y en mayúsculas; "DEFAULT" si no se conocen.
QString UsuarioContexto(const QString& ContextUserName = {});
QString BaseContexto(const QString& ContextDbName = {});
// Valor de la clave en la línea de comandos del proceso, o "".
QString ValorLineaComando(const QString& Clave);
// Número guardado a paleta: 0..4 dan 1..5; otro, 2.
short MapearEstilo(short Numero);
short MapStyleNumber(short Numero);
// 1 a 5 se conserva; otro, 2.
short NormalizeStyle(int Numero);
// Estilo del contexto normalizado (1 a 5).
short StyleForContext(const QString& ContextUserName, const QString& ContextDbName);
// Búsquedas que ningún paso usa; 0 si el archivo no existe.
short StyleFromIniFile(const QString& Archivo);
short StyleFromUserSections(const QString& Archivo);
// Nombres del equipo y del usuario: COMPUTERNAME y USERNAME, o los del sistema si faltan.
QString EquipoEntorno();
QString UsuarioEntorno();
