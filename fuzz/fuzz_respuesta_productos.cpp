// Respuesta del servicio de información de productos: el Content-Type y el cuerpo, hasta el
// primer byte 0xFF (sin él, todo es cuerpo JSON). Recorre el camino de la respuesta: el texto
// por el juego de caracteres (http::Texto), el lector de JSON y los miembros de "data" y
// "error" con las conversiones de cada precio. Un error de VB es el rechazo previsto.
#include "Comun.h"
#include "articles/form/JSON.h"
#include "articles/form/ServicioProductos.h"
#include "platform/http/ClienteHttp.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Objetos.h"

namespace {

using servicios::Miembro;

void Datos(const vb::Variant& json)
{
    const vb::Variant datos = Miembro(json, "data");
    for (const char* clave :
         {"description", "imageLinkToDownload", "imageName", "descriptionBrand", "descriptionUnitOfMeasurement"})
        fuzz::Tolerando([&] { (void)vb::CStr(Miembro(datos, clave)); });
    const auto precios = vb::ComoCollection(Miembro(datos, "prices"));
    if (!precios)
        return;
    const short cantidad = vb::CInt(vb::Variant(precios->Count()));
    for (short i = 1; i <= cantidad; ++i) {
        const vb::Variant p = precios->Item(vb::Variant(int(i)));
        fuzz::Tolerando([&] { (void)vb::CStr(Miembro(p, "commerce")); });
        fuzz::Tolerando([&] { (void)vb::CStr(Miembro(p, "priceDate")); });
        fuzz::Tolerando([&] { (void)vb::CBool(Miembro(p, "isAvailable")); });
        fuzz::Tolerando([&] { (void)vb::CLng(Miembro(p, "availableQuantity")); });
        fuzz::Tolerando([&] { (void)vb::CCur(Miembro(p, "currentPrice")); });
        fuzz::Tolerando([&] { (void)vb::CStr(Miembro(p, "url")); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QByteArray bytes = fuzz::Bytes(datos, largo);
    const qsizetype corte = bytes.indexOf('\xFF');
    http::Respuesta r;
    r.estado = 200;
    if (corte < 0) {
        r.tipo = "application/json";
        r.cuerpo = bytes;
    } else {
        r.tipo = bytes.left(corte);
        r.cuerpo = bytes.mid(corte + 1);
    }
    const QString cuerpo = http::Texto(r);
    const vb::Variant json = ParseJSON(cuerpo);
    const bool nada = !json.toObject();
    if (nada != (ErroresParser() == QLatin1String("Invalid JSON")))
        fuzz::Falla("Nothing sin \"Invalid JSON\" o al revés", fuzz::Escapado(ErroresParser().left(200)));
    fuzz::Tolerando([&] { Datos(json); });
    fuzz::Tolerando([&] { (void)vb::CStr(Miembro(Miembro(json, "error"), "message")); });
    return 0;
}
