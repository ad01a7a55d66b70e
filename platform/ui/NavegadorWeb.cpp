#include "platform/ui/NavegadorWeb.h"

#include "platform/ui/Aplicacion.h"
#include "platform/ui/Interaccion.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

const QByteArray kEsquema = QByteArrayLiteral("dervola");

// Páginas escritas, por su ruta; cada navegador guarda sólo la última.
class ServidorPaginas : public QWebEngineUrlSchemeHandler
{
public:
    void Guardar(const QString& ruta, const QByteArray& html) { m_paginas.insert(ruta, html); }
    void Quitar(const QString& ruta) { m_paginas.remove(ruta); }
    void requestStarted(QWebEngineUrlRequestJob* pedido) override
    {
        const auto it = m_paginas.constFind(pedido->requestUrl().path());
        if (it == m_paginas.constEnd()) {
            pedido->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* cuerpo = new QBuffer(pedido);
        cuerpo->setData(*it);
        cuerpo->open(QIODevice::ReadOnly);
        pedido->reply(QByteArrayLiteral("text/html;charset=utf-8"), cuerpo);
    }

private:
    QHash<QString, QByteArray> m_paginas;
};

ServidorPaginas& Servidor()
{
    static ServidorPaginas* servidor = [] {
        auto* s = new ServidorPaginas;
        QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kEsquema, s);
        return s;
    }();
    return *servidor;
}

} // namespace

void RegistrarEsquemaNavegador()
{
    // Como root el navegador no arranca con su caja de arena: se apaga para esta ejecución y se dice.
    QString aviso;
    if (ui::ApagarCajaDeArenaComoRoot(geteuid() == 0, &aviso))
        std::fprintf(stderr, "%s\n", aviso.toLocal8Bit().constData());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QWebEngineUrlScheme esquema(kEsquema);
    esquema.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    esquema.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
                     | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(esquema);
}

// Página que consulta a BeforeNavigate2 y calla los diálogos y la consola.
class PaginaNavegador : public QWebEnginePage
{
public:
    PaginaNavegador(NavegadorWeb* navegador) : QWebEnginePage(navegador), m_navegador(navegador) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool principal) override
    {
        if (!principal || url.scheme() == QLatin1String(kEsquema) || tipo == NavigationTypeTyped)
            return true;
        bool cancelar = false;
        if (m_navegador->BeforeNavigate2)
            m_navegador->BeforeNavigate2(url.toString(), cancelar);
        return !cancelar;
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    NavegadorWeb* m_navegador;
};

NavegadorWeb::NavegadorWeb(QWidget* padre) : QWebEngineView(padre)
{
    Servidor();
    auto* pagina = new PaginaNavegador(this);
    QWebEngineSettings* s = pagina->settings();
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    setPage(pagina);
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_estado = 1; });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) { AlTerminar(ok); });
    connect(pagina, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus estado, int codigo) {
                AlCaerProceso(int(estado), codigo);
            });
}

QString NavegadorWeb::TextoCaidaProceso(int estado, int codigo)
{
    QString motivo;
    switch (estado) {
    case QWebEnginePage::AbnormalTerminationStatus: motivo = QStringLiteral("terminó con un error"); break;
    case QWebEnginePage::CrashedTerminationStatus: motivo = QStringLiteral("se cayó"); break;
    case QWebEnginePage::KilledTerminationStatus: motivo = QStringLiteral("fue detenido desde afuera"); break;
    default: motivo = QStringLiteral("terminó"); break;
    }
    return QStringLiteral("El proceso del navegador de resultados %1 (código %2); la página se perdió. "
                          "Vuelva a ejecutar la consulta.")
        .arg(motivo)
        .arg(codigo);
}

void NavegadorWeb::AlCaerProceso(int estado, int codigo)
{
    if (estado == QWebEnginePage::NormalTerminationStatus)
        return;
    ui::Interaction().MsgBox(TextoCaidaProceso(estado, codigo), ui::vbCritical, QCoreApplication::applicationName());
}

NavegadorWeb::~NavegadorWeb()
{
    Servidor().Quitar(QStringLiteral("/") + QString::number(quintptr(this)));
}

void NavegadorWeb::AlTerminar(bool)
{
    page()->setVisible(isVisible());
    m_estado = 4;
    m_tieneDocumento = true;
}

void NavegadorWeb::Navigate(const QString& direccion)
{
    bool cancelar = false;
    if (BeforeNavigate2)
        BeforeNavigate2(direccion, cancelar);
    if (cancelar)
        return;
    m_estado = 1;
    load(QUrl(direccion));
}

void NavegadorWeb::DocumentoAbrir()
{
    m_documento.clear();
}

void NavegadorWeb::DocumentoEscribir(const QString& texto)
{
    m_documento += texto;
}

void NavegadorWeb::DocumentoCerrar()
{
    // Una ruta por navegador; el número cambia en cada página para que no se tome de la memoria.
    const QString ruta = QStringLiteral("/") + QString::number(quintptr(this));
    Servidor().Guardar(ruta, m_documento.toUtf8());
    m_documento.clear();
    m_estado = 1;
    // La página se lee sin mostrarse: mostrada, cada tramo leído vuelve a distribuir la tabla
    // entera y una tabla grande tarda el cuadrado de sus filas. Se muestra al terminar.
    page()->setVisible(false);
    load(QUrl(QString::fromLatin1(kEsquema) + QStringLiteral(":") + ruta + QStringLiteral("?")
              + QString::number(++m_numeroPagina)));
}

bool NavegadorWeb::EsperarCompleto(int milisegundos)
{
    QElapsedTimer reloj;
    reloj.start();
    while (m_estado != 4) {
        const qint64 resta = milisegundos - reloj.elapsed();
        if (resta <= 0)
            return false;
        // Cada vuelta espera a lo sumo lo que queda del plazo.
        QEventLoop bucle;
        QTimer::singleShot(int(std::min<qint64>(50, resta)), &bucle, &QEventLoop::quit);
        connect(this, &QWebEngineView::loadFinished, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return true;
}

QString NavegadorWeb::EvaluarGuion(const QString& guion, int milisegundos)
{
    QString resultado;
    bool listo = false;
    QEventLoop bucle;
    page()->runJavaScript(guion, [&](const QVariant& v) {
        resultado = v.toString();
        listo = true;
        bucle.quit();
    });
    QTimer::singleShot(milisegundos, &bucle, &QEventLoop::quit);
    if (!listo)
        bucle.exec();
    return resultado;
}
