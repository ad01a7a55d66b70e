// Búsqueda de un artículo por el código de su proveedor, sin lista: recorre el código propio,
// los códigos de barras y llega a la búsqueda por proveedor y cuenta, con 100.000 artículos en
// la base. Antes de medir se comprueba una vez que el artículo se halla por ese camino.
#include "bench/BasePrincipal.h"
#include "bench/Medianas.h"
#include "articles/form/ExisteArticulo.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kArticulos = 100000;

// Shared by the load and the search, so the code looked up matches the one stored, apart from
// padding.
QString CodigoProveedor(int i)
{
    return QStringLiteral("PRV-%1").arg(i);
}

bool CargarArticulos(const QString& ruta)
{
    bench::LoteSqlite lote(ruta,
                           "INSERT INTO V_MA_ARTICULOS (IdArticulo, CodigoBarra, Descripcion, IdUnidad, idTipo, "
                           "idRubro, Costo, Precio1, TasaIVA, CuentaProveedor, CodigoArtProveedor) VALUES (?1, ?2, ?3, "
                           "'  UD', '   2', '   1', 900, 1500, 21, '2.1.1.001', ?4)");
    if (!lote.Abierto())
        return false;
    for (int i = 1; i <= kArticulos; ++i) {
        // Right-aligned in 25 characters: article 1 is stored as 21 spaces followed by "1001".
        const QByteArray codigo = QStringLiteral("%1").arg(1000 + i, 25).toUtf8();
        const QByteArray barra = QStringLiteral("%1").arg(7795000000000LL + i, 25).toUtf8();
        const QByteArray descripcion = QStringLiteral("ARTICULO %1").arg(i).toUtf8();
        // The supplier code is stored padded to 25 as well, while Buscar passes it bare, as
        // "PRV-1".
        const QByteArray proveedor = QStringLiteral("%1").arg(CodigoProveedor(i), 25).toUtf8();
        sqlite3_bind_text(lote.st, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lote.st, 2, barra.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lote.st, 3, descripcion.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lote.st, 4, proveedor.constData(), -1, SQLITE_TRANSIENT);
        if (!lote.Insertar())
            return false;
    }
    // ANALYZE gathers the statistics SQLite's planner uses to choose among indexes.
    return lote.Confirmar("ANALYZE;");
}

// Código del proveedor "PRV-i" con la cuenta del proveedor y sin lista; true si lo halla.
bool Buscar(int i, QString* descripcion = nullptr)
{
    // Every call starts from fresh variables, so nothing ExisteArticulo leaves in them reaches the
    // next search.
    QString codigo = CodigoProveedor(i);
    std::shared_ptr<ado::Recordset> rs;
    bool porCodigo = false;
    QString desc, unidad, lote;
    double cantidad = 0;
    vb::Variant importe = vb::Variant::FromCurrency(0);
    std::int16_t modo = 2;
    const bool hallado = ExisteArticulo(codigo, rs, true, porCodigo, desc, QStringLiteral("2.1.1.001"), unidad,
                                        QString(), cantidad, importe, lote, QString(), modo);
    // Only the check in main asks for the description; the benchmark leaves the pointer null.
    if (descripcion)
        *descripcion = desc;
    return hallado;
}

void BM_ExisteArticuloPorProveedor(benchmark::State& estado)
{
    int i = 1;
    for (auto _ : estado) {
        // Jumps around the table instead of reading neighbouring rows: 1, 7920, 18481 and so on.
        // The result stays between 1 and kArticulos, and the largest product, 791,900,000, fits in
        // an int. Starting again from 1 gives each repetition the same sequence.
        i = (i * 7919) % kArticulos + 1;
        benchmark::DoNotOptimize(Buscar(i));
    }
}
BENCHMARK(BM_ExisteArticuloPorProveedor)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    QCoreApplication app(argc, argv);
    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    // The order matters: the base is validated first, then loaded through its own connection, and
    // the main connection opens only afterwards.
    if (!bench::BaseValida(base) || !CargarArticulos(base.RutaPrincipal())) {
        std::fprintf(stderr, "no se pudo preparar la base\n");
        return 1;
    }
    if (!bench::AbrirPrincipal(base))
        return 1;
    gDBPrincipal->gEsAdmin = true;
    gEsAdministrador = true;
    QString descripcion;
    // Comparing the description as well catches a search that succeeds with another article: code
    // PRV-50000 must give "ARTICULO 50000".
    if (!Buscar(kArticulos / 2, &descripcion) || descripcion.trimmed() != QStringLiteral("ARTICULO %1").arg(kArticulos / 2)) {
        std::fprintf(stderr, "el artículo no se halló por el código del proveedor: \"%s\"\n", qPrintable(descripcion));
        return 1;
    }
    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));
    const auto it = tiempos.find("BM_ExisteArticuloPorProveedor");
    // If a command-line filter left the benchmark out, there is no median and -1 is printed.
    const double m = it == tiempos.end() ? -1 : it->second;
    std::printf("Busqueda por codigo de proveedor entre %d articulos: mediana %.2f ms\n", kArticulos, m);
    return 0;
}
