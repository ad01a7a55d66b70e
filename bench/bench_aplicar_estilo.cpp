// Estilo común sobre un formulario de 500 controles de todos los tipos, con la
// configuración del puesto leída de RX500pr.INI en cada llamada. Informa la mediana.
#include "core/ModGlobal.h"
#include "database/DB_Dll.h"
#include "platform/kirovex2/InfoSistema.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MSHFlexGrid.h"
#include "uikit/AplicarEstilo.h"
#include "uikit/UtilVex.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kControles = 500;

// Diez tipos por vuelta: la mitad de los controles dentro de marcos en las páginas de un SSTab.
std::unique_ptr<QWidget> Formulario()
{
    // Qt parenting ties the whole tree to this pointer: each control hangs from the form or from a
    // frame on one of its pages, so destroying the form frees them all.
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("frmArticulos"));
    auto* tab = new QTabWidget(form.get());
    QWidget* contenedor = form.get();
    // Starts at 1 because the form itself counts. The 500 are the form, 13 frames and 486
    // controls; the tab widget and its pages are left out.
    int n = 1;
    for (int i = 0; n < kControles; ++i) {
        // A page with its own frame opens every 20 steps, at i = 0, 20 and so on up to 240. From i
        // = 250 the other 236 controls go directly on the form.
        if (i % 20 == 0 && i < kControles / 2) {
            auto* pagina = new QWidget;
            tab->addTab(pagina, QStringLiteral("Página %1").arg(i / 20));
            contenedor = new QGroupBox(pagina);
            ++n;
        } else if (i == kControles / 2) {
            contenedor = form.get();
        }
        QWidget* w = nullptr;
        switch (i % 10) {
        case 0: w = new QLabel(QStringLiteral("Etiqueta %1").arg(i), contenedor); break;
        case 1: w = new QLineEdit(contenedor); break;
        // Only i = 2, 12, 22 and so on get here: 2 gives Aceptar, while 12, a multiple of 3, gives
        // Cancelar.
        case 2: w = new QPushButton(i % 3 ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar"), contenedor); break;
        case 3: w = new QCheckBox(QStringLiteral("Casilla"), contenedor); break;
        case 4: w = new QRadioButton(QStringLiteral("Opción"), contenedor); break;
        case 5: w = new QComboBox(contenedor); break;
        case 6: w = new QListWidget(contenedor); break;
        case 7: w = new ui::ListView(contenedor); break;
        case 8:
            w = new ui::MSHFlexGrid(contenedor);
            w->setProperty("TipoVb", QStringLiteral("MSFlexGrid"));
            break;
        default: w = new QLabel(QStringLiteral("Total"), contenedor); break;
        }
        w->setObjectName(QStringLiteral("Control%1").arg(i));
        ++n;
    }
    new UtilVex(form.get());
    return form;
}

void BM_AplicarEstilo500Controles(benchmark::State& state)
{
    // Built before the timed loop, so the passes restyle one form and its construction stays out
    // of the measurement.
    auto form = Formulario();
    for (auto _ : state) {
        // Set again on each pass so that every call receives true, whatever the previous one did
        // with the variable.
        bool plano = true;
        AplicarEstilo(form.get(), plano, -1);
    }
    state.SetItemsProcessed(state.iterations() * kControles);
}

BENCHMARK(BM_AplicarEstilo500Controles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("DERVOLA_HOME", QFile::encodeName(carpeta.path()));
    QApplication app(argc, argv);
    gDBPrincipal->gDBName = QStringLiteral("DEMO");
    // For a user called ana the prefix is ANA_DEMO, which yields the sections ANA_DEMOFont,
    // ANA_DEMOFontSize and ANA_DEMOStyles; the suffix has to match the gDBName set above.
    const QString seccion = gEquipo->UsuarioWindows().toUpper() + QStringLiteral("_DEMO");
    QFile ini(carpeta.path() + QStringLiteral("/RX500pr.INI"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[%1Font]\r\nFont=DejaVu Sans\r\n[%1FontSize]\r\nFontSize=9\r\n[%1Styles]\r\nStyles=2\r\n")
                      .arg(seccion)
                      .toLatin1());
    // Closing flushes the text to disk, which must happen before the first measured call reads the
    // settings.
    ini.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
