// Cliente HTTP sobre libcurl.
#include "platform/http/ClienteHttp.h"

#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/VbError.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace http {
namespace {

// Redirects followed, not requests made: with 3, one call can send up to four requests.
constexpr int kMaxRedirecciones = 3;

// State shared with the write callback. cuerpo points into the Respuesta being filled, which must
// outlive the transfer.
struct Destino
{
    QByteArray* cuerpo;
    qint64 tope;
    bool excedido = false;
};

// libcurl calls this for each piece received. The limit is checked before appending, so the body
// never exceeds tope: with a limit of 10 and 8 bytes stored, 2 more fit but 3 abort. Returning
// fewer bytes than offered makes libcurl fail the transfer, and excedido records why.
size_t GuardarRespuesta(char* datos, size_t tamano, size_t cantidad, void* destino)
{
    auto* d = static_cast<Destino*>(destino);
    const size_t bytes = tamano * cantidad;
    if (d->cuerpo->size() + qint64(bytes) > d->tope) {
        d->excedido = true;
        return 0; // corta la transferencia
    }
    d->cuerpo->append(datos, qsizetype(bytes));
    return bytes;
}

// Separates failures to reach the server or proxy from the rest, so callers can recognise them by
// kErrorSinConexion.
bool EsFallaDeConexion(CURLcode codigo)
{
    return codigo == CURLE_COULDNT_CONNECT || codigo == CURLE_COULDNT_RESOLVE_HOST
        || codigo == CURLE_COULDNT_RESOLVE_PROXY;
}

bool EsSegura(const QByteArray& url)
{
    return url.trimmed().toLower().startsWith("https:");
}

// Un pedido sin seguir redirecciones; en "siguiente" queda la dirección de una redirección.
Respuesta UnPedido(const QByteArray& url, const QByteArray* cuerpo, curl_slist* cabeceras, const Limites& limite,
                   long msTotal, QByteArray& siguiente)
{
    // The handle is released on every exit, including the throws below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw vb::VbError(vb::vbErrNoEspecificado, QStringLiteral("No se pudo crear el cliente HTTP."));

    Respuesta respuesta;
    Destino destino{&respuesta.cuerpo, limite.topeCuerpo};
    char detalle[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Also restricts the first address, whose scheme Pedir does not check.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl must not follow redirects by itself, because Pedir checks each new address and
    // counts the hops.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would affect other threads of the
    // process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (cuerpo) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps the pointer without copying the data, so the body must live until the
        // transfer ends. The explicit size lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo->constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(cuerpo->size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
    // Connecting may not take longer than what is left for the whole call.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(limite.msConectar, msTotal));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, msTotal);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl takes whole seconds here: 30000 ms gives 30, and 500 ms would give 0, which turns
    // the check off, hence the minimum of 1. The transfer is dropped after that long below one
    // byte per second.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, limite.msSinDatos / 1000));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, GuardarRespuesta);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalle);

    const CURLcode resultado = curl_easy_perform(c);
    // Tested before the result code, since the abort would otherwise surface as a generic write
    // error.
    if (destino.excedido)
        throw vb::VbError(vb::vbErrNoEspecificado,
                          QStringLiteral("La respuesta supera los %1 bytes permitidos.").arg(limite.topeCuerpo), kOrigen);
    if (resultado != CURLE_OK) {
        const QString descripcion =
            detalle[0] ? QString::fromUtf8(detalle) : QString::fromUtf8(curl_easy_strerror(resultado));
        // The timeout code covers the connection limit, the total limit and the low speed limit
        // alike.
        const long numero = EsFallaDeConexion(resultado)              ? kErrorSinConexion
                            : resultado == CURLE_OPERATION_TIMEDOUT ? kErrorTiempoAgotado
                                                                    : vb::vbErrNoEspecificado;
        throw vb::VbError(numero, descripcion, kOrigen);
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &respuesta.estado);
    // This string and the content type below belong to the handle, so they are copied before it is
    // released. The pointer stays null when the response is not a redirect.
    char* redireccion = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &redireccion);
    siguiente = redireccion ? QByteArray(redireccion) : QByteArray();
    char* tipo = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &tipo);
    respuesta.tipo = tipo ? QByteArray(tipo) : QByteArray();
    return respuesta;
}

// Sends the request and follows redirects one hop at a time, each through UnPedido with a new
// handle. A null cuerpo means GET. An HTTP error status is returned as a normal response; only
// communication failures and rejected redirects throw.
Respuesta Pedir(const QString& direccion, const QByteArray* cuerpo, const QList<QByteArray>& cabeceras,
                const Limites& limite)
{
    // libcurl's global setup must happen once before any handle exists; call_once makes
    // simultaneous first requests wait for it.
    static std::once_flag inicio;
    std::call_once(inicio, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    curl_slist* lista = nullptr;
    for (const QByteArray& cabecera : cabeceras)
        lista = curl_slist_append(lista, cabecera.constData());
    // Frees the list after the last hop or on an exception, as libcurl does not copy it.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> liberarCabeceras(lista, curl_slist_free_all);

    const Limites acotado = Acotados(limite);
    const int redirecciones = acotado.redirecciones;
    QElapsedTimer reloj;
    reloj.start();
    QByteArray url = direccion.toUtf8();
    for (int vuelta = 0;; ++vuelta) {
        // All hops share one time budget: with 50000 ms in total and 12000 spent, the next gets
        // 38000. It never drops to 0, which libcurl reads as no limit.
        const long restante = std::max(1L, acotado.msTotal - long(reloj.elapsed()));
        QByteArray siguiente;
        Respuesta respuesta = UnPedido(url, cuerpo, lista, acotado, restante, siguiente);
        // Once the allowance is used up, the redirect response itself is returned, so with 0
        // redirects the caller sees the 302.
        if (siguiente.isEmpty() || vuelta >= redirecciones)
            return respuesta;
        const QByteArray esquema = siguiente.left(siguiente.indexOf(':')).toLower();
        if ((esquema != "http" && esquema != "https") || (EsSegura(url) && esquema != "https"))
            throw vb::VbError(vb::vbErrNoEspecificado,
                              QStringLiteral("Se rechazó una redirección a una dirección no permitida."), kOrigen);
        // Como los navegadores: tras 301, 302 o 303 el pedido sigue con GET.
        if (respuesta.estado != 307 && respuesta.estado != 308)
            cuerpo = nullptr;
        // The next round compares against this address, so once a hop uses https the later ones
        // must too.
        url = siguiente;
    }
}

} // namespace

// Values out of range are moved to the nearest bound: msTotal 0 becomes 1, 7200000 becomes
// 3600000, and 10 redirects become 3. The lower bound of 1 matters because libcurl gives a zero
// timeout a special meaning.
Limites Acotados(const Limites& Limite)
{
    Limites l = Limite;
    l.msConectar = std::clamp(l.msConectar, 1L, kMsMaximo);
    l.msTotal = std::clamp(l.msTotal, 1L, kMsMaximo);
    l.msSinDatos = std::clamp(l.msSinDatos, 1L, kMsMaximo);
    l.topeCuerpo = std::clamp(l.topeCuerpo, qint64(1), kTopeCuerpoMaximo);
    l.redirecciones = std::clamp(l.redirecciones, 0, kMaxRedirecciones);
    return l;
}

qint64 AjusteAcotado(const QString& Texto, qint64 Maximo, qint64 Defecto)
{
    QString t = Texto.trimmed();
    // A single plus sign is accepted; in "++5" the second one fails the digit check and gives
    // Defecto.
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (t.isEmpty())
        return Defecto;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Defecto;
    // Sólo dígitos: lo que no entra en 64 bits también es "demasiado grande".
    bool bien = false;
    // With only digits left, conversion can fail only by overflow. With Maximo 100, "250" and a
    // 30-digit number both give 100, while "-5" and "12a" have already returned Defecto.
    const qint64 valor = t.toLongLong(&bien);
    if (!bien)
        return Maximo;
    if (valor <= 0)
        return Defecto;
    return std::min(valor, Maximo);
}

QString Texto(const Respuesta& Respuesta)
{
    QByteArray juego;
    // Parameter names are compared without regard to case and the last charset wins: text/html;
    // charset="UTF-8" yields utf-8.
    for (const QByteArray& parte : Respuesta.tipo.split(';')) {
        const QByteArray p = parte.trimmed();
        if (p.toLower().startsWith("charset=")) {
            juego = p.mid(8).trimmed().toLower();
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (juego.size() >= 2 && juego.startsWith('"') && juego.endsWith('"'))
                juego = juego.mid(1, juego.size() - 2);
        }
    }
    if (juego == "windows-1252" || juego == "cp1252")
        return vb::DesdeCp1252(Respuesta.cuerpo);
    if (!juego.isEmpty()) {
        // A name the decoder does not know leaves it invalid, and the body is then read as UTF-8.
        QStringDecoder decodificador(juego.constData());
        if (decodificador.isValid())
            return decodificador.decode(Respuesta.cuerpo);
    }
    return QString::fromUtf8(Respuesta.cuerpo);
}

bool DestinoParaClave(const QString& Direccion)
{
    const QUrl url(Direccion.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    if (esquema != QLatin1String("http"))
        return false;
    const QString anfitrion = url.host().toLower();
    if (anfitrion == QLatin1String("localhost"))
        return true;
    // Only a literal address parses here; names are not resolved, so any name other than localhost
    // gives a null address and is refused over http.
    const QHostAddress direccion(anfitrion);
    return !direccion.isNull() && direccion.isLoopback();
}

Respuesta Get(const QString& Direccion, const QList<QByteArray>& Cabeceras, const Limites& Limite)
{
    return Pedir(Direccion, nullptr, Cabeceras, Limite);
}

Respuesta Post(const QString& Direccion, const QByteArray& Cuerpo, const QList<QByteArray>& Cabeceras,
               const Limites& Limite)
{
    // The pointer is never null, so an empty body is still sent as POST.
    return Pedir(Direccion, &Cuerpo, Cabeceras, Limite);
}

} // namespace http
