#pragma once
// Arranque del programa: ventana de progreso, línea de comandos, clave del puesto,
// conexión principal, base de estadísticas, objeto de consultas, configuraciones más
// usadas, inicio de sesión del usuario y registro del ingreso.
#include <QString>
#include <functional>

// Archivo de ayuda del programa (lo fija el arranque).
inline QString gArchivoAyuda;

// Claves de la línea de arranque.
inline const QString kClaveParametroAdicional = QStringLiteral("@ParametroAdicional");
inline const QString kClaveMenu = QStringLiteral("@Menu");
inline const QString kClaveServidor = QStringLiteral("@Server");
inline const QString kClaveDbName = QStringLiteral("@DbName");
inline const QString kClaveUsuario = QStringLiteral("@Usuario");
inline const QString kClaveUsuarioLogeado = QStringLiteral("@UsuarioLogeado");
inline const QString kClavePassword = QStringLiteral("@Password");
inline const QString kClaveCaja = QStringLiteral("@Caja");

// Valores leídos de la línea de arranque.
struct LineaArranque
{
    QString ParametroAdicional;
    QString Menu;               // se reconoce; nadie lo usa
    QString Servidor;           // con el "#" de Oracle si lo trae
    QString DbName;
    QString Usuario;
    QString UsuarioLogeado;     // el de "@Usuario" cuando falta o está en blanco
    QString Password;
    bool HayPassword = false;   // la línea nombra "@Password"
    QString Caja = QStringLiteral("1");
};

// Valor de una clave de la línea: la primera aparición de la clave sin distinguir
// mayúsculas; el texto desde el fin de la clave hasta el primer ";" que le sigue, sin
// ningún "=" y sin blancos a los lados. Sin la clave da "" (encontrada = false).
// Sin ";" detrás lanza el error 5, salvo "@ParametroAdicional", que toma los 19
// caracteres que siguen a la clave.
QString ValorLineaComandos(const QString& linea, const QString& clave, bool* encontrada = nullptr);

// Lee las claves en el orden de la línea de arranque. Una clave con el error 5 queda
// con valor vacío y se avisa a alErrorArgumento antes de seguir con la próxima;
// cualquier otro error sale hacia quien llama.
LineaArranque LeerLineaArranque(const QString& linea, const std::function<void()>& alErrorArgumento = {});

// Clave del puesto: equipo y usuario del sistema en mayúsculas, unidos por "|",
// sin blancos a los lados y cortada a 50 caracteres.
QString ClavePuesto(const QString& equipo, const QString& usuarioSistema);

// Línea de arranque armada con los últimos valores de conexión del puesto
// (sección "<EQUIPO>|<USUARIO>BaseDeDatos" de RX500pr.INI).
QString LineaUltimosValores();

// Secuencia de arranque. LineaComandos vacía: la del proceso. ConnString se entrega a
// la apertura (en Oracle, vacía, se arma aquí). Vuelve con la conexión principal abierta
// y el usuario validado; si no, termina el programa.
void VerificaConexion(bool UltimoValor, const QString& LineaComandos, QString& ConnString, long lCursor);
