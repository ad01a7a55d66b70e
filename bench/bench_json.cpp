// ParseJSON sobre una respuesta de 1 MB con 10.000 precios, frente al lector de JSON
// de Qt sobre el mismo texto. La meta: no más de 3 veces el tiempo de Qt.
#include "articles/form/JSON.h"

#include <QJsonDocument>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

// Respuesta del servicio de información de productos con n precios de referencia.
const QString& Respuesta()
{
    static const QString texto = [] {
        QString t = QStringLiteral("{\"barcode\":\"7790001234567\",\"name\":\"Leche entera larga vida 1 L\","
                                   "\"brand\":\"La Serenísima\",\"unit\":\"UD\",\"priceList\":[");
        for (int i = 0; i < 10000; ++i) {
            if (i)
                t += QLatin1Char(',');
            t += QStringLiteral("{\"commerce\":\"Comercio número %1 de la cadena\",\"branch\":\"Sucursal %2\","
                                "\"address\":\"Av. Siempre Viva %3, Ciudad\",\"currentPrice\":%4.%5,"
                                "\"previousPrice\":%6.99,\"updated\":\"2026-12-%7T10:00:00\",\"promo\":%8,\"favIcon\":null}")
                     .arg(i)
                     .arg(i % 97)
                     .arg(1000 + i)
                     .arg(100 + i % 900)
                     .arg(i % 100, 2, 10, QLatin1Char('0'))
                     .arg(90 + i % 900)
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(i % 3 ? QStringLiteral("false") : QStringLiteral("true"));
        }
        t += QStringLiteral("]}");
        return t;
    }();
    return texto;
}

void BM_ParseJSON(benchmark::State& estado)
{
    const QString& texto = Respuesta();
    for (auto _ : estado) {
        vb::Variant v = ParseJSON(texto);
        benchmark::DoNotOptimize(v);
    }
    if (!ErroresParser().isEmpty() || vb::ComoCollection(vb::ComoDictionary(ParseJSON(texto))->Item("priceList"))->Count() != 10000)
        estado.SkipWithError("la respuesta no se leyó entera");
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) * texto.toUtf8().size());
}
BENCHMARK(BM_ParseJSON)->Unit(benchmark::kMillisecond);

void BM_QJsonDocument(benchmark::State& estado)
{
    const QByteArray bytes = Respuesta().toUtf8();
    for (auto _ : estado) {
        QJsonDocument d = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(d);
    }
    estado.SetBytesProcessed(static_cast<int64_t>(estado.iterations()) * bytes.size());
}
BENCHMARK(BM_QJsonDocument)->Unit(benchmark::kMillisecond);

// Qt con la conversión del mismo QString a UTF-8 incluida.
void BM_QJsonDocumentDesdeQString(benchmark::State& estado)
{
    const QString& texto = Respuesta();
    for (auto _ : estado) {
        QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_QJsonDocumentDesdeQString)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
