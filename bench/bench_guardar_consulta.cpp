// Grabación de una consulta guardada con 200 campos seleccionados (la mitad con su fila de
// filtro de parámetro) sobre la base de demostración: GRABAR entero, con la validación, la fila,
// el menú y las filas de campos reescritas. Imprime la mediana.
#include "bench/Medianas.h"
#include "bench/BasePrincipal.h"
#include "lookup/RegistroConsultas.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/Regional.h"
#include "uikit/RegistroKit.h"
#include "workbench/designer/FrmDervola.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCampos = 200;

// El formulario con la tabla base que fija su carga.
class FormularioBench : public FrmDervola
{
public:
    FormularioBench() { m_tablaBase = QStringLiteral("V_TA_SCRIPT"); }
    void FijarTabla(const QString& tabla) { m_tablaActual = tabla; }
};

std::unique_ptr<FormularioBench> g_frm;

// La pantalla de la consulta 0101 con sus 200 campos, como la deja el usuario antes de GRABAR.
void LlenarPantalla()
{
    FormularioBench& f = *g_frm;
    f.FijarTextoCaja(0, QStringLiteral("0101"));
    f.FijarTextoCaja(1, QStringLiteral("Ventas por cliente"));
    f.FijarTextoCaja(2, QStringLiteral("Ventas de un cliente"));
    f.FijarTabla(QStringLiteral("VT_VENTAS"));
    f.chkAlMenu->setChecked(true);
    f.lstSeleccionado->clear();
    f.LimpiarFiltros();
    for (int i = 1; i <= kCampos; ++i) {
        const QString campo = QStringLiteral("Campo%1").arg(i, 3, 10, QLatin1Char('0'));
        f.lstSeleccionado->addItem(campo);
        if (i % 2 == 0)
            f.AgregarFiltro({u'[' + campo + u']', QStringLiteral("="), QStringLiteral("<P>"), QStringLiteral("Y")});
    }
}

long CamposGrabados()
{
    ado::Recordset rs;
    gDBPrincipal->AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 2"), rs, nullptr,
                                 ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs.EOF() ? 0 : rs.Fields[0].Value().toInt();
}

void BM_GrabarConsulta(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        LlenarPantalla();
        estado.ResumeTiming();
        g_frm->UtilVex1_click(QStringLiteral("GRABAR"));
    }
    if (CamposGrabados() != kCampos)
        estado.SkipWithError("la grabación no dejó los 200 campos");
}

BENCHMARK(BM_GrabarConsulta)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    bench::SinVentana();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
    // Una caja inesperada corta la corrida en lugar de esperar a alguien.
    ui::EstablecerInteraccion(std::make_unique<ui::InteraccionGuionada>());
    vb::RestablecerRegional();

    demo::BaseTemporal base(demo::BaseTemporal::Principal);
    if (!bench::BaseValida(base) || !bench::AbrirPrincipal(base))
        return 1;
    gUsuarioSistema = QStringLiteral("ADMIN");
    gEsAdministrador = true;
    g_frm = std::make_unique<FormularioBench>();
    g_frm->Generar(g_frm->TablaBase());
    g_frm->ArmarTreeVAutomatico();

    const auto tiempos = bench::CorrerMedianas(std::vector<char*>(argv, argv + argc));
    const auto t = tiempos.find("BM_GrabarConsulta");
    if (t != tiempos.end())
        std::printf("Mediana de GRABAR con %d campos: %.2f ms\n", kCampos, t->second);
    g_frm.reset();
    return 0;
}
