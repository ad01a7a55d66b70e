// Árbol de consultas del formulario principal sobre 5.025 consultas guardadas en tres niveles
// (2, 2 y 3 dígitos): la armada completa (lectura, ubicación y dibujo) y la ubicación sola.
#include "bench/BasePrincipal.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/Regional.h"
#include "uikit/RegistroKit.h"
#include "lookup/RegistroConsultas.h"
#include "workbench/designer/FrmDervola.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Key and caption of each stored query, in insertion order, so a parent precedes its children. It
// is filled while the database is loaded, then serves as input to the placement benchmark and as
// the expected count for the full build.
std::vector<std::pair<QString, QString>> g_filas;

// 25 de primer nivel, 10 de segundo en cada una y 19 de tercero en cada una de esas.
bool CargarConsultas(const QString& ruta)
{
    bench::LoteSqlite lote(ruta, "INSERT INTO V_TA_SCRIPT (CLAVE, GRUPO, MARCA, sql) VALUES (?, ?, 'CL', 'SELECT 1')",
                           "DELETE FROM V_TA_SCRIPT;");
    // False when either the file could not be opened or the INSERT could not be prepared.
    if (!lote.Abierto())
        return false;
    sqlite3_stmt* alta = lote.st;
    // Writes the same pair to the table and to g_filas, so both benchmarks work on identical data.
    auto agregar = [&](const QString& clave) {
        const QByteArray c = clave.toUtf8();
        const QByteArray g = QByteArray("Consulta ") + c;
        sqlite3_bind_text(alta, 1, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(alta, 2, g.constData(), -1, SQLITE_TRANSIENT);
        lote.Insertar();
        g_filas.emplace_back(clave, QString::fromUtf8(g));
    };
    // Each level extends its parent's key: 01, then 0103, then 0103007. That makes 25 + 250 +
    // 4,750 = 5,025 rows.
    for (int a = 1; a <= 25; ++a) {
        const QString uno = QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0'));
        agregar(uno);
        for (int b = 1; b <= 10; ++b) {
            const QString dos = uno + QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
            agregar(dos);
            for (int c = 1; c <= 19; ++c)
                agregar(dos + QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0')));
        }
    }
    return lote.Confirmar();
}

void BM_ArmarTreeVAutomatico(benchmark::State& estado)
{
    // One form serves all the passes, so building it is not timed.
    FrmDervola frm;
    for (auto _ : estado) {
        frm.ArmarTreeVAutomatico();
        benchmark::DoNotOptimize(frm.TreeV->CantidadNodos());
    }
    // One node more than the queries is expected, 5,026. As the check follows repeated builds on
    // the same tree, it also fails if nodes pile up from one pass to the next.
    if (frm.TreeV->CantidadNodos() != static_cast<int>(g_filas.size()) + 1)
        estado.SkipWithError("el árbol no tiene todas las consultas");
    estado.counters["nodos"] = frm.TreeV->CantidadNodos();
}
BENCHMARK(BM_ArmarTreeVAutomatico)->Unit(benchmark::kMillisecond);

void BM_UbicarNodosArbol(benchmark::State& estado)
{
    // Works on the rows in memory, without the database or the widget, so the gap to the full
    // build shows what reading and drawing cost.
    for (auto _ : estado)
        benchmark::DoNotOptimize(UbicarNodosArbol(g_filas));
}
BENCHMARK(BM_UbicarNodosArbol)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The environment defaults go in before QApplication is constructed, because that is when Qt
    // chooses its platform plugin.
    bench::SinVentana();
    bench::NavegadorSinSandbox();
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
    vb::RestablecerRegional();

    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    // The load uses its own connection, committed and closed before AbrirPrincipal opens the main
    // one.
    if (!base.Valida() || !CargarConsultas(base.RutaPrincipal())) {
        std::fprintf(stderr, "No se pudo preparar la base: %s\n", qPrintable(base.Error()));
        return 1;
    }
    if (!bench::AbrirPrincipal(base))
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
