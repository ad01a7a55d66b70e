/*
 * Plays back a fixed list of HTTP responses on a loopback port and records the requests that
 * arrive. The constructor opens the port and starts a thread, which takes connections one at a
 * time, reads a request, stores it and sends the next response. Tests build their addresses with
 * Base() and look at Pedidos() afterwards. The request list is shared between the test and the
 * thread under a mutex, and destruction stops the thread before closing the listening socket.
 */
#pragma once
// Servidor HTTP de prueba en esta máquina: atiende en su propio hilo, una conexión por
// pedido, y contesta en orden las respuestas del guion.
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prueba {

struct PedidoHttp
{
    std::string metodo;
    std::string ruta;
    std::map<std::string, std::string> cabeceras; // nombres en minúsculas
    std::string cuerpo;
};

struct RespuestaHttp
{
    // A negative value means that the connection is held open without an answer until the server
    // is destroyed.
    int estado;
    std::string cuerpo;
    // Each added line must end in "\r\n", because the text is placed directly before "Connection:
    // close".
    std::string cabeceras = {}; // líneas "Nombre: valor\r\n" agregadas ("{base}": este servidor)
};

class ServidorHttp
{
public:
    explicit ServidorHttp(std::deque<RespuestaHttp> respuestas) : m_respuestas(std::move(respuestas))
    {
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        const int si = 1;
        ::setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &si, sizeof(si));
        // Zero-initialised, so the port is 0 and the system picks a free one; getsockname then
        // tells which, and it must run after bind.
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof(dir));
        ::listen(m_escucha, 8);
        socklen_t largo = sizeof(dir);
        ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
        m_puerto = ntohs(dir.sin_port);
        // Started last, once the socket is listening and the port is known, since the thread uses
        // both.
        m_hilo = std::thread([this] { Atender(); });
    }

    ~ServidorHttp()
    {
        // The thread polls this flag, so join returns after the current wait ends: up to 50 ms
        // when idle, longer if it is reading a request. The socket is closed only after that, when
        // the thread no longer uses it.
        m_parar = true;
        m_hilo.join();
        ::close(m_escucha);
    }

    int Puerto() const { return m_puerto; }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_puerto); }

    std::vector<PedidoHttp> Pedidos() const
    {
        // Returns a copy made under the lock, because the thread may be adding a request at the
        // same time.
        std::lock_guard<std::mutex> cerrojo(m_mutex);
        return m_pedidos;
    }

private:
    void Atender()
    {
        while (!m_parar) {
            pollfd espera{m_escucha, POLLIN, 0};
            // The short timeout brings the loop back to m_parar even when no client connects; a
            // blocking accept would leave the destructor waiting in join.
            if (::poll(&espera, 1, 50) <= 0)
                continue;
            const int conexion = ::accept(m_escucha, nullptr, nullptr);
            if (conexion < 0)
                continue;
            AtenderConexion(conexion);
            ::close(conexion);
        }
    }

    // Lee lo que haya llegado; falso si no llega nada en dos segundos.
    static bool Leer(int conexion, std::string& datos)
    {
        pollfd espera{conexion, POLLIN, 0};
        if (::poll(&espera, 1, 2000) <= 0)
            return false;
        char bloque[4096];
        const ssize_t n = ::recv(conexion, bloque, sizeof(bloque), 0);
        // Zero means that the client closed its side, and a negative value is an error; both end
        // the reading.
        if (n <= 0)
            return false;
        datos.append(bloque, size_t(n));
        return true;
    }

    void AtenderConexion(int conexion)
    {
        std::string datos;
        size_t finCabeceras = std::string::npos;
        // Headers may arrive in several pieces, so reading goes on until the blank line appears.
        // If the client stops before that, the request is neither recorded nor answered, and no
        // response is used up.
        while ((finCabeceras = datos.find("\r\n\r\n")) == std::string::npos)
            if (!Leer(conexion, datos))
                return;
        PedidoHttp pedido;
        const std::string cabeza = datos.substr(0, finCabeceras);
        size_t linea = cabeza.find("\r\n");
        const std::string primera = cabeza.substr(0, linea);
        pedido.metodo = primera.substr(0, primera.find(' '));
        // The path lies between the first and the last space. In "GET /a?b=1 HTTP/1.1" those are
        // at 3 and 10, so 10 - 3 - 1 = 6 characters are taken: "/a?b=1".
        pedido.ruta = primera.substr(primera.find(' ') + 1, primera.rfind(' ') - primera.find(' ') - 1);
        while (linea != std::string::npos) {
            const size_t siguiente = cabeza.find("\r\n", linea + 2);
            // linea points to the "\r\n" that ends the previous line, hence the + 2. The last
            // header has no line end inside cabeza, so it takes the rest.
            const std::string texto = cabeza.substr(linea + 2, siguiente == std::string::npos ? std::string::npos
                                                                                          : siguiente - linea - 2);
            const size_t dosPuntos = texto.find(':');
            if (dosPuntos != std::string::npos) {
                std::string nombre = texto.substr(0, dosPuntos);
                for (char& c : nombre)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                // A repeated header keeps only its last value.
                pedido.cabeceras[nombre] = texto.substr(texto.find_first_not_of(' ', dosPuntos + 1));
            }
            linea = siguiente;
        }
        const size_t largo = pedido.cabeceras.count("content-length") ? std::stoul(pedido.cabeceras["content-length"]) : 0;
        // Part of the body may already have come with the headers. The 4 is the length of the
        // blank-line mark. If the rest doesn't arrive, the request is still recorded with the body
        // received so far.
        while (datos.size() < finCabeceras + 4 + largo)
            if (!Leer(conexion, datos))
                break;
        pedido.cuerpo = datos.substr(finCabeceras + 4, largo);

        // Used when there are more requests than responses, so the client gets a clear error
        // instead of waiting.
        RespuestaHttp respuesta{500, "sin respuesta en el guion"};
        {
            // The request is recorded before the answer goes out, so a test that has its response
            // will find the request in Pedidos(). The lock ends with this block; holding it during
            // the wait below would block Pedidos().
            std::lock_guard<std::mutex> cerrojo(m_mutex);
            m_pedidos.push_back(pedido);
            if (!m_respuestas.empty()) {
                respuesta = m_respuestas.front();
                m_respuestas.pop_front();
            }
        }
        // Un estado negativo: no contesta mientras viva el servidor.
        while (respuesta.estado < 0 && !m_parar)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (respuesta.estado < 0)
            return;
        // "{base}" en las cabeceras es la dirección de este servidor.
        std::string cabeceras = respuesta.cabeceras;
        // Replaces each occurrence; the address put in doesn't contain the mark, so the loop ends.
        // "Location: {base}/b" becomes this server's address followed by "/b".
        for (size_t marca; (marca = cabeceras.find("{base}")) != std::string::npos;)
            cabeceras.replace(marca, 6, Base().toStdString());
        const std::string salida = "HTTP/1.1 " + std::to_string(respuesta.estado) + " X\r\n"
            + "Content-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(respuesta.cuerpo.size())
            + "\r\n" + cabeceras + "Connection: close\r\n\r\n" + respuesta.cuerpo;
        ::send(conexion, salida.data(), salida.size(), MSG_NOSIGNAL);
    }

    int m_escucha = -1;
    int m_puerto = 0;
    // Atomic because the destroying thread writes it while the server thread reads it.
    std::atomic<bool> m_parar{false};
    mutable std::mutex m_mutex;
    std::deque<RespuestaHttp> m_respuestas;
    std::vector<PedidoHttp> m_pedidos;
    std::thread m_hilo;
};

// Un puerto de esta máquina en el que nadie escucha.
inline int PuertoCerrado()
{
    // Binds to port 0 so that the system assigns a free port, reads its number and closes the
    // socket without ever calling listen. The number must be read before the close.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dir.sin_port = 0;
    socklen_t largo = sizeof(dir);
    ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof(dir));
    ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    ::close(s);
    return ntohs(dir.sin_port);
}

} // namespace prueba
