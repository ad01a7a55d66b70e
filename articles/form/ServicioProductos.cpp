// FrmArtAlta: cliente del servicio de información de productos (datos, imagen e icono del
// comercio) y la codificación de direcciones.
#include "articles/form/FrmArtAlta.h"
#include "articles/form/JSON.h"
#include "articles/form/ServicioProductos.h"

#include "platform/vb/ArchivoIni.h"
#include "platform/vb/ArchivoSeguro.h"
#include "platform/vb/ArchivoTexto.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Objetos.h"
#include "platform/vb/VbError.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cctype>

namespace servicios {

namespace {
// Queries a product information service over HTTP and turns its replies into form fields, image
// files or an error text. Settings are read from the program's INI file under this section; the
// form's methods build an address, check it with DestinoParaClave before sending the key, and
// issue the request with the limits from LimitesDescarga. Product data goes through ParseJSON and
// Miembro, while images and icons share Descargar, which writes to disk only after the bytes have
// decoded as a picture. Failures travel inside as VbError and leave the request methods as false
// plus a message.
const QString kSeccion = QStringLiteral("Articulos");
}

// Encodes the UTF-8 bytes, leaving only letters, digits and "-._~" as they are. A "/" (0x2F)
// becomes "%2F" and "ñ" becomes "%C3%B1", so a bar code stays one path segment and cannot start a
// query.
QString CodificarTramo(const QString& Texto)
{
    static const char* kHex = "0123456789ABCDEF";
    QString salida;
    for (const char c : Texto.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~') {
            salida += QChar(b);
        } else {
            salida += QChar('%');
            salida += QChar(kHex[b >> 4]);
            salida += QChar(kHex[b & 15]);
        }
    }
    return salida;
}

// The INI is read on each call, and a missing or blank entry falls back to an address on this same
// machine.
QString UrlServicioInstalacion()
{
    const QString url = vb::LeerIni(vb::RutaIniPrograma(), kSeccion, QStringLiteral("ProductInfoUrl")).trimmed();
    return url.isEmpty() ? QStringLiteral("http://127.0.0.1:8765/api/v1") : url;
}

QString ClaveServicioInstalacion()
{
    return vb::LeerIni(vb::RutaIniPrograma(), kSeccion, QStringLiteral("ProductInfoApiKey")).trimmed();
}

QString ServidorImagenesInstalacion()
{
    const QString url = vb::LeerIni(vb::RutaIniPrograma(), kSeccion, QStringLiteral("ServidorImagenes")).trimmed();
    return url.isEmpty() ? QStringLiteral("http://127.0.0.1:8765/imagenes") : url;
}

QString BuscadorWebInstalacion()
{
    const QString url = vb::LeerIni(vb::RutaIniPrograma(), kSeccion, QStringLiteral("BuscadorWeb")).trimmed();
    return url.isEmpty() ? QStringLiteral("https://www.google.com/search?q=") : url;
}

http::Limites LimitesDescarga()
{
    http::Limites limite;
    // Los valores de la instalación quedan en un rango sano: un número enorme no desborda ni
    // quita el tiempo límite.
    const qint64 segundos = http::AjusteAcotado(
        vb::LeerIni(vb::RutaIniPrograma(), kSeccion, QStringLiteral("DescargaSegundos")), http::kMsMaximo / 1000, 30);
    // The setting is in seconds and its ceiling was divided by 1000 above, so this product stays
    // within kMsMaximo.
    limite.msTotal = long(segundos * 1000);
    // The connection and idle times are parts of the total, so a short configured total has to
    // lower them as well.
    limite.msConectar = std::min(limite.msConectar, limite.msTotal);
    limite.msSinDatos = std::min(limite.msSinDatos, limite.msTotal);
    limite.topeCuerpo = http::AjusteAcotado(
        vb::LeerIni(vb::RutaIniPrograma(), kSeccion, QStringLiteral("DescargaTopeBytes")), http::kTopeCuerpoMaximo,
        8 * 1024 * 1024);
    // No redirects: the address carries the key, and only the one checked with DestinoParaClave
    // should receive it.
    limite.redirecciones = 0;
    return limite;
}

// Decodes the whole picture instead of trusting its header, so truncated data that the codec
// rejects is caught before saving. The format comes from the content, and the allocation limit
// stops small data that declares huge dimensions.
bool EsImagenValida(const QByteArray& Bytes)
{
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setDecideFormatFromContent(true);
    lector.setAllocationLimit(kTopeImagenMiB);
    return !lector.read().isNull();
}

// Turns the false result into a VbError, so that Descargar reports a disk failure through the same
// catch as a network one.
void EscribirArchivo(const QString& Archivo, const QByteArray& Bytes)
{
    if (!vb::ReemplazarArchivo(Archivo, Bytes))
        throw vb::VbError::Estandar(vb::vbErrAccesoArchivo);
}

// Raises 424 (object required) when the value is not a Dictionary. This lets calls be nested: if
// "error" is not an object, asking it for "message" ends in the caller's catch.
vb::Variant Miembro(const vb::Variant& Objeto, const char* Clave)
{
    const auto dic = vb::ComoDictionary(Objeto);
    if (!dic)
        throw vb::VbError::Estandar(424);
    return dic->Valor(QString::fromLatin1(Clave));
}

} // namespace servicios

namespace {

using servicios::Miembro;

constexpr long kErrUrlLarga = -2147166464; // &H8004D700

// Respuesta de datos o de error: la llave, comillas, el nombre y ":" sin nada en medio.
bool Contiene(const QString& cuerpo, const char* miembro)
{
    // The match is literal except for case, and may occur anywhere in the body. A reply with a
    // blank after the brace is not recognised, even though the JSON reader would accept it.
    return cuerpo.contains(QStringLiteral("{\"%1\":").arg(QLatin1String(miembro)), Qt::CaseInsensitive);
}

// For fields the service may send as null; the others go directly to the conversion functions.
QString TextoONulo(const vb::Variant& v)
{
    return v.isNull() ? QString() : vb::CStr(v);
}

// Fecha ISO 8601: año en los caracteres 1 a 4, mes en 6 y 7, día en 9 y 10.
QDate FechaIso(const QString& texto)
{
    bool a = false, m = false, d = false;
    // Only the digit positions matter: the separators are not checked and a time after the tenth
    // character is ignored. A text that is too short fails in toInt, and a month 13 fails in
    // isValid; both raise the type mismatch error.
    const QDate fecha(texto.mid(0, 4).toInt(&a), texto.mid(5, 2).toInt(&m), texto.mid(8, 2).toInt(&d));
    if (!a || !m || !d || !fecha.isValid())
        throw vb::VbError::Estandar(vb::vbErrTipos);
    return fecha;
}

// Pide una imagen o un icono y la guarda en el archivo; error queda con el motivo.
bool Descargar(const QString& direccion, const QString& archivo, QString& error)
{
    error.clear();
    try {
        // This check comes before the request because the addresses built by the callers already
        // contain the key.
        if (!http::DestinoParaClave(direccion)) {
            error = FrmArtAlta::kServicioSinHttps;
            return false;
        }
        const http::Respuesta r = http::Get(direccion, {}, servicios::LimitesDescarga());
        if (r.estado != 200) {
            error = QStringLiteral("HTTP Status: %1").arg(r.estado);
            return false;
        }
        // A server can answer 200 with an error page, so the content is tested before the write;
        // until then an existing file at the destination is left alone.
        if (!servicios::EsImagenValida(r.cuerpo)) {
            error = QStringLiteral("La respuesta no es una imagen válida.");
            return false;
        }
        servicios::EscribirArchivo(archivo, r.cuerpo);
        return true;
    } catch (const vb::VbError& e) {
        error = e.Description();
        return false;
    }
}

} // namespace

// La falla con su nombre: sin conexión, tiempo agotado o la descripción del error.
static QString MotivoDeLaFalla(const vb::VbError& e)
{
    // These two numbers get fixed texts. Other errors use their own description, or the number
    // when that is blank, so the message is never empty.
    if (e.Number() == http::kErrorSinConexion)
        return QStringLiteral("no se pudo conectar con el servidor.");
    if (e.Number() == http::kErrorTiempoAgotado)
        return QStringLiteral("el servidor no respondió a tiempo.");
    return e.Description().trimmed().isEmpty() ? QStringLiteral("error %1.").arg(e.Number()) : e.Description();
}

const QString FrmArtAlta::kServicioSinHttps =
    QStringLiteral("La dirección del servicio de información de productos no es https ni de este equipo: "
                   "la consulta no se envió.");

// Fills the form's fields from the reply and returns true, or returns false with the reason in
// ErrMessage. The fields are assigned one by one, so a failure halfway leaves some of them
// updated; callers must not use them after false.
bool FrmArtAlta::GetProductInfo(const QString& CodigoBarra)
{
    ErrMessage.clear();
    try {
        if (!http::DestinoParaClave(URL_SERVICE)) {
            ErrMessage = kServicioSinHttps;
            return false;
        }
        const http::Respuesta r =
            http::Get(URL_SERVICE + QStringLiteral("/ProductInfo/") + servicios::CodificarTramo(CodigoBarra)
                          + QStringLiteral("?ApiKey=") + API_KEY,
                      {}, servicios::LimitesDescarga());
        if (r.estado != 200) {
            ErrMessage = QStringLiteral("HTTP Status = %1").arg(r.estado);
            return false;
        }
        const QString cuerpo = http::Texto(r);
        // "data" is looked for before "error", so a body containing both is handled as product
        // data.
        if (Contiene(cuerpo, "data")) {
            const vb::Variant json = ParseJSON(cuerpo);
            // ParseJSON does not throw on bad text. Without this test the failure would surface in
            // Miembro as a 424 instead of this message.
            if (!vb::ComoDictionary(json)) {
                ErrMessage = QStringLiteral("Error parsing JSON");
                return false;
            }
            const vb::Variant datos = Miembro(json, "data");
            Description = vb::CStr(Miembro(datos, "description"));
            ImageLinkToDownload = TextoONulo(Miembro(datos, "imageLinkToDownload"));
            ImageName = TextoONulo(Miembro(datos, "imageName"));
            DescriptionBrand = TextoONulo(Miembro(datos, "descriptionBrand"));
            DescriptionUnitOfMeasurement = TextoONulo(Miembro(datos, "descriptionUnitOfMeasurement"));
            // The old prices are dropped before "prices" is examined, so a reply without a valid
            // array does not leave those of the previous product.
            PreciosReferencia.clear();
            const auto precios = vb::ComoCollection(Miembro(datos, "prices"));
            if (!precios)
                throw vb::VbError::Estandar(424);
            const short cantidad = vb::CInt(vb::Variant(precios->Count()));
            // Collection positions start at 1. Each item is added only once all its members have
            // been converted, so a bad row ends the reading with just the complete rows before it.
            for (short i = 1; i <= cantidad; ++i) {
                const vb::Variant p = precios->Item(vb::Variant(int(i)));
                PriceListItem item;
                item.commerce = vb::CStr(Miembro(p, "commerce"));
                item.priceDate = FechaIso(vb::CStr(Miembro(p, "priceDate")));
                item.isAvailable = vb::CBool(Miembro(p, "isAvailable"));
                item.availableQuantity = vb::CLng(Miembro(p, "availableQuantity"));
                item.currentPrice = vb::CCur(Miembro(p, "currentPrice"));
                item.url = vb::CStr(Miembro(p, "url"));
                PreciosReferencia.push_back(item);
            }
            return true;
        }
        if (Contiene(cuerpo, "error")) {
            // Unreadable JSON makes the inner Miembro raise 424, which the catch below turns into
            // ErrMessage.
            const QString mensaje = vb::CStr(Miembro(Miembro(ParseJSON(cuerpo), "error"), "message"));
            if (mensaje.compare(QStringLiteral("BARCODE NOT FOUND"), Qt::CaseInsensitive) == 0)
                ErrMessage = QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");
            else
                ErrMessage = mensaje.trimmed().isEmpty() ? cuerpo : mensaje;
            return false;
        }
        // Una respuesta vacía no deja el motivo en blanco.
        ErrMessage = cuerpo.trimmed().isEmpty() ? QStringLiteral("la respuesta llegó vacía.") : cuerpo;
        return false;
    } catch (const vb::VbError& e) {
        ErrMessage = MotivoDeLaFalla(e);
        return false;
    }
}

// Only the presence of Formato counts: any non-null pointer adds the JPG parameter, and the value
// it points to is not read.
bool FrmArtAlta::DownloadProductImage(const QString& CodigoBarra, const QString& Archivo, QString& Error,
                                      const vb::Variant* Formato)
{
    return Descargar(URL_SERVICE + QStringLiteral("/ProductImage/") + servicios::CodificarTramo(CodigoBarra)
                         + QStringLiteral("?ApiKey=") + API_KEY + (Formato ? QStringLiteral("&format=JPG") : QString()),
                     Archivo, Error);
}

bool FrmArtAlta::DownloadCommerceFavIcon(const QString& Comercio, const QString& Archivo, QString& Error,
                                         const vb::Variant* Formato)
{
    Error.clear();
    QString direccion;
    // URLEncode throws when the address exceeds 2048 characters, and it runs outside the try in
    // Descargar, so it needs its own catch to keep the result as false plus a message.
    try {
        direccion = URLEncode(URL_SERVICE + QStringLiteral("/CommerceFavIcon/") + Comercio + QStringLiteral("?ApiKey=")
                                  + API_KEY + (Formato ? QStringLiteral("&format=ICO") : QString()),
                              true);
    } catch (const vb::VbError& e) {
        Error = e.Description();
        return false;
    }
    return Descargar(direccion, Archivo, Error);
}

// Escapes the Windows-1252 bytes up to the first "?" or "#" and copies the rest as it is. With
// EspacioAMas, "a b+c?d e" becomes "a%20b%2Bc?d+e". A "%" before the query is escaped too, so text
// that is already encoded gets encoded twice: "%41" gives "%2541".
QString FrmArtAlta::URLEncode(const QString& Texto, bool EspacioAMas)
{
    if (Texto.size() > 2048)
        throw vb::VbError(kErrUrlLarga, QStringLiteral("URL parameter too long"), QStringLiteral("URLUtility.URLEncode"));
    static const char* kHex = "0123456789ABCDEF";
    static const QByteArray kInseguros = "%<>\"{}|\\^[]`";
    const QByteArray bytes = vb::ACp1252(Texto);
    QByteArray salida;
    qsizetype i = 0;
    for (; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '?' || b == '#')
            break;
        if (b <= 0x20 || b >= 0x7F || kInseguros.contains(char(b))) {
            salida += '%';
            salida += kHex[b >> 4];
            salida += kHex[b & 15];
        } else {
            salida += char(b);
        }
    }
    salida += bytes.mid(i);
    QString resultado = vb::DesdeCp1252(salida);
    if (EspacioAMas) {
        // This order matters: changing the blanks first would create "+" signs that this line
        // would then turn into "%2B". Blanks before the query are already "%20" by now, so the
        // second replacement affects only the copied tail.
        resultado.replace(QChar('+'), QStringLiteral("%2B"));
        resultado.replace(QChar(' '), QChar('+'));
    }
    return resultado;
}

// Works in Windows-1252 like URLEncode: "%F1" gives "ñ". It does not undo CodificarTramo outside
// ASCII, where "ñ" takes two UTF-8 bytes that would be read here as two characters.
QString FrmArtAlta::URLDecode(const QString& Texto, bool MasAEspacio)
{
    QString texto = Texto;
    // Done before decoding so that an escaped plus survives: "a+b%2Bc" gives "a b+c".
    if (MasAEspacio)
        texto.replace(QChar('+'), QChar(' '));
    const QByteArray bytes = vb::ACp1252(texto);
    QByteArray salida;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A "%" without two hexadecimal digits after it is copied literally, so "50%" and "%4"
        // come back unchanged. In "%41" the last digit is at i + 2, the final valid index, and the
        // three characters become "A".
        if (bytes[i] == '%' && i + 2 < bytes.size() && std::isxdigit(static_cast<unsigned char>(bytes[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(bytes[i + 2]))) {
            salida += char(bytes.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            salida += bytes[i];
        }
    }
    return vb::DesdeCp1252(salida);
}
