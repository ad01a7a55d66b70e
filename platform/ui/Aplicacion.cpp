#include "platform/ui/Aplicacion.h"

#include "platform/ui/Fuentes.h"
#include "platform/ui/Interaccion.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace ui {

void PrepararAplicacion()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    RegistrarSustitucionesFuentes();
    FijarFuentePorOmision();
    CargarTraduccionesQt();
}

bool CargarTraduccionesQt()
{
    static bool cargadas = false;
    if (cargadas)
        return true;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale espanol(QLocale::Spanish, QLocale::Argentina);
    // qtbase trae los diálogos de archivo e impresión, la vista previa y los botones estándar.
    for (const QString& catalogo : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto* traductor = new QTranslator(QCoreApplication::instance());
        if (traductor->load(espanol, catalogo, QStringLiteral("_"), carpeta)) {
            QCoreApplication::installTranslator(traductor);
            if (catalogo == QLatin1String("qtbase"))
                cargadas = true;
        } else {
            delete traductor;
        }
    }
    return cargadas;
}

bool ApagarCajaDeArenaComoRoot(bool esRoot, QString* aviso)
{
    if (!esRoot || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (aviso)
        *aviso = QStringLiteral("Corriendo como root: el navegador de resultados arranca sin su caja de arena "
                                "(QTWEBENGINE_DISABLE_SANDBOX=1) en esta ejecución.");
    return true;
}

QString MotivoNavegadorNoDisponible()
{
    QString proceso = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (proceso.isEmpty())
        proceso = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    const QFileInfo info(proceso);
    if (!info.exists())
        return QStringLiteral("no se encontró el proceso del navegador %1 (paquete libqt6webenginecore6-bin).")
            .arg(proceso);
    if (!info.isExecutable())
        return QStringLiteral("el proceso del navegador %1 no se puede ejecutar.").arg(proceso);
    return {};
}

bool ComprobarNavegador()
{
    const QString motivo = MotivoNavegadorNoDisponible();
    if (motivo.isEmpty())
        return true;
    Interaction().MsgBox(QStringLiteral("El navegador de resultados no puede arrancar: ") + motivo, vbCritical,
                         QCoreApplication::applicationName());
    return false;
}

} // namespace ui
