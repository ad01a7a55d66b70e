#pragma once
// Lo que usa el cliente del servicio de información de productos fuera de la ventana:
// la codificación de un tramo de la dirección, los valores de la instalación y la
// comprobación de una imagen descargada.
#include "platform/http/ClienteHttp.h"
#include "platform/vb/Variant.h"

#include <QByteArray>
#include <QString>

namespace servicios {

// Un tramo de camino: todo lo que no sea A-Z, a-z, 0-9, "-", ".", "_" o "~" va como "%XX"
// por cada byte de su UTF-8.
QString CodificarTramo(const QString& Texto);

// RX500pr.INI, [Articulos]: ProductInfoUrl (por omisión http://127.0.0.1:8765/api/v1, el
// servicio de demostración) y ProductInfoApiKey (vacía si la instalación no la tiene).
QString UrlServicioInstalacion();
QString ClaveServicioInstalacion();
// [Articulos] ServidorImagenes: base del servidor de imágenes (por omisión
// http://127.0.0.1:8765/imagenes, el de demostración).
QString ServidorImagenesInstalacion();
// [Articulos] BuscadorWeb: dirección de búsqueda que termina en "/search?q=".
QString BuscadorWebInstalacion();

// Límites de las descargas de los servicios: [Articulos] DescargaSegundos (30) y
// DescargaTopeBytes (8 MiB). No siguen redirecciones: la clave va en la dirección.
http::Limites LimitesDescarga();

// Tope de memoria (MiB) para decodificar una imagen descargada o pegada.
constexpr int kTopeImagenMiB = 256;

// Verdadero si los bytes son una imagen que se decodifica por su contenido sin pasar el tope.
bool EsImagenValida(const QByteArray& Bytes);

// Escribe los bytes en el archivo, reemplazando el que haya (todo o nada).
// Lanza VbError 75 si no puede.
void EscribirArchivo(const QString& Archivo, const QByteArray& Bytes);

// Miembro de un objeto JSON por su clave exacta (Empty si no está); lo que no es objeto
// lanza el error 424.
vb::Variant Miembro(const vb::Variant& Objeto, const char* Clave);

} // namespace servicios
