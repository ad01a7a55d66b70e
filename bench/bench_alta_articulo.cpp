// Alta de un artículo nuevo entre 100.000 códigos numéricos sin huecos: el código sale de una
// sola lectura del máximo (sin recorrer huecos) y el lote graba el artículo y su precio.
// Antes de medir se comprueba una vez que el código dado es el que sigue al último.
#include "bench/BasePrincipal.h"
#include "bench/Preparacion.h"
#include "articles/save/GrabaArticulo.h"
#include "platform/ado/Connection.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kArticulos = 100000;

bool CargarCodigos(const QString& ruta)
{
    bench::LoteSqlite lote(ruta, "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Suspendido) VALUES (?, ?, 0)",
                           "DELETE FROM V_MA_ARTICULOS; DELETE FROM V_MA_PRECIOS;");
    if (!lote.Abierto())
        return false;
    for (int i = 1; i <= kArticulos; ++i) {
        const QByteArray codigo = QStringLiteral("%1").arg(i, 25).toUtf8();
        const QByteArray descripcion = QStringLiteral("ARTICULO %1").arg(i).toUtf8();
        sqlite3_bind_text(lote.st, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lote.st, 2, descripcion.constData(), -1, SQLITE_TRANSIENT);
        if (!lote.Insertar())
            return false;
    }
    return lote.Confirmar("ANALYZE;");
}

DatosArticulo Datos()
{
    DatosArticulo d;
    d.Descripcion = QStringLiteral("ARTICULO NUEVO");
    d.IdRubro = QStringLiteral("1");
    d.DescRubro = QStringLiteral("ALMACEN");
    d.Costo = QStringLiteral("100");
    d.Precio = QStringLiteral("150");
    d.Utl_P1 = QStringLiteral("50");
    return d;
}

const QString kNuevo = QStringLiteral("%1").arg(kArticulos + 1, 25);

void Deshacer()
{
    gDBPrincipal->gCnn->Execute(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '") + kNuevo
                                + QStringLiteral("'"));
    gDBPrincipal->gCnn->Execute(QStringLiteral("DELETE FROM V_MA_PRECIOS WHERE IdArticulo = '") + kNuevo
                                + QStringLiteral("'"));
}

void BM_AltaArticulo(benchmark::State& estado)
{
    for (auto _ : estado) {
        GrabacionArticulo g;
        DatosArticulo d = Datos();
        g.AltaArticulos(d);
        estado.PauseTiming();
        if (g.ErrorAlGrabar || g.CodArtNuevo != kNuevo)
            estado.SkipWithError("el alta no dio el código siguiente");
        Deshacer();
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_AltaArticulo)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    QApplication app(argc, argv);
    demo::BaseTemporal base{demo::BaseTemporal::Principal};
    if (!bench::BaseValida(base))
        return 1;
    if (!CargarCodigos(demo::ArchivoBase(base.Carpeta(), demo::kBasePrincipal)) || !bench::AbrirPrincipal(base))
        return 1;
    // Una vez: el código es el siguiente al último y la búsqueda no pasó por el bucle.
    int estados = 0;
    GrabacionArticulo g;
    g.Ganchos.Estado = [&](const QString&) { ++estados; };
    DatosArticulo d = Datos();
    g.AltaArticulos(d);
    if (g.ErrorAlGrabar || g.CodArtNuevo != kNuevo || estados != 0) {
        std::fprintf(stderr, "el alta dio \"%s\"\n", qPrintable(g.CodArtNuevo));
        return 1;
    }
    Deshacer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
