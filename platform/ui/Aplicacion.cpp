/*
 * Sets up what the programs share: a Fusion style with a visible keyboard focus, the fonts, Qt's
 * Spanish texts and the key and focus handling. It also decides whether the browser's sandbox is
 * turned off when running as root, and checks that the browser process can be executed.
 * ApagarCajaDeArenaComoRoot works only through environment variables and so can run before the
 * QApplication exists, while PrepararAplicacion needs one.
 */
#include "platform/ui/Aplicacion.h"

#include "platform/ui/FocoDeVuelta.h"
#include "platform/ui/Fuentes.h"
#include "platform/ui/Interaccion.h"
#include "platform/ui/TeclasAntesDelFoco.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

namespace ui {

namespace {

// Fusion no marca el foco de un botón plano ni el de una lista (sólo su fila actual, que
// no se distingue sobre la elegida): con el foco llegado por teclado llevan un borde del
// color de resaltado.
class EstiloConFoco : public QProxyStyle
{
public:
    explicit EstiloConFoco(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* control) const override
    {
        // The base draws first, so the mark lands on top of the finished control.
        QProxyStyle::drawControl(elemento, opcion, pintor, control);
        if (!ConFocoDeTeclado(opcion))
            return;
        if (elemento == CE_PushButton) {
            const auto* boton = qstyleoption_cast<const QStyleOptionButton*>(opcion);
            if (boton && (boton->features & QStyleOptionButton::Flat))
                MarcaDeFoco(pintor, opcion);
        } else if (elemento == CE_ShapedFrame && qobject_cast<const QAbstractScrollArea*>(control)) {
            MarcaDeFoco(pintor, opcion);
        }
    }

    static bool ConFocoDeTeclado(const QStyleOption* opcion)
    {
        // Both states are required: focus alone is not marked until Qt reports that it changed by
        // keyboard.
        return opcion && (opcion->state & State_HasFocus) && (opcion->state & State_KeyboardFocusChange);
    }

    static void MarcaDeFoco(QPainter* pintor, const QStyleOption* opcion)
    {
        pintor->save();
        pintor->setRenderHint(QPainter::Antialiasing, false);
        pintor->setPen(QPen(opcion->palette.color(QPalette::Highlight), 2));
        pintor->setBrush(Qt::NoBrush);
        // A two-pixel pen paints one pixel to each side of its line. Moving the line in by one
        // keeps the whole stroke inside the control's rectangle.
        pintor->drawRect(QRectF(opcion->rect).adjusted(1, 1, -1, -1));
        pintor->restore();
    }
};

} // namespace

void PrepararAplicacion()
{
    // Ownership is chained: the application takes the proxy style and the proxy takes Fusion, so
    // neither is deleted here.
    QApplication::setStyle(new EstiloConFoco(QStyleFactory::create(QStringLiteral("Fusion"))));
    RegistrarSustitucionesFuentes();
    FijarFuentePorOmision();
    CargarTraduccionesQt();
    InstalarTeclasAntesDelFoco();
    InstalarFocoDeVuelta();
}

bool CargarTraduccionesQt()
{
    // Only qtbase sets this, so the result says whether the common dialogs are translated even
    // when qtwebengine is not found. Once it is true, later calls do not install the catalogs
    // again.
    static bool cargadas = false;
    if (cargadas)
        return true;
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale espanol(QLocale::Spanish, QLocale::Argentina);
    // qtbase trae los diálogos de archivo e impresión, la vista previa y los botones estándar.
    for (const QString& catalogo : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        // installTranslator does not take ownership; the parent keeps the object alive as long as
        // the application.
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
    // QTWEBENGINE_DISABLE_SANDBOX already set, with whatever value, or --no-sandbox among the
    // flags counts as a decision already made and is left alone.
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
