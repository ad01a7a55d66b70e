#include "platform/ui/EntradaRetenida.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>
#include <vector>

namespace ui {

namespace {

const QEvent::Type kPedidoEntrega = static_cast<QEvent::Type>(QEvent::registerEventType());
// Reintento de lo que no se pudo entregar (el bucle que lo recibió está tapado por otro).
constexpr int kReintentoMs = 20;

bool EsEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Eventos que van a quien tenga el foco, no a un lugar de la ventana.
bool VaAlFoco(QEvent::Type tipo)
{
    return tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::InputMethod;
}

int NivelActual()
{
    return QThread::currentThread()->loopLevel();
}

bool EnHiloPrincipal()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

class Retenedor : public QObject
{
public:
    static Retenedor& Instancia()
    {
        static QPointer<Retenedor> instancia;
        if (!instancia)
            instancia = new Retenedor(QCoreApplication::instance());
        return *instancia;
    }

    void Empezar(int nivel)
    {
        // El filtro va primero: otros filtros de la aplicación no ven la entrada que se retiene.
        if (m_niveles.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_niveles.push_back(nivel);
    }

    void Terminar()
    {
        m_niveles.pop_back();
        if (!m_cola.empty())
            PedirEntrega();
    }

    int Cantidad() const { return int(m_cola.size()); }

protected:
    bool eventFilter(QObject* receptor, QEvent* evento) override
    {
        if (!EsEntrada(evento->type()))
            return false;
        const int nivel = NivelActual();
        const bool enTurno = !m_niveles.empty() && m_niveles.back() == nivel;
        // Lo que llega con entrada anterior todavía guardada (de este bucle o de uno más
        // interno) va detrás de ella.
        const bool detras = !enTurno && !m_entregando && HayDesdeNivel(nivel);
        if ((!enTurno && !detras) || Exenta(receptor))
            return false;
        Retenido r;
        r.receptor = receptor;
        r.nivel = nivel;
        // La copia conserva si vino del sistema de ventanas: un clic así da el foco al entregarse.
        r.evento.reset(evento->clone());
        if (receptor->isWidgetType() && VaAlFoco(evento->type())) {
            auto* control = static_cast<QWidget*>(receptor);
            QWidget* ventana = control->window();
            QWidget* foco = ventana->focusWidget();
            if (foco && (foco == control || control->isAncestorOf(foco))) {
                r.ventanaDelFoco = ventana;
                r.alFoco = true;
            }
        }
        m_cola.push_back(std::move(r));
        if (detras)
            PedirEntrega();
        return true;
    }

    void customEvent(QEvent* evento) override
    {
        if (evento->type() != kPedidoEntrega)
            return;
        m_pedido = false;
        Entregar();
    }

private:
    struct Retenido
    {
        QPointer<QObject> receptor;
        // Tecla dada a la ventana o al control con el foco: va al foco de la ventana al entregarse.
        QPointer<QWidget> ventanaDelFoco;
        bool alFoco = false;
        std::unique_ptr<QEvent> evento;
        int nivel = 0;
    };

    explicit Retenedor(QObject* padre) : QObject(padre)
    {
        m_reintento.setSingleShot(true);
        m_reintento.setInterval(kReintentoMs);
        connect(&m_reintento, &QTimer::timeout, this, [this] { Entregar(); });
    }

    bool HayDesdeNivel(int nivel) const
    {
        for (const Retenido& r : m_cola)
            if (r.nivel >= nivel)
                return true;
        return false;
    }

    static bool Exenta(QObject* receptor)
    {
        QWidget* ventana = nullptr;
        if (auto* w = qobject_cast<QWindow*>(receptor)) {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->windowHandle() == w) {
                    ventana = t;
                    break;
                }
        } else {
            for (QObject* o = receptor; o && !ventana; o = o->parent())
                if (o->isWidgetType())
                    ventana = static_cast<QWidget*>(o)->window();
        }
        return ventana && ventana->property(kAtiendeEntradaEnTurnos).toBool();
    }

    // Se entrega cuando ningún turno sigue abierto en este bucle ni en uno más afuera (el trabajo
    // que cedió el turno volvió), en el bucle que la recibió o en uno más afuera; en un bucle más
    // interno (el de una caja modal) sólo si no hay ventana modal, como la que llegó antes de que
    // corriera el bucle principal.
    bool Entregable(int nivel, int actual) const
    {
        for (int abierto : m_niveles)
            if (abierto <= actual)
                return false;
        return nivel >= actual || !QApplication::activeModalWidget();
    }

    void PedirEntrega()
    {
        if (m_pedido)
            return;
        m_pedido = true;
        QCoreApplication::postEvent(this, new QEvent(kPedidoEntrega));
    }

    void Entregar()
    {
        if (m_entregando)
            return;
        struct Marca
        {
            bool& entregando;
            ~Marca() { entregando = false; }
        } marca{m_entregando};
        m_entregando = true;
        const int actual = NivelActual();
        // Un evento entregado puede ceder el turno: lo que llegue entonces queda al final de la cola.
        for (size_t i = 0; i < m_cola.size();) {
            if (!Entregable(m_cola[i].nivel, actual)) {
                ++i;
                continue;
            }
            Retenido r = std::move(m_cola[i]);
            m_cola.erase(m_cola.begin() + qsizetype(i));
            QObject* destino = r.receptor;
            if (r.alFoco) {
                destino = r.ventanaDelFoco ? r.ventanaDelFoco->focusWidget() : nullptr;
                if (!destino)
                    destino = r.ventanaDelFoco;
            }
            if (destino)
                QCoreApplication::sendEvent(destino, r.evento.get());
        }
        if (!m_cola.empty())
            m_reintento.start();
    }

    std::vector<int> m_niveles;
    std::deque<Retenido> m_cola;
    bool m_entregando = false;
    bool m_pedido = false;
    QTimer m_reintento;
};

} // namespace

TurnoSinEntrada::TurnoSinEntrada(bool bucleAnidado)
{
    if (!EnHiloPrincipal())
        return;
    m_activo = true;
    Retenedor::Instancia().Empezar(NivelActual() + (bucleAnidado ? 1 : 0));
}

TurnoSinEntrada::~TurnoSinEntrada()
{
    if (m_activo)
        Retenedor::Instancia().Terminar();
}

void AtenderEventosPendientes()
{
    TurnoSinEntrada turno;
    QCoreApplication::processEvents();
}

int EntradaRetenida()
{
    return EnHiloPrincipal() ? Retenedor::Instancia().Cantidad() : 0;
}

} // namespace ui
