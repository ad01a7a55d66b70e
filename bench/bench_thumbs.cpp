// GeneraThumbs de una foto de 4000 x 3000: la copia en la carpeta de imágenes y las cinco
// miniaturas BMP, frente a leer la misma foto sola.
#include "articles/form/Rt_ImgThumbs.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Carpeta
{
    Carpeta()
    {
        // The variable is set in the constructor, so it is in place before the first measured
        // call: both benchmarks go through Datos() before entering their loop.
        qputenv("DERVOLA_HOME", dir.path().toUtf8());
        QImage imagen(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < imagen.height(); ++y) {
            // Format_RGB32 stores 32 bits per pixel, which is what makes viewing the row as QRgb
            // valid.
            auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
            for (int x = 0; x < imagen.width(); ++x)
                fila[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        origen = dir.filePath(QStringLiteral("foto.jpg"));
        imagen.save(origen, "JPG", 90);
    }
    QTemporaryDir dir;
    QString origen;
};

Carpeta& Datos()
{
    // Built on the first call and shared by both benchmarks, so drawing and encoding the
    // 12-megapixel photo happens once and outside the timed loops. The temporary folder lasts
    // until the program ends.
    static Carpeta c;
    return c;
}

void BM_GeneraThumbs(benchmark::State& estado)
{
    const QString origen = Datos().origen;
    for (auto _ : estado) {
        // New strings on every pass, so nothing a previous call may have left in them carries
        // over.
        QString carpeta = QStringLiteral("Fotos");
        QString nombre;
        const bool bien = GeneraThumbs(carpeta, origen, QStringLiteral("123"), 0, nombre, true);
        benchmark::DoNotOptimize(bien);
    }
}
BENCHMARK(BM_GeneraThumbs)->Unit(benchmark::kMillisecond);

void BM_LeerFoto(benchmark::State& estado)
{
    const QString origen = Datos().origen;
    for (auto _ : estado)
        benchmark::DoNotOptimize(CreaPicture(origen));
}
BENCHMARK(BM_LeerFoto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
