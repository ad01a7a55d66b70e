// Lector de JSON: cualquier texto. ParseJSON nunca lanza, nunca agota la pila y el
// resultado es Nothing exactamente cuando el texto de errores es "Invalid JSON".
#include "Comun.h"
#include "articles/form/JSON.h"
#include "platform/vb/Conversiones.h"

namespace {

// Recorre el árbol (acotado por el propio lector) y convierte cada número.
void Recorrer(const vb::Variant& v, int profundidad)
{
    if (profundidad > kAnidamientoMaximoJSON + 1)
        fuzz::Falla("anidamiento mayor que el máximo");
    if (v.type() == vb::vbDecimal) {
        (void)v.toDouble();
        (void)v.toString();
        fuzz::Tolerando([&] { (void)v.currencyRaw(); });
        fuzz::Tolerando([&] { (void)vb::CLng(v); });
        return;
    }
    if (auto d = vb::ComoDictionary(v)) {
        for (const vb::Variant& k : d->Keys())
            Recorrer(d->Valor(k), profundidad + 1);
    } else if (auto c = vb::ComoCollection(v)) {
        for (const vb::Variant& item : *c)
            Recorrer(item, profundidad + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QString texto = fuzz::Texto(datos, largo);
    const vb::Variant v = ParseJSON(texto);
    const QString errores = ErroresParser();
    const bool nada = !v.toObject();
    if (nada != (errores == QLatin1String("Invalid JSON")))
        fuzz::Falla("Nothing sin \"Invalid JSON\" o al revés", fuzz::Escapado(errores.left(200)));
    if (!nada && !vb::ComoDictionary(v) && !vb::ComoCollection(v))
        fuzz::Falla("el nivel superior no es Dictionary ni Collection");
    Recorrer(v, 0);
    return 0;
}
