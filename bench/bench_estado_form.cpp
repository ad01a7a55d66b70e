// Últimos valores de un formulario de 1.000 cajas de texto sobre la base de demostración:
// una grabación (borrado e inserciones de a 500 en un lote) y una recuperación (una consulta
// y los valores puestos desde la memoria). Imprime la mediana de cada una.
#include "bench/Medianas.h"
#include "bench/BasePrincipal.h"
#include "platform/vb/Regional.h"
#include "uikit/ModUltimosValores.h"
#include "uikit/RegistroKit.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kValores = 1000;

std::unique_ptr<QWidget> g_form;
std::vector<QLineEdit*> g_cajas;

// Each box is a child of the form, which owns and deletes it; g_cajas only borrows the pointers.
// Box 7 is Txt7 with DataField Campo7 and the text "Valor 7 con 'comillas'", so every value
// carries apostrophes.
void ArmarFormulario()
{
    g_form = std::make_unique<QWidget>();
    g_form->setObjectName(QStringLiteral("FrmBench"));
    g_form->resize(800, 600);
    for (int i = 0; i < kValores; ++i) {
        auto* caja = new QLineEdit(g_form.get());
        caja->setObjectName(QStringLiteral("Txt%1").arg(i));
        caja->setProperty("DataField", QStringLiteral("Campo%1").arg(i));
        caja->setText(QStringLiteral("Valor %1 con 'comillas'").arg(i));
        g_cajas.push_back(caja);
    }
}

void BM_Grabar(benchmark::State& estado)
{
    for (auto _ : estado)
        GrabaUltimosValoresDB(g_form.get());
}

void BM_Recuperar(benchmark::State& estado)
{
    // Saved once before the loop, while the boxes still hold their text, so this benchmark has
    // values to recover even when BM_Grabar is filtered out.
    GrabaUltimosValoresDB(g_form.get());
    for (auto _ : estado) {
        // Emptying the boxes stays off the clock. Without it the old text would remain and the
        // check after the loop would prove nothing.
        estado.PauseTiming();
        for (QLineEdit* caja : g_cajas)
            caja->clear();
        estado.ResumeTiming();
        RecuperaUltimosValoresDB(g_form.get());
    }
    // The loop emptied this box, so any text in it came from the last recovery. Only the last box
    // is looked at.
    if (g_cajas.back()->text().isEmpty())
        estado.SkipWithError("la recuperación no devolvió los valores");
}

BENCHMARK(BM_Grabar)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Recuperar)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    vb::RestablecerRegional();

    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    if (!bench::BaseValida(base) || !bench::AbrirPrincipal(base))
        return 1;
    gUsuarioSistema = QStringLiteral("ADMIN");
    ArmarFormulario();

    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));
    for (const char* nombre : {"BM_Grabar", "BM_Recuperar"}) {
        const auto t = tiempos.find(nombre);
        if (t != tiempos.end())
            std::printf("Mediana %s (%d valores): %.2f ms\n", nombre, kValores, t->second);
    }
    // The borrowed pointers go first, then the form, while QApplication is still alive; a global
    // widget left to static destruction would outlive it.
    g_cajas.clear();
    g_form.reset();
    return 0;
}
