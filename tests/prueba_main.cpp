// Punto de entrada común de las pruebas: una QApplication sin ventana, una
// interacción guionada nueva para cada prueba y Terminar en modo de pruebas.
#include "platform/ui/Aplicacion.h"
#include "platform/ui/Fuentes.h"
#include "platform/ui/Iconos.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/NavegadorWeb.h"
#include "platform/ui/Terminar.h"
#ifdef DERVOLA_PRUEBAS_CON_KIT
#include "lookup/RegistroConsultas.h"
#include "uikit/RegistroKit.h"
#endif

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Instala la interacción guionada antes de cada prueba y, al terminarla,
// hace fallar la prueba que dejó cajas inesperadas o esperas sin consumir.
class VigilanteInteraccion : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ui::EstablecerInteraccion(std::make_unique<ui::InteraccionGuionada>());
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        auto* guion = dynamic_cast<ui::InteraccionGuionada*>(&ui::Interaction());
        if (!guion)
            return;
        for (const QString& problema : guion->Problemas())
            ADD_FAILURE() << problema.toStdString();
        guion->Limpiar();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Sólo las fuentes conocidas: un ancho de texto o un píxel no dependen de lo que tenga el equipo.
    QTemporaryDir carpetaFuentes;
    QString error;
    if (!carpetaFuentes.isValid() || !ui::PrepararFuentesConocidas(carpetaFuentes.path(), &error)) {
        std::fprintf(stderr, "Fuentes de las pruebas: %s\n", qPrintable(error));
        return 1;
    }
    RegistrarEsquemaNavegador();
    QApplication app(argc, argv);
    ui::PrepararAplicacion();
    // Sólo el juego de íconos conocido, no el tema que tenga elegido el equipo.
    if (!QFileInfo(ui::CarpetaIconosRespaldo()).isDir()) {
        std::fprintf(stderr, "Íconos de las pruebas: falta %s (paquete adwaita-icon-theme)\n",
                     qPrintable(ui::CarpetaIconosRespaldo()));
        return 1;
    }
    ui::FijarOrigenIconos(false, ui::CarpetaIconosRespaldo());
    ::testing::InitGoogleTest(&argc, argv);
    ui::TerminarEnPruebas(true);
#ifdef DERVOLA_PRUEBAS_CON_KIT
    RegistrarKitEnNucleo();
    RegistrarConsultasEnNucleo();
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new VigilanteInteraccion);
    return RUN_ALL_TESTS();
}
