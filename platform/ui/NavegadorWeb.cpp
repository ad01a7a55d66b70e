#include "platform/ui/NavegadorWeb.h"

#include "platform/ui/Aplicacion.h"
#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/Interaccion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

// Lo escrito y todavía no leído de una página en flujo. El navegador lo lee desde otro hilo.
struct FlujoPagina
{
    QMutex mutex;
    std::deque<QByteArray> tramos;
    qsizetype leidoDelPrimero = 0;
    qint64 pendientes = 0;
    bool cerrado = false;
    bool servido = false;
    // Sólo en el hilo de la interfaz (ahí nace y muere el dispositivo).
    QPointer<QIODevice> dispositivo;
};

namespace {

const QByteArray kEsquema = QByteArrayLiteral("dervola");

// Dispositivo secuencial sobre un flujo: 0 mientras está vacío y abierto, -1 al final.
class CuerpoFlujo : public QIODevice
{
public:
    CuerpoFlujo(std::shared_ptr<FlujoPagina> flujo, QObject* padre) : QIODevice(padre), m_flujo(std::move(flujo))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        QMutexLocker bloqueo(&m_flujo->mutex);
        return m_flujo->pendientes;
    }
    bool atEnd() const override
    {
        QMutexLocker bloqueo(&m_flujo->mutex);
        return m_flujo->cerrado && m_flujo->pendientes == 0;
    }

protected:
    qint64 readData(char* datos, qint64 maximo) override
    {
        QMutexLocker bloqueo(&m_flujo->mutex);
        FlujoPagina& f = *m_flujo;
        if (f.pendientes == 0)
            return f.cerrado ? -1 : 0;
        qint64 copiados = 0;
        while (copiados < maximo && !f.tramos.empty()) {
            const QByteArray& primero = f.tramos.front();
            const qint64 n = std::min<qint64>(maximo - copiados, primero.size() - f.leidoDelPrimero);
            std::memcpy(datos + copiados, primero.constData() + f.leidoDelPrimero, size_t(n));
            copiados += n;
            f.leidoDelPrimero += n;
            if (f.leidoDelPrimero == primero.size()) {
                f.tramos.pop_front();
                f.leidoDelPrimero = 0;
            }
        }
        f.pendientes -= copiados;
        return copiados;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<FlujoPagina> m_flujo;
};

// Páginas escritas, por su ruta (una por documento); cada navegador guarda sólo la última,
// entera o en flujo.
class ServidorPaginas : public QWebEngineUrlSchemeHandler
{
public:
    void Guardar(const QString& ruta, const QByteArray& html) { m_paginas.insert(ruta, html); }
    void GuardarFlujo(const QString& ruta, const std::shared_ptr<FlujoPagina>& flujo) { m_flujos.insert(ruta, flujo); }
    // La página entera guardada en la ruta; nula si no hay (o es un flujo).
    const QByteArray* Pagina(const QString& ruta) const
    {
        const auto it = m_paginas.constFind(ruta);
        return it == m_paginas.constEnd() ? nullptr : &*it;
    }
    void Quitar(const QString& ruta)
    {
        m_paginas.remove(ruta);
        m_flujos.remove(ruta);
    }
    void requestStarted(QWebEngineUrlRequestJob* pedido) override
    {
        const QString ruta = pedido->requestUrl().path();
        const auto flujo = m_flujos.constFind(ruta);
        if (flujo != m_flujos.constEnd()) {
            // Lo leído ya no se guarda: el flujo se sirve una sola vez.
            if ((*flujo)->servido) {
                pedido->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            (*flujo)->servido = true;
            auto* cuerpo = new CuerpoFlujo(*flujo, pedido);
            (*flujo)->dispositivo = cuerpo;
            pedido->reply(QByteArrayLiteral("text/html;charset=utf-8"), cuerpo);
            return;
        }
        const auto it = m_paginas.constFind(ruta);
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
    QHash<QString, std::shared_ptr<FlujoPagina>> m_flujos;
};

// Marca de la dirección de las páginas en flujo (la lee el guion de abajo).
const QString kMarcaFlujo = QStringLiteral("f");

// Guion propio de las páginas en flujo, en su propio mundo: con las primeras filas fija el
// ancho de las columnas con la regla del guion de la grilla, la distribución fija, y deja sin
// caja las filas que siguen a las primeras 200 mientras llegan (una tabla que crece mostrada
// se vuelve a distribuir entera en cada cuadro). Todo en una hoja adoptada, sin tocar el
// documento; al cargarse la página la hoja se quita y la tabla queda como la deja su guion.
const char* const kGuionFlujo = R"JS(
(function () {
  if (!/^\?f/.test(location.search)) return;
  var hoja = null, vigia = null, kMuestra = 150, kPantalla = 200;
  function textoCelda(c) { return c ? (c.textContent || '') : ''; }
  function leerNumero(t) {
    var m = /^\s*[+-]?(\d+\.?\d*|\.\d+)/.exec(String(t).replace(/\./g, '').replace(/,/g, '.'));
    return m ? parseFloat(m[0]) : null;
  }
  function filas(t, n) {
    var todas = t.tBodies.length ? t.tBodies[0].rows : [], r = [];
    for (var i = 0; i < n && todas[i]; i++) r.push(todas[i]);
    return r;
  }
  function fijar(t) {
    var ths = t.tHead && t.tHead.rows.length ? t.tHead.rows[0].cells : [];
    if (!ths.length) return;
    var muestra = filas(t, kMuestra), reglas = ['#t{table-layout:fixed}',
        '#t>tbody>tr:nth-child(n+' + (kPantalla + 1) + '){display:none}'];
    for (var i = 0; i < ths.length; i++) {
      var tipo = ths[i].getAttribute('data-t');
      if (!tipo || tipo === 's') {
        var numeros = 0, textos = 0;
        for (var r = 0; r < muestra.length && r < 50; r++) {
          var c = muestra[r].cells[i];
          if (!c) continue;
          var v = textoCelda(c);
          if (v !== '' && leerNumero(v) !== null) numeros++; else textos++;
        }
        tipo = numeros >= textos ? 'n' : 's';
      }
      var min = tipo === 'n' ? 70 : 90, max = 360;
      var ancho = Math.min(max, Math.max(min, (textoCelda(ths[i]).length + 2) * 7));
      for (var k = 0; k < muestra.length; k++) {
        var d = muestra[k].cells[i];
        if (d) ancho = Math.max(ancho, Math.min(max, Math.max(min, textoCelda(d).length * 7 + 18)));
      }
      reglas.push('#t>thead>tr>th:nth-child(' + (i + 1) + '){width:' + Math.round(ancho) + 'px}');
    }
    hoja = new CSSStyleSheet();
    hoja.replaceSync(reglas.join('\n'));
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([hoja]);
  }
  function mirar() {
    if (hoja) return;
    var t = document.getElementById('t');
    if (!t || !t.tBodies.length) return;
    if (t.tBodies[0].rows.length >= kMuestra) {
      fijar(t);
      vigia.disconnect();
    }
  }
  vigia = new MutationObserver(mirar);
  vigia.observe(document, {childList: true, subtree: true});
  window.addEventListener('load', function () {
    vigia.disconnect();
    if (!hoja) return;
    var quedan = [];
    for (var i = 0; i < document.adoptedStyleSheets.length; i++)
      if (document.adoptedStyleSheets[i] !== hoja) quedan.push(document.adoptedStyleSheets[i]);
    document.adoptedStyleSheets = quedan;
  });
})();
)JS";

// true si la página tiene algún elemento visible que Tab recorre.
const char* const kGuionFocos = R"JS(
(function () {
  if (document.designMode === 'on') return true;
  var l = document.querySelectorAll('a[href],area[href],button,input,select,textarea,iframe,object,embed,' +
                                    'summary,[tabindex],[contenteditable]');
  for (var i = 0; i < l.length; i++) {
    var e = l[i];
    if (e.tabIndex >= 0 && !e.disabled && e.type !== 'hidden' && e.getClientRects().length) return true;
  }
  return false;
})()
)JS";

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
    QWebEngineScript guion;
    guion.setName(QStringLiteral("dervola-flujo"));
    guion.setWorldId(QWebEngineScript::ApplicationWorld);
    guion.setInjectionPoint(QWebEngineScript::DocumentCreation);
    guion.setRunsOnSubFrames(false);
    guion.setSourceCode(QString::fromUtf8(kGuionFlujo));
    pagina->scripts().insert(guion);
    setPage(pagina);
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_estado = 1;
        m_paginaConFocos = false;
    });
    // Otra dirección (también una que la página se dio sola) ya no es el documento escrito.
    connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& direccion) {
        if (direccion.scheme() != QLatin1String(kEsquema) || direccion.path() != m_ruta)
            m_esDocumento = false;
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) { AlTerminar(ok); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) { EscribirPendiente(); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) { MirarFocos(); });
    // El control que dibuja la página (el que recibe el foco y las teclas) ya puede existir.
    for (QWidget* hijo : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        hijo->installEventFilter(this);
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
    *m_vivo = false;
    TerminarFlujo();
    Servidor().Quitar(m_ruta);
}

// Se pregunta a la página si tiene algo que Tab recorra; hasta la respuesta vale lo último sabido.
void NavegadorWeb::MirarFocos()
{
    page()->runJavaScript(QString::fromUtf8(kGuionFocos), QWebEngineScript::ApplicationWorld,
                          [this, vivo = m_vivo](const QVariant& v) {
                              if (*vivo)
                                  m_paginaConFocos = v.toBool();
                          });
}

bool NavegadorWeb::event(QEvent* evento)
{
    if (evento->type() == QEvent::ChildAdded) {
        QObject* hijo = static_cast<QChildEvent*>(evento)->child();
        if (hijo->isWidgetType())
            hijo->installEventFilter(this);
    }
    return QWebEngineView::event(evento);
}

// Tab y Shift+Tab en una página sin nada que recorrer pasan al control siguiente o al anterior
// de la ventana en el momento, como en cualquier control: el navegador lo haría al responder,
// y lo que el usuario escribe detrás iría a la página mientras tanto. En una página con campos
// o enlaces Tab los recorre y el navegador devuelve el foco al pasar el último o el primero.
bool NavegadorWeb::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && objeto->isWidgetType())
        MirarFocos();
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() && !m_paginaConFocos) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool otros = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool atras = tecla->key() == Qt::Key_Backtab
                           || (tecla->key() == Qt::Key_Tab && (tecla->modifiers() & Qt::ShiftModifier));
        if (!otros && (atras || tecla->key() == Qt::Key_Tab)) {
            focusNextPrevChild(!atras);
            return true;
        }
    }
    return QWebEngineView::eventFilter(objeto, evento);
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
    TerminarFlujo();
    m_esDocumento = false;
    m_estado = 1;
    load(QUrl(direccion));
}

void NavegadorWeb::DocumentoAbrir()
{
    m_documento.clear();
}

// Carga la página de la ruta de este navegador; el número cambia en cada página para que no
// se tome de la memoria.
void NavegadorWeb::CargarDocumento(const QString& marca)
{
    m_estado = 1;
    load(QUrl(QString::fromLatin1(kEsquema) + QStringLiteral(":") + m_ruta + QStringLiteral("?") + marca
              + QString::number(m_numeroPagina)));
}

// Ruta nueva para el documento siguiente: el pedido de una carga reemplazada que llega tarde
// no encuentra nada en vez de llevarse el documento nuevo.
QString NavegadorWeb::RutaNueva()
{
    Servidor().Quitar(m_ruta);
    m_ruta = QStringLiteral("/") + QString::number(quintptr(this)) + QStringLiteral("/")
             + QString::number(++m_numeroPagina);
    return m_ruta;
}

// Cierra el flujo abierto, si hay: su página termina con lo que llegó.
void NavegadorWeb::TerminarFlujo()
{
    if (!m_flujo)
        return;
    {
        QMutexLocker bloqueo(&m_flujo->mutex);
        m_flujo->cerrado = true;
    }
    if (QIODevice* d = m_flujo->dispositivo) {
        Q_EMIT d->readyRead();
        Q_EMIT d->readChannelFinished();
    }
    m_flujo.reset();
}

void NavegadorWeb::DocumentoAbrirFlujo()
{
    TerminarFlujo();
    m_documento.clear();
    m_esDocumento = false;
    m_flujo = std::make_shared<FlujoPagina>();
    Servidor().GuardarFlujo(RutaNueva(), m_flujo);
    // Se muestra mientras carga: el guion propio fija la tabla para que crezca sin redistribuirse.
    page()->setVisible(isVisible());
    CargarDocumento(kMarcaFlujo);
}

void NavegadorWeb::DocumentoEscribirFlujo(QByteArrayView bytes)
{
    if (!m_flujo || bytes.isEmpty())
        return;
    {
        QMutexLocker bloqueo(&m_flujo->mutex);
        m_flujo->tramos.emplace_back(bytes.data(), bytes.size());
        m_flujo->pendientes += bytes.size();
    }
    if (QIODevice* d = m_flujo->dispositivo)
        Q_EMIT d->readyRead();
}

void NavegadorWeb::DocumentoCerrarFlujo()
{
    TerminarFlujo();
}

void NavegadorWeb::DocumentoEscribir(const QString& texto)
{
    m_documento += texto;
}

void NavegadorWeb::DocumentoCerrar()
{
    TerminarFlujo();
    Servidor().Guardar(RutaNueva(), m_documento.toUtf8());
    m_esDocumento = true;
    m_documento.clear();
    // La página se lee sin mostrarse: mostrada, cada tramo leído vuelve a distribuir la tabla
    // entera y una tabla grande tarda el cuadrado de sus filas. Se muestra al terminar.
    page()->setVisible(false);
    CargarDocumento(QString());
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
        ui::TurnoSinEntrada turno(true);
        bucle.exec();
    }
    return true;
}

bool NavegadorWeb::Quieto() const
{
    return m_estado != 1 && !page()->isLoading();
}

void NavegadorWeb::EsperarQuieto(int milisegundos)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!Quieto() && reloj.elapsed() < milisegundos) {
        QEventLoop bucle;
        QTimer::singleShot(10, &bucle, &QEventLoop::quit);
        ui::TurnoSinEntrada turno(true);
        bucle.exec();
    }
}

void NavegadorWeb::DocumentoAlQuedarQuieto(const QString& texto)
{
    m_pendiente = texto;
    EscribirPendiente();
}

void NavegadorWeb::AnularDocumentoPendiente()
{
    m_pendiente.reset();
}

bool NavegadorWeb::DocumentoEs(const QString& texto) const
{
    const QByteArray* pagina = m_esDocumento ? Servidor().Pagina(m_ruta) : nullptr;
    return pagina && *pagina == texto.toUtf8();
}

void NavegadorWeb::EscribirPendiente()
{
    if (!m_pendiente || !Quieto())
        return;
    DocumentoAbrir();
    DocumentoEscribir(*m_pendiente);
    m_pendiente.reset();
    DocumentoCerrar();
}

void NavegadorWeb::DetenerAnimaciones()
{
    // Una hoja de estilo al final del documento: vale también para lo que la página vuelva a dibujar.
    page()->runJavaScript(QStringLiteral("(function () {"
                                         " var e = document.createElement('style');"
                                         " e.textContent = '*, *::before, *::after { animation: none !important; }';"
                                         " (document.head || document.documentElement).appendChild(e);"
                                         " document.getAnimations().forEach(function (a) { a.cancel(); });"
                                         " })();"),
                          QWebEngineScript::ApplicationWorld);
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
    if (!listo) {
        ui::TurnoSinEntrada turno(true);
        bucle.exec();
    }
    return resultado;
}
