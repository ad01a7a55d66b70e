// Preparación común de los programas: fuentes sustituidas, textos de Qt en español, la caja de
// arena del navegador como root y el navegador que no puede arrancar.
#include "tests/Soporte.h"
#include "platform/ui/Aplicacion.h"
#include "platform/ui/Fuentes.h"
#include "platform/ui/InteraccionGuionada.h"
#include "platform/ui/NavegadorWeb.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace ui;

TEST(Fuentes, LasFamiliasDeWindowsTomanSuReemplazoLibre)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Arial", "Liberation Sans"},          {"MS Sans Serif", "Liberation Sans"},
        {"Segoe UI", "Liberation Sans"},       {"Tahoma", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"}, {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"Calibri", "Carlito"},
        {"Verdana", "DejaVu Sans"},
    };
    for (const auto& [windows, libre] : casos)
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(windows), 9)).family(), QString::fromLatin1(libre)) << windows;
}

TEST(Fuentes, ElAnchoDeUnTextoEsElDeLaFamiliaCompatible)
{
    const QString texto = QStringLiteral("Ejecutar Consulta");
    auto ancho = [&](const char* familia) {
        QFont f(QString::fromLatin1(familia));
        f.setPixelSize(12);
        return QFontMetrics(f).horizontalAdvance(texto);
    };
    // La genérica sin serifa (Liberation Sans) es lo que daría una familia sin sustitución:
    // las angostas y las de ancho fijo miden otra cosa.
    const int sinSerifa = ancho("Liberation Sans");
    const std::pair<const char*, const char*> casos[] = {
        {"Arial", "Liberation Sans"}, {"Segoe UI", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"}, {"Courier New", "Liberation Mono"}};
    for (const auto& [windows, libre] : casos) {
        EXPECT_EQ(ancho(windows), ancho(libre)) << windows;
        if (QByteArray(libre) != "Liberation Sans")
            EXPECT_NE(ancho(windows), sinSerifa) << windows;
    }
}

TEST(Fuentes, LasPruebasSoloVenLosArchivosConocidos)
{
    QStringList familias = QFontDatabase::families();
    familias.sort();
    // Más los nombres genéricos que Qt agrega.
    EXPECT_EQ(familias, QStringList({"Carlito", "DejaVu Sans", "Liberation Mono", "Liberation Sans",
                                     "Liberation Sans Narrow", "Liberation Serif", "Monospace", "Sans Serif",
                                     "Serif"}));
    // Una familia que muchos equipos tienen no existe aquí.
    for (const char* ajena : {"Nimbus Sans", "Noto Sans", "Droid Sans"})
        EXPECT_TRUE(familias.contains(QFontInfo(QFont(QString::fromLatin1(ajena), 9)).family())) << ajena;
    for (const QString& ruta : ArchivosFuentesConocidas())
        EXPECT_TRUE(QFile::exists(ruta)) << ruta.toStdString();
}

TEST(TraduccionesQt, LosDialogosDeQtHablanEspanol)
{
    ASSERT_TRUE(CargarTraduccionesQt());
    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(botones.button(QDialogButtonBox::Save)->text(), "Guardar");

    QFileDialog dialogo;
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    auto* caja = dialogo.findChild<QDialogButtonBox*>();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->button(QDialogButtonBox::Open)->text(), "&Abrir");
    EXPECT_EQ(caja->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}

TEST(CajaDeArena, ComoRootSeApagaParaLaEjecucionYSeDice)
{
    VariableTemporal sandbox("QTWEBENGINE_DISABLE_SANDBOX", "x");
    VariableTemporal banderas("QTWEBENGINE_CHROMIUM_FLAGS", "");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QString aviso;

    EXPECT_FALSE(ApagarCajaDeArenaComoRoot(false, &aviso));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    EXPECT_TRUE(aviso.isEmpty());

    ASSERT_TRUE(ApagarCajaDeArenaComoRoot(true, &aviso));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
    EXPECT_EQ(aviso, "Corriendo como root: el navegador de resultados arranca sin su caja de arena "
                     "(QTWEBENGINE_DISABLE_SANDBOX=1) en esta ejecución.");

    // Lo que el usuario ya dijo manda.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    EXPECT_FALSE(ApagarCajaDeArenaComoRoot(true, &aviso));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "0");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    EXPECT_FALSE(ApagarCajaDeArenaComoRoot(true, &aviso));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
}

TEST(Navegador, SinSuProcesoUnaCajaDiceElMotivo)
{
    EXPECT_EQ(MotivoNavegadorNoDisponible(), "");

    QTemporaryDir carpeta;
    const QString falta = carpeta.filePath("QtWebEngineProcess");
    {
        VariableTemporal ruta("QTWEBENGINEPROCESS_PATH", QFile::encodeName(falta));
        EXPECT_EQ(MotivoNavegadorNoDisponible(),
                  QStringLiteral("no se encontró el proceso del navegador %1 (paquete libqt6webenginecore6-bin).")
                      .arg(falta));
        Guion()
            .EsperarMsgBox(vbOK)
            .Texto(QStringLiteral("El navegador de resultados no puede arrancar: no se encontró el proceso del "
                                  "navegador %1 (paquete libqt6webenginecore6-bin).")
                       .arg(falta))
            .Estilo(vbCritical);
        EXPECT_FALSE(ComprobarNavegador());
    }
    QFile archivo(falta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    VariableTemporal ruta("QTWEBENGINEPROCESS_PATH", QFile::encodeName(falta));
    EXPECT_EQ(MotivoNavegadorNoDisponible(),
              QStringLiteral("el proceso del navegador %1 no se puede ejecutar.").arg(falta));
}

TEST(Navegador, UnProcesoQueCaeLoDiceEnUnaCaja)
{
    EXPECT_EQ(NavegadorWeb::TextoCaidaProceso(QWebEnginePage::CrashedTerminationStatus, 11),
              "El proceso del navegador de resultados se cayó (código 11); la página se perdió. "
              "Vuelva a ejecutar la consulta.");
    NavegadorWeb navegador;
    Guion().EsperarMsgBox(vbOK).Contiene("fue detenido desde afuera (código 9)").Estilo(vbCritical);
    navegador.AlCaerProceso(QWebEnginePage::KilledTerminationStatus, 9);
    navegador.AlCaerProceso(QWebEnginePage::NormalTerminationStatus, 0);
}
