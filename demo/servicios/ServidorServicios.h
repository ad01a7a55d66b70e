#pragma once
// Servicios de afuera de la ventana de artículos, servidos en esta máquina para la
// demostración y las pruebas: información de productos (/api/v1/ProductInfo,
// /api/v1/ProductImage, /api/v1/CommerceFavIcon), la base maestra anterior (/maestra/) y el
// servidor de imágenes (/imagenes/). Atiende en 127.0.0.1, en un hilo propio, una conexión
// por pedido, y anota cada pedido recibido. La clave nunca se escribe en la salida.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace demo {

struct PedidoServicio
{
    QByteArray metodo;
    QByteArray ruta;                               // con la consulta, tal como llegó
    QList<QPair<QByteArray, QByteArray>> cabeceras; // nombres en minúsculas, en orden
    QByteArray cuerpo;
};

struct RespuestaServicio
{
    int estado = 200;
    QByteArray cuerpo;
    QByteArray tipo = "application/json; charset=utf-8";
};

class ServidorServicios
{
public:
    // Puerto 0: uno libre. Lanza std::runtime_error si no puede escuchar.
    explicit ServidorServicios(const QString& clave, quint16 puerto = 0);
    ~ServidorServicios();
    ServidorServicios(const ServidorServicios&) = delete;
    ServidorServicios& operator=(const ServidorServicios&) = delete;

    quint16 Puerto() const { return m_puerto; }
    QString Base() const;          // http://127.0.0.1:puerto
    QString BaseProductos() const; // Base() + "/api/v1"
    QString PrefijoMaestra() const; // Base() + "/maestra/"
    QString BaseImagenes() const;  // Base() + "/imagenes/"

    // Respuesta fija para una ruta (sin la consulta) que reemplaza la de los datos de demostración.
    void Fijar(const QByteArray& ruta, const RespuestaServicio& respuesta);
    std::vector<PedidoServicio> Pedidos() const;
    void Olvidar();

    // Lo que contesta a un pedido (sin red).
    RespuestaServicio Responder(const PedidoServicio& pedido) const;

    // Datos de demostración: una imagen JPEG de 320 x 240 y un icono PNG.
    static QByteArray ImagenDemo();
    static QByteArray IconoDemo();

private:
    void Atender();
    void AtenderConexion(int conexion);

    QString m_clave;
    int m_escucha = -1;
    quint16 m_puerto = 0;
    std::atomic<bool> m_parar{false};
    mutable std::mutex m_mutex;
    QMap<QByteArray, RespuestaServicio> m_fijas;
    std::vector<PedidoServicio> m_pedidos;
    std::thread m_hilo;
};

} // namespace demo
