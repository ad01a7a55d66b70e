// Servicios de afuera de la ventana de artículos, en esta máquina.
#include "demo/servicios/ServidorServicios.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace demo {
namespace {

// Answers HTTP requests on the loopback address with built-in demo products, generated images and
// fixed replies set by the caller. The constructor opens the listening socket and starts one
// thread, which takes a connection, reads its request, records it, works out the reply and closes
// before taking the next. Working out a reply uses no socket, so callers can also ask for one
// directly. The fixed replies and the request log are shared between that thread and the callers,
// under one mutex. On shutdown the thread must end before the socket is closed.
constexpr qsizetype kTopeCabeceras = 16 * 1024;
// Inclusive limit: an announced body of 65536 bytes is accepted and one of 65537 is refused before
// waiting for it.
constexpr qsizetype kTopeCuerpo = 64 * 1024;

struct Oferta
{
    const char* comercio;
    // Age relative to the day of the request, so the data never goes stale: 6 asked on the 10th
    // gives the 4th.
    int diasAtras;
    double precio;
    bool disponible;
    int cantidad;
    const char* url;
};

struct Producto
{
    const char* codigo;
    const char* descripcion;
    const char* marca;
    const char* unidad;
    const char* rubro;
    const char* familia;
    // When false, the master route answers one record with empty texts, not the empty array used
    // for unknown codes.
    bool enMaestra; // también lo conoce la base maestra anterior
    std::vector<Oferta> ofertas;
};

// Built once, on first use, and never changed, so the pointers Buscar returns stay valid and need
// no lock.
const std::vector<Producto>& Productos()
{
    static const std::vector<Producto> productos = {
        {"7790001000011", "Gaseosa cola 2,25 lt", "Burbuja", "Unidad", "Bebidas", "Gaseosas", true,
         {{"Supermercado Centro", 0, 1234.5, true, 12, "https://centro.example/gaseosa-cola"},
          {"Almacen Don Tito", 1, 1310.0, true, 4, "https://dontito.example/p/1"},
          {"Mayorista Sur", 6, 990.0, true, 100, "https://mayoristasur.example/cola"}}},
        {"7790005000016", "Galletitas de agua 300 g", "Crocante", "Unidad", "Almacen", "Galletitas", false,
         {{"Supermercado Centro", 0, 850.0, true, 30, "https://centro.example/galletitas"},
          {"Almacen Don Tito", 0, 799.9, false, 0, "https://dontito.example/p/2"}}},
        {"7790005000023", "Fideos tirabuzon 500 g", "La Molienda", "Paquete", "Almacen", "Pastas secas", true, {}},
    };
    return productos;
}

const Producto* Buscar(const QString& codigo)
{
    for (const Producto& p : Productos())
        if (codigo == QLatin1String(p.codigo))
            return &p;
    return nullptr;
}

// The type is left out, so the reply keeps the JSON content type that RespuestaServicio has by
// default.
RespuestaServicio Json(int estado, const QJsonObject& objeto)
{
    return {estado, QJsonDocument(objeto).toJson(QJsonDocument::Compact)};
}

RespuestaServicio Json(int estado, const QJsonArray& arreglo)
{
    return {estado, QJsonDocument(arreglo).toJson(QJsonDocument::Compact)};
}

// The status is independent of the error body: an unknown barcode is sent as an error object with
// status 200.
RespuestaServicio Error(int estado, const char* mensaje)
{
    return Json(estado, QJsonObject{{"error", QJsonObject{{"message", QString::fromUtf8(mensaje)}}}});
}

RespuestaServicio Datos(const Producto& p)
{
    QJsonArray precios;
    // Taken once before the loop, so the offers in a reply count back from the same day even if
    // midnight passes.
    const QDate hoy = QDate::currentDate();
    for (const Oferta& o : p.ofertas)
        precios.append(QJsonObject{{"commerce", o.comercio},
                                   {"priceDate", hoy.addDays(-o.diasAtras).toString(Qt::ISODate) + "T10:30:00"},
                                   {"currentPrice", o.precio},
                                   {"isAvailable", o.disponible},
                                   {"availableQuantity", o.cantidad},
                                   {"url", o.url}});
    // The image link is a path without host or /api/v1, such as /ProductImage/7790001000011. A
    // product without offers still carries "prices", as an empty array.
    return Json(200, QJsonObject{{"data", QJsonObject{{"description", p.descripcion},
                                                      {"imageLinkToDownload", QStringLiteral("/ProductImage/") + p.codigo},
                                                      {"imageName", QString::fromLatin1(p.codigo) + ".png"},
                                                      {"descriptionBrand", p.marca},
                                                      {"descriptionUnitOfMeasurement", p.unidad},
                                                      {"prices", precios}}}});
}

QByteArray Imagen(int ancho, int alto, const char* formato, QRgb color)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    // Draws a gradient; the remainder keeps red and green within a byte. Starting from red 40,
    // column 215 gives 255 and column 216 wraps to 0.
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            imagen.setPixel(x, y, qRgb((qRed(color) + x) % 256, (qGreen(color) + y) % 256, qBlue(color)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return bytes;
}

// Lee hasta tener las cabeceras y el cuerpo anunciado; falso si no llega o es demasiado.
bool LeerPedido(int conexion, QByteArray& datos, qsizetype& finCabeceras, qsizetype& largo)
{
    finCabeceras = -1;
    largo = 0;
    char bloque[4096];
    for (;;) {
        if (finCabeceras < 0) {
            // Searches everything received so far, so a blank line split between two reads is
            // still found.
            finCabeceras = datos.indexOf("\r\n\r\n");
            if (finCabeceras >= 0) {
                // Splitting at the line feed leaves a carriage return on each line, which
                // trimmed() removes. If the length is repeated the last one counts, and one that
                // is not a number reads as 0.
                for (const QByteArray& linea : datos.left(finCabeceras).split('\n')) {
                    const qsizetype dos = linea.indexOf(':');
                    if (dos > 0 && linea.left(dos).trimmed().toLower() == "content-length")
                        largo = linea.mid(dos + 1).trimmed().toLongLong();
                }
                if (largo < 0 || largo > kTopeCuerpo)
                    return false;
            } else if (datos.size() > kTopeCabeceras) {
                return false;
            }
        }
        // The 4 is the blank line itself: headers ending at 80 with a body of 10 need 94 bytes.
        // Testing before reading avoids waiting for data that has already arrived.
        if (finCabeceras >= 0 && datos.size() >= finCabeceras + 4 + largo)
            return true;
        pollfd espera{conexion, POLLIN, 0};
        // The two seconds start again at each read; running out of time and a failed poll both
        // abandon the request.
        if (::poll(&espera, 1, 2000) <= 0)
            return false;
        const ssize_t n = ::recv(conexion, bloque, sizeof(bloque), 0);
        if (n <= 0)
            return false;
        datos.append(bloque, n);
    }
}

const char* Razon(int estado)
{
    switch (estado) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

ServidorServicios::ServidorServicios(const QString& clave, quint16 puerto) : m_clave(clave)
{
    m_escucha = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_escucha < 0)
        throw std::runtime_error("no se pudo abrir el socket");
    // Allows listening again on the same port while connections from a previous run are still in
    // TIME_WAIT.
    const int si = 1;
    ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &si, sizeof(si));
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dir.sin_port = htons(puerto);
    // The socket is closed by hand because the destructor does not run when the constructor
    // throws.
    if (::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof(dir)) != 0 || ::listen(m_escucha, 16) != 0) {
        ::close(m_escucha);
        throw std::runtime_error("no se pudo escuchar en el puerto pedido");
    }
    // With port 0 the system picks one, so the real number is read back here for Base() and the
    // addresses built on it.
    socklen_t largo = sizeof(dir);
    ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
    m_puerto = ntohs(dir.sin_port);
    // Started last, because the thread uses the listening socket and the other members at once.
    m_hilo = std::thread([this] { Atender(); });
}

ServidorServicios::~ServidorServicios()
{
    m_parar = true;
    // Waits for the connection in progress, if there is one. Closing the socket before this would
    // leave the thread polling a descriptor that is no longer its own.
    m_hilo.join();
    ::close(m_escucha);
}

QString ServidorServicios::Base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_puerto);
}

QString ServidorServicios::BaseProductos() const
{
    return Base() + QStringLiteral("/api/v1");
}

QString ServidorServicios::PrefijoMaestra() const
{
    return Base() + QStringLiteral("/maestra/");
}

QString ServidorServicios::BaseImagenes() const
{
    return Base() + QStringLiteral("/imagenes/");
}

// A second call for the same route replaces the first. The reply is used for any method and
// without checking the key.
void ServidorServicios::Fijar(const QByteArray& ruta, const RespuestaServicio& respuesta)
{
    std::lock_guard<std::mutex> cerrojo(m_mutex);
    m_fijas.insert(ruta, respuesta);
}

// Returns a copy made under the lock, so the caller can go through it while new requests arrive.
std::vector<PedidoServicio> ServidorServicios::Pedidos() const
{
    std::lock_guard<std::mutex> cerrojo(m_mutex);
    return m_pedidos;
}

void ServidorServicios::Olvidar()
{
    std::lock_guard<std::mutex> cerrojo(m_mutex);
    m_pedidos.clear();
}

QByteArray ServidorServicios::ImagenDemo()
{
    static const QByteArray bytes = Imagen(320, 240, "JPG", qRgb(40, 90, 200));
    return bytes;
}

QByteArray ServidorServicios::IconoDemo()
{
    static const QByteArray bytes = Imagen(16, 16, "PNG", qRgb(200, 40, 40));
    return bytes;
}

RespuestaServicio ServidorServicios::Responder(const PedidoServicio& pedido) const
{
    const qsizetype signo = pedido.ruta.indexOf('?');
    const QByteArray ruta = signo < 0 ? pedido.ruta : pedido.ruta.left(signo);
    {
        // The lock covers just the lookup and the copy of the reply; what follows reads data that
        // does not change after construction.
        std::lock_guard<std::mutex> cerrojo(m_mutex);
        const auto fija = m_fijas.constFind(ruta);
        if (fija != m_fijas.constEnd())
            return *fija;
    }
    if (pedido.metodo != "GET")
        return Error(400, "GET only");
    const QUrlQuery consulta(QString::fromUtf8(signo < 0 ? QByteArray() : pedido.ruta.mid(signo + 1)));
    // El último tramo de la ruta, decodificado ("+" queda como está: es parte del camino).
    const QString tramo = QUrl::fromPercentEncoding(ruta.mid(ruta.lastIndexOf('/') + 1));

    if (ruta.startsWith("/maestra/")) {
        // Trimmed after decoding, so a code sent with %20 around it is found too.
        const Producto* p = Buscar(tramo.trimmed());
        if (!p)
            return Json(200, QJsonArray());
        // Un producto que sólo conoce el servicio de información de productos tiene su ficha
        // sin datos: la ventana lo llena desde ese servicio.
        if (!p->enMaestra)
            return Json(200, QJsonArray{QJsonObject{{"descripcion", ""},
                                                    {"descRubro", ""},
                                                    {"descMarca", ""},
                                                    {"descFamilia", ""},
                                                    {"descUnidad", ""}}});
        return Json(200, QJsonArray{QJsonObject{{"descripcion", QString::fromUtf8(p->descripcion).toUpper()},
                                                {"descRubro", QString::fromUtf8(p->rubro).toUpper()},
                                                {"descMarca", QString::fromUtf8(p->marca).toUpper()},
                                                {"descFamilia", QString::fromUtf8(p->familia).toUpper()},
                                                {"descUnidad", QString::fromUtf8(p->unidad).toUpper()}}});
    }
    if (ruta.startsWith("/imagenes/")) {
        // El servidor de imágenes: /imagenes/UPC/<código>.png de los productos que conoce.
        const QString nombre = tramo;
        // A name without a dot gives -1 and one that starts with its only dot gives 0; both end in
        // 404.
        const qsizetype punto = nombre.lastIndexOf('.');
        if (ruta.startsWith("/imagenes/UPC/") && punto > 0 && Buscar(nombre.left(punto))
            && nombre.mid(punto).compare(".png", Qt::CaseInsensitive) == 0)
            return {200, ImagenDemo(), "image/jpeg"};
        return {404, "not found", "text/plain"};
    }
    // The master and image routes were answered above without a key; the ones below require it.
    if (!ruta.startsWith("/api/v1/"))
        return {404, "not found", "text/plain"};
    // La clave llega en la consulta tal como la puso el cliente.
    if (m_clave.isEmpty() || consulta.queryItemValue(QStringLiteral("ApiKey"), QUrl::FullyDecoded) != m_clave)
        return Error(401, "INVALID API KEY");
    if (ruta.startsWith("/api/v1/ProductInfo/")) {
        const Producto* p = Buscar(tramo);
        // An unknown barcode also has status 200, so the client must look for "error" in the body.
        return p ? Datos(*p) : Error(200, "BARCODE NOT FOUND");
    }
    if (ruta.startsWith("/api/v1/ProductImage/")) {
        if (!Buscar(tramo))
            return {404, "not found", "text/plain"};
        return {200, ImagenDemo(), "image/jpeg"};
    }
    // The rest of the route is not looked at: every commerce gets the same icon.
    if (ruta.startsWith("/api/v1/CommerceFavIcon/"))
        return {200, IconoDemo(), "image/png"};
    return {404, "not found", "text/plain"};
}

void ServidorServicios::Atender()
{
    while (!m_parar) {
        pollfd espera{m_escucha, POLLIN, 0};
        // The short wait lets the loop look at m_parar about every 50 ms; blocking in accept would
        // leave the destructor waiting for a client.
        if (::poll(&espera, 1, 50) <= 0)
            continue;
        const int conexion = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
        if (conexion < 0)
            continue;
        AtenderConexion(conexion);
        ::close(conexion);
    }
}

void ServidorServicios::AtenderConexion(int conexion)
{
    QByteArray datos;
    qsizetype finCabeceras = -1;
    qsizetype largo = 0;
    // An incomplete or oversized request is neither recorded nor answered; the caller just closes
    // the connection.
    if (!LeerPedido(conexion, datos, finCabeceras, largo))
        return;
    PedidoServicio pedido;
    const QList<QByteArray> lineas = datos.left(finCabeceras).split('\n');
    // value() gives an empty text for a missing part, so a malformed first line does not read out
    // of range.
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    pedido.metodo = primera.value(0);
    pedido.ruta = primera.value(1);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const qsizetype dos = lineas[i].indexOf(':');
        if (dos > 0)
            pedido.cabeceras.append({lineas[i].left(dos).trimmed().toLower(), lineas[i].mid(dos + 1).trimmed()});
    }
    pedido.cuerpo = datos.mid(finCabeceras + 4, largo);
    {
        // Recorded before replying, so a client that already has its reply will find its request
        // in Pedidos(). The lock must be released before Responder, which takes the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> cerrojo(m_mutex);
        m_pedidos.push_back(pedido);
    }
    const RespuestaServicio r = Responder(pedido);
    QByteArray salida = "HTTP/1.1 " + QByteArray::number(r.estado) + ' ' + Razon(r.estado) + "\r\n";
    if (!r.tipo.isEmpty())
        salida += "Content-Type: " + r.tipo + "\r\n";
    salida += "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + r.cuerpo;
    for (qsizetype enviado = 0; enviado < salida.size();) {
        // send may accept only part, so the loop goes on from what was sent. MSG_NOSIGNAL turns a
        // connection closed by the client into an error instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(conexion, salida.constData() + enviado, size_t(salida.size() - enviado), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        enviado += n;
    }
}

} // namespace demo
