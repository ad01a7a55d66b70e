#include "platform/ui/TeclasAntesDelFoco.h"

#include "platform/ui/EntradaRetenida.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>
#include <deque>

namespace ui {

namespace {

// Cuánto se espera a que la ventana modal reciba el foco antes de olvidar lo guardado.
constexpr int kPlazoFocoMs = 2000;
// Mientras la entrada retenida entrega lo suyo a la ventana, lo guardado aquí espera.
constexpr int kEsperaRetenidaMs = 10;

class FiltroTeclas : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit FiltroTeclas(xcb_connection_t* conexion) : QObject(QCoreApplication::instance()), m_conexion(conexion)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { Reenviar(); });
        m_plazo.setSingleShot(true);
        m_plazo.setInterval(kPlazoFocoMs);
        connect(&m_plazo, &QTimer::timeout, this, [this] { m_cola.clear(); });
        m_espera.setSingleShot(true);
        m_espera.setInterval(kEsperaRetenidaMs);
        connect(&m_espera, &QTimer::timeout, this, [this] { Reenviar(); });
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t")
            return false;
        auto* evento = static_cast<xcb_generic_event_t*>(mensaje);
        const uint8_t clase = evento->response_type & 0x7f;
        if (clase != XCB_KEY_PRESS && clase != XCB_KEY_RELEASE)
            return false;
        if (evento->response_type & 0x80) {
            // Una de las reenviadas, de vuelta: sigue su camino.
            if (m_enViaje > 0)
                --m_enViaje;
            return false;
        }
        const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(evento);
        QWindow* modal = VentanaModal();
        // Una lista desplegada o un menú abiertos reciben sus teclas.
        const bool aLaDeAtras = modal && !QApplication::activePopupWidget() && !TieneElFoco(modal)
                                && DeOtraVentana(tecla->event, modal);
        // Lo que llega detrás de teclas guardadas o en viaje espera su turno, para no adelantarse.
        if (!aLaDeAtras && m_cola.empty() && m_enViaje == 0)
            return false;
        if (!modal)
            return false;
        m_modal = modal;
        m_cola.push_back(*tecla);
        if (!m_plazo.isActive())
            m_plazo.start();
        Reenviar();
        return true;
    }

private:
    // La ventana modal que abrió una tecla o un clic (la que se muestra por la interacción); una
    // caja que muestra un trabajo sólo toma lo que se escribe en ella.
    static QWindow* VentanaModal()
    {
        QWidget* caja = QApplication::activeModalWidget();
        return caja && caja->isVisible() && CajaEnApertura(caja) ? caja->windowHandle() : nullptr;
    }

    // La ventana es la modal o una suya (una lista desplegada, un menú, una ventana que abrió).
    static bool DeLaModal(QWindow* w, QWindow* modal)
    {
        while (w) {
            if (w == modal)
                return true;
            w = w->parent() ? w->parent() : w->transientParent();
        }
        return false;
    }

    static bool TieneElFoco(QWindow* modal) { return DeLaModal(QGuiApplication::focusWindow(), modal); }

    // La tecla va a una ventana nuestra que no es de la modal (la de atrás, bloqueada).
    static bool DeOtraVentana(xcb_window_t id, QWindow* modal)
    {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return !DeLaModal(w, modal);
        return false;
    }

    void Reenviar()
    {
        if (m_cola.empty())
            return;
        if (!m_modal) {
            m_cola.clear();
            return;
        }
        if (!TieneElFoco(m_modal))
            return;
        if (EntradaRetenida() > 0) {
            m_espera.start();
            return;
        }
        const auto destino = xcb_window_t(m_modal->winId());
        while (!m_cola.empty()) {
            xcb_key_press_event_t tecla = m_cola.front();
            m_cola.pop_front();
            tecla.event = destino;
            tecla.child = XCB_NONE;
            char bytes[32] = {};
            static_assert(sizeof tecla == sizeof bytes);
            std::memcpy(bytes, &tecla, sizeof bytes);
            const uint32_t mascara = (tecla.response_type & 0x7f) == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                                                   : XCB_EVENT_MASK_KEY_RELEASE;
            xcb_send_event(m_conexion, false, destino, mascara, bytes);
            ++m_enViaje;
        }
        xcb_flush(m_conexion);
        m_plazo.stop();
    }

    xcb_connection_t* m_conexion;
    std::deque<xcb_key_press_event_t> m_cola;
    QPointer<QWindow> m_modal;
    int m_enViaje = 0;
    QTimer m_plazo;
    QTimer m_espera;
};

} // namespace

void InstalarTeclasAntesDelFoco()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    static FiltroTeclas* filtro = nullptr;
    if (filtro)
        return;
    filtro = new FiltroTeclas(x11->connection());
    QCoreApplication::instance()->installNativeEventFilter(filtro);
}

} // namespace ui
