// Ubicación y pintura de una barra de comandos de 60 ítems con íconos PNG,
// con y sin la memoria de imágenes decodificadas.
#include "bench/Preparacion.h"
#include "uikit/UtilVexEstado.h"
#include "uikit/UtilVexIconos.h"
#include "uikit/UtilVexPintor.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 60;
QString g_carpeta;

void CrearIconos(const QString& carpeta)
{
    for (int i = 0; i < kItems; ++i) {
        QImage imagen(96, 96, QImage::Format_ARGB32);
        // With 60 items the hue runs from 0 to 354 in steps of 6, so no two icons share a colour.
        // The alpha of 200 makes painting them blend with what lies below.
        imagen.fill(QColor::fromHsv((i * 6) % 360, 200, 220, 200));
        QPainter p(&imagen);
        p.setPen(Qt::white);
        p.drawEllipse(8, 8, 80, 80);
        // The painter must let go of the image before it is saved.
        p.end();
        imagen.save(QStringLiteral("%1/ITEM%2.png").arg(carpeta).arg(i), "PNG");
    }
}

utilvex::UtilVexEstado Barra()
{
    utilvex::UtilVexEstado e;
    e.EnsureCapacity(kItems - 1);
    e.ImageFolder = g_carpeta + QLatin1Char('/');
    e.superficie = QSizeF(45000, 1200);
    const QString carpeta = utilvex::BuscarCarpetaIconos(e);
    for (int i = 0; i < kItems; ++i) {
        // The item is reached through mCount and its icons through i, so both name the same item
        // only while mCount starts at 0.
        utilvex::ItemVex& it = e.items[e.mCount++];
        it.mTag = QStringLiteral("ITEM%1").arg(i);
        it.mCaption = QStringLiteral("Item %1").arg(i);
        it.mVisible = true;
        utilvex::AsignarIconos(e, i, carpeta);
    }
    return e;
}

void UbicarYPintar(benchmark::State& state, bool memoria)
{
    // Chosen before Barra() so that assigning the icons and painting them run in the same mode.
    // The last line of the function turns the memory on again for whatever runs next.
    utilvex::UsarMemoriaImagenes(memoria);
    utilvex::UtilVexEstado e = Barra();
    utilvex::UtilVexPintor pintor(e);
    QImage lienzo(3000, 80, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pintor.OrganizarItems();
        QPainter p(&lienzo);
        pintor.Renderizar(p);
        // Closed inside the loop, because the next pass opens another painter on the same canvas.
        p.end();
        benchmark::DoNotOptimize(lienzo.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    utilvex::UsarMemoriaImagenes(true);
}

void BM_BarraConMemoria(benchmark::State& state) { UbicarYPintar(state, true); }
void BM_BarraSinMemoria(benchmark::State& state) { UbicarYPintar(state, false); }

BENCHMARK(BM_BarraConMemoria)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarraSinMemoria)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    QApplication app(argc, argv);
    // Lives until main returns, so the icon files remain on disk while the benchmarks read them.
    QTemporaryDir carpeta;
    g_carpeta = carpeta.path();
    CrearIconos(g_carpeta);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
