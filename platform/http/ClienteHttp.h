#pragma once
// Cliente HTTP del sistema (el que reemplaza a ServerXMLHTTP / WinHttp): pedidos GET y
// POST que esperan la respuesta, cada uno con su propia conexión. Sólo http y https; a lo
// sumo tres redirecciones y nunca de https a http. Una falla de la comunicación lanza
// vb::VbError; la dirección, las cabeceras y el cuerpo no se escriben en ningún registro.
#include <QByteArray>
#include <QList>
#include <QString>

namespace http {

// &H80072EFD (ERROR_WINHTTP_CANNOT_CONNECT): no se pudo llegar al servidor.
constexpr long kErrorSinConexion = -2147012867;
// &H80072EE2 (ERROR_WINHTTP_TIMEOUT): el servidor no contestó en el tiempo fijado.
constexpr long kErrorTiempoAgotado = -2147012894;
// Origen de los errores, el del objeto del original.
inline const QString kOrigen = QStringLiteral("WinHttp.WinHttpRequest");

struct Limites
{
    long msConectar = 10000;          // resolver el nombre y conectar
    long msTotal = 50000;             // el pedido entero
    long msSinDatos = 30000;          // corte si no llega nada en ese tiempo
    qint64 topeCuerpo = 8 * 1024 * 1024; // bytes de la respuesta
    int redirecciones = 0;            // cuántas se siguen (de 0 a 3)
};

// Rango sano de los límites: los tiempos de 1 ms a una hora, el cuerpo de 1 byte a 256 MiB.
inline constexpr long kMsMaximo = 60L * 60 * 1000;
inline constexpr qint64 kTopeCuerpoMaximo = 256LL * 1024 * 1024;

// Los límites llevados a su rango sano (cada pedido los usa así).
Limites Acotados(const Limites& Limite);

// Un entero positivo de la instalación (RX500pr.INI) acotado a [1, Maximo]: un número
// demasiado grande da Maximo; vacío, cero, negativo o lo que no es un entero da Defecto.
qint64 AjusteAcotado(const QString& Texto, qint64 Maximo, qint64 Defecto);

struct Respuesta
{
    long estado = 0; // código HTTP
    QByteArray cuerpo;
    QByteArray tipo; // Content-Type de la respuesta, tal como llegó (vacío si no vino)
};

// El cuerpo como texto, por el juego de caracteres que declara el Content-Type
// (UTF-8, UTF-16, ISO-8859-1 o Windows-1252); UTF-8 cuando no declara ninguno o uno desconocido.
QString Texto(const Respuesta& Respuesta);

// Verdadero si la dirección puede llevar una clave: https, o http a esta misma máquina
// (127.0.0.0/8, localhost o [::1]).
bool DestinoParaClave(const QString& Direccion);

// Cabeceras "Nombre: valor", una por elemento.
Respuesta Get(const QString& Direccion, const QList<QByteArray>& Cabeceras = {}, const Limites& Limite = {});
Respuesta Post(const QString& Direccion, const QByteArray& Cuerpo, const QList<QByteArray>& Cabeceras = {},
               const Limites& Limite = {});

} // namespace http
