// Etiquetas de balanza: cualquier código bajo cada formato (y el vacío) con decimales
// de 0 a 5. Lo único que puede salir es un error de VB (división con decimales fuera
// de 0 a 4, o un artículo que no es número); nunca un valor infinito o indefinido.
#include "Comun.h"
#include "articles/form/EtiquetaBalanza.h"
#include "core/ModGlobal.h"

#include <cmath>

namespace {

void Una(const QString& codigo, const QString& formato, int decimales, double divisor)
{
    gFormatoEtiqueta = formato;
    QString c = codigo;
    bool etiqueta = true;
    std::int16_t signo = 1;
    double cantidad = 3;
    vb::Variant importe = vb::Variant::FromCurrency(70000);
    bool error = false;
    try {
        DecodificaEtiquetaBalanza(c, etiqueta, signo, cantidad, importe, divisor);
    } catch (const vb::VbError& e) {
        if (e.Number() != 11 && e.Number() != 13 && e.Number() != 6)
            fuzz::Falla("error inesperado", QString::number(e.Number()));
        if (e.Number() == 11 && decimales <= 4)
            fuzz::Falla("división con un divisor válido", fuzz::Escapado(codigo));
        error = true;
    }
    if (!std::isfinite(cantidad))
        fuzz::Falla("cantidad no finita", fuzz::Escapado(codigo) + ' ' + formato);
    if (signo != 1 && signo != -1)
        fuzz::Falla("signo distinto de 1 y -1");
    if (formato.isEmpty() && !error) {
        // Sin formato sólo puede caer el "-" inicial; cantidad e importe no cambian.
        if (c != codigo && QStringLiteral("-") + c != codigo)
            fuzz::Falla("sin formato cambió el código", fuzz::Escapado(codigo));
        if (cantidad != 3 || importe.currencyRaw() != 70000)
            fuzz::Falla("sin formato cambió cantidad o importe", fuzz::Escapado(codigo));
    }
    if (etiqueta) {
        double ajustada = cantidad;
        AjustaCantidadEtiqueta(formato, QStringLiteral("UN"), QStringLiteral("KG"), signo, ajustada);
        if (!std::isfinite(ajustada))
            fuzz::Falla("cantidad ajustada no finita");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    if (largo > 64)
        return 0; // los códigos llegan de un lector de barras
    const QString codigo = fuzz::Texto(datos, largo);
    // Los decimales y su divisor, una vez por valor (no en cada formato).
    static const QList<QString> decimales = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    for (int d = 0; d < decimales.size(); ++d) {
        gDecimalesEtiqueta = decimales[d];
        const double divisor = DivisorEtiqueta(gDecimalesEtiqueta);
        Una(codigo, QString(), d, divisor);
        for (const QString& formato : FormatosEtiqueta())
            Una(codigo, formato, d, divisor);
    }
    return 0;
}
