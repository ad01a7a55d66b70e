#include "platform/ui/EntradaRetenida.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
// Sólo la marca de evento del sistema de ventanas (una clase amiga de QEvent, en línea): nada
// de la biblioteca de pruebas se enlaza.
#include <QtTest/qtestspontaneevent.h>
#include <deque>
#include <memory>
#include <vector>

namespace ui {

namespace {

const QEvent::Type kPedidoEntrega = static_cast<QEvent::Type>(QEvent::registerEventType());
// Reintento de lo que no se pudo entregar (el bucle que lo recibió está tapado por otro).
constexpr int kReintentoMs = 20;
// Reintentos que se espera a que una caja abierta por lo entregado sea la ventana activa.
constexpr int kEsperasCaja = 10;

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

// Teclas, también la de un atajo.
bool EsTecla(QEvent::Type tipo)
{
    return VaAlFoco(tipo) || tipo == QEvent::Shortcut;
}

// Ventana (de widgets) de un destino: la de un QWindow, la del control o la del dueño de un atajo.
QWidget* VentanaDe(QObject* destino)
{
    if (auto* w = qobject_cast<QWindow*>(destino)) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowHandle() == w)
                return t;
        return nullptr;
    }
    for (QObject* o = destino; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o)->window();
    return nullptr;
}

// Una ventana cerrada u oculta pierde su entrada, como una destruida.
bool Mostrada(QObject* destino)
{
    if (auto* w = qobject_cast<QWindow*>(destino))
        return w->isVisible();
    QWidget* ventana = VentanaDe(destino);
    return !ventana || ventana->isVisible();
}

// Clic armado de nuevo con la marca de Qt de la pulsación que hizo un doble clic: la ventana no
// se la da al control, que recibe el doble clic en su lugar.
class ClicArmado : public QMouseEvent
{
public:
    using QMouseEvent::QMouseEvent;
    void MarcarDobleClic() { m_doubleClick = true; }
};

// Un evento retenido. Un clic o una rueda se guardan por sus valores y se arman al entregarse:
// en Qt un evento de puntero comparte su punto con el del dispositivo, que cambia con cada evento
// nuevo (la suelta guardada perdería su lugar en la ventana). Lo que vino del sistema de ventanas
// sigue marcado así al entregarse: un clic así da el foco; la pulsación que hizo un doble clic
// sigue marcada así.
class EventoRetenido
{
public:
    explicit EventoRetenido(const QEvent* evento) : m_tipo(evento->type()), m_espontaneo(evento->spontaneous())
    {
        switch (m_tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: {
            const auto* puntero = static_cast<const QSinglePointEvent*>(evento);
            m_lugar = puntero->position();
            m_lugarEscena = puntero->scenePosition();
            m_lugarGlobal = puntero->globalPosition();
            m_boton = puntero->button();
            m_botones = puntero->buttons();
            m_modificadores = puntero->modifiers();
            m_momento = puntero->timestamp();
            m_dispositivo = puntero->pointingDevice();
            if (m_tipo != QEvent::Wheel)
                m_dobleClic = static_cast<const QMouseEvent*>(evento)->flags().testFlag(
                    Qt::MouseEventCreatedDoubleClick);
            if (m_tipo == QEvent::Wheel) {
                const auto* rueda = static_cast<const QWheelEvent*>(evento);
                m_pixeles = rueda->pixelDelta();
                m_angulo = rueda->angleDelta();
                m_fase = rueda->phase();
                m_invertida = rueda->inverted();
            }
            break;
        }
        default:
            m_copia.reset(evento->clone());
        }
    }

    QEvent::Type Tipo() const { return m_tipo; }
    // El evento guardado tal cual (teclas, atajos); nulo para los de puntero.
    const QEvent* Guardado() const { return m_copia.get(); }

    // El evento para entregar ahora.
    std::unique_ptr<QEvent> Armar() const
    {
        std::unique_ptr<QEvent> evento;
        if (m_copia) {
            evento.reset(m_copia->clone());
            return evento;
        }
        if (m_tipo == QEvent::Wheel)
            evento = std::make_unique<QWheelEvent>(m_lugar, m_lugarGlobal, m_pixeles, m_angulo, m_botones,
                                                   m_modificadores, m_fase, m_invertida,
                                                   Qt::MouseEventNotSynthesized, m_dispositivo);
        else {
            auto clic = std::make_unique<ClicArmado>(m_tipo, m_lugar, m_lugarEscena, m_lugarGlobal, m_boton,
                                                     m_botones, m_modificadores, m_dispositivo);
            if (m_dobleClic)
                clic->MarcarDobleClic();
            evento = std::move(clic);
        }
        static_cast<QInputEvent*>(evento.get())->setTimestamp(m_momento);
        if (m_espontaneo)
            QSpontaneKeyEvent::setSpontaneous(evento.get());
        return evento;
    }

private:
    QEvent::Type m_tipo;
    bool m_espontaneo;
    std::unique_ptr<QEvent> m_copia;
    QPointF m_lugar, m_lugarEscena, m_lugarGlobal;
    Qt::MouseButton m_boton = Qt::NoButton;
    Qt::MouseButtons m_botones;
    Qt::KeyboardModifiers m_modificadores;
    quint64 m_momento = 0;
    const QPointingDevice* m_dispositivo = nullptr;
    QPoint m_pixeles, m_angulo;
    Qt::ScrollPhase m_fase = Qt::NoScrollPhase;
    bool m_invertida = false;
    bool m_dobleClic = false;
};

// Copia de una tecla para la caja: no espontánea, así pasa por los atajos de la caja como una
// escrita en ella. La de un atajo de otra ventana vuelve a ser su tecla.
std::unique_ptr<QEvent> TeclaParaLaCaja(const QEvent* evento)
{
    if (evento->type() == QEvent::Shortcut) {
        const QKeySequence secuencia = static_cast<const QShortcutEvent*>(evento)->key();
        if (secuencia.isEmpty())
            return nullptr;
        const QKeyCombination combinacion = secuencia[0];
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, int(combinacion.key()),
                                           combinacion.keyboardModifiers());
    }
    if (evento->type() == QEvent::InputMethod)
        return std::unique_ptr<QEvent>(evento->clone());
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    return std::make_unique<QKeyEvent>(tecla->type(), tecla->key(), tecla->modifiers(), tecla->text(),
                                       tecla->isAutoRepeat(), ushort(tecla->count()));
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

    void Empezar(int bucle, int trabajo)
    {
        // El filtro va primero: otros filtros de la aplicación no ven la entrada que se retiene.
        if (m_turnos.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_turnos.push_back({bucle, trabajo});
    }

    void Terminar()
    {
        m_turnos.pop_back();
        if (!m_cola.empty())
            PedirEntrega();
    }

    // Las teclas que el trabajo que abre la caja retuvo en sus turnos (se escribieron después de
    // la que lo empezó) también son de la caja.
    void AbrirCaja(int trabajo, QWidget* caja)
    {
        m_aperturas.push_back({trabajo, caja});
        const quint64 desde =
            !m_pasadas.empty() && m_pasadas.back().nivel == trabajo ? m_pasadas.back().limite : 0;
        for (Retenido& r : m_cola)
            if (r.nivel == trabajo && r.orden >= desde && !r.caja && EsTecla(r.evento->Tipo()))
                r.caja = caja;
    }
    void CerrarCaja() { m_aperturas.pop_back(); }
    bool EnApertura(const QWidget* caja) const
    {
        for (const Apertura& a : m_aperturas)
            if (caja && a.caja == caja)
                return true;
        return false;
    }

    // Una entrada que el destino está recibiendo: queda en la cola como una de un turno abierto
    // en este bucle, y lo que llegue después va detrás de ella. Va primera: una entrada que
    // sigue su camino no tiene otra retenida delante (la que llega con otra guardada se retiene
    // detrás de ella; la que se está entregando era la primera).
    void Retener(QObject* receptor, const QEvent* evento)
    {
        if (m_turnos.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_cola.push_front(Nuevo(receptor, evento, NivelActual()));
        PedirEntrega();
    }

    int Cantidad() const { return int(m_cola.size()); }

protected:
    bool eventFilter(QObject* receptor, QEvent* evento) override
    {
        if (evento->type() == QEvent::WindowUnblocked && !m_cola.empty()) {
            // Se cerró la caja que la tapaba: lo retenido para después de ella no espera al reintento.
            PedirEntrega();
            return false;
        }
        if (evento->type() == QEvent::Hide && !evento->spontaneous() && receptor->isWidgetType()
            && static_cast<QWidget*>(receptor)->isWindow()) {
            // Lo retenido para una ventana que se oculta era de esta vez que se mostró.
            Olvidar(static_cast<QWidget*>(receptor));
            return false;
        }
        if (!EsEntrada(evento->type()))
            return false;
        const int nivel = NivelActual();
        const bool enTurno = !m_turnos.empty() && m_turnos.back().bucle == nivel;
        // Lo que llega con entrada anterior todavía guardada (de este bucle o de uno más
        // interno) va detrás de ella; en una caja abierta por lo entregado, detrás de lo que
        // todavía espera para entrar en ella; en una caja que se abrió, detrás de lo que se
        // escribió mientras se abría.
        bool detras = false;
        if (!enTurno) {
            detras = m_pasadas.empty() ? HayDesdeNivel(nivel) : CajaNueva(nivel) && HayParaLaCaja(nivel);
            if (!detras && m_pasadas.empty() && !m_cola.empty())
                if (QWidget* ventana = VentanaDe(receptor))
                    detras = HayDeLaCaja(ventana);
        }
        if ((!enTurno && !detras) || Exenta(receptor))
            return false;
        // Lo de un turno espera al trabajo que lo cedió (en una espera con bucle, un nivel más
        // afuera que el bucle que la recibió).
        Retenido r = Nuevo(receptor, evento, enTurno ? m_turnos.back().trabajo : nivel);
        // Una tecla escrita mientras se carga una caja que se está abriendo es de la caja.
        if (enTurno && EsTecla(evento->type()))
            r.caja = CajaEnApertura(m_turnos.back().trabajo);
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
    struct Turno
    {
        int bucle = 0;   // bucle que atiende el turno, donde se retiene
        int trabajo = 0; // bucle en el que corre el trabajo que cedió el turno
    };

    struct Retenido
    {
        QPointer<QObject> receptor;
        // Tecla dada a la ventana o al control con el foco: va al foco de la ventana al entregarse.
        QPointer<QWidget> ventanaDelFoco;
        bool alFoco = false;
        // Ventana a la que llegó: si se oculta antes de la entrega, lo pierde.
        QPointer<QWidget> ventana;
        // Caja que se estaba abriendo cuando se escribió: la tecla es suya.
        QPointer<QWidget> caja;
        std::unique_ptr<EventoRetenido> evento;
        // Bucle en el que se entrega, o uno más afuera.
        int nivel = 0;
        quint64 orden = 0;
    };

    // Una caja que se está abriendo y el bucle en el que corre quien la abre.
    struct Apertura
    {
        int trabajo = 0;
        QPointer<QWidget> caja;
    };

    // Una entrega en curso: su bucle, la ventana modal que había al empezar y el orden de lo
    // primero que se retuvo después de empezar.
    struct Pasada
    {
        int nivel = 0;
        QPointer<QWidget> modal;
        quint64 limite = 0;
    };

    explicit Retenedor(QObject* padre) : QObject(padre)
    {
        m_reintento.setSingleShot(true);
        m_reintento.setInterval(kReintentoMs);
        connect(&m_reintento, &QTimer::timeout, this, [this] { Entregar(); });
    }

    Retenido Nuevo(QObject* receptor, const QEvent* evento, int nivel)
    {
        Retenido r;
        r.orden = m_orden++;
        r.receptor = receptor;
        r.nivel = nivel;
        r.evento = std::make_unique<EventoRetenido>(evento);
        if (receptor->isWidgetType() && VaAlFoco(evento->type())) {
            auto* control = static_cast<QWidget*>(receptor);
            QWidget* ventana = control->window();
            QWidget* foco = ventana->focusWidget();
            if (foco && (foco == control || control->isAncestorOf(foco))) {
                r.ventanaDelFoco = ventana;
                r.alFoco = true;
            }
        }
        r.ventana = r.alFoco ? r.ventanaDelFoco.data() : VentanaDe(receptor);
        return r;
    }

    // Lo retenido para esa ventana, o para la caja que era, se pierde.
    void Olvidar(QWidget* ventana)
    {
        std::erase_if(m_cola, [ventana](const Retenido& r) { return r.ventana == ventana || r.caja == ventana; });
    }

    QWidget* CajaEnApertura(int trabajo) const
    {
        for (auto it = m_aperturas.rbegin(); it != m_aperturas.rend(); ++it)
            if (it->trabajo == trabajo && it->caja)
                return it->caja;
        return nullptr;
    }

    bool HayDeLaCaja(const QWidget* caja) const
    {
        for (const Retenido& r : m_cola)
            if (r.caja == caja)
                return true;
        return false;
    }

    // La caja modal de ahora, si hay teclas que se escribieron mientras se abría.
    QWidget* CajaAbierta() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && HayDeLaCaja(modal) ? modal : nullptr;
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
        QWidget* ventana = VentanaDe(receptor);
        return ventana && ventana->property(kAtiendeEntradaEnTurnos).toBool();
    }

    bool TurnoAbiertoHasta(int actual) const
    {
        for (const Turno& t : m_turnos)
            if (t.bucle <= actual)
                return true;
        return false;
    }

    // Se entrega cuando ningún turno sigue abierto en este bucle ni en uno más afuera y el trabajo
    // que cedió el turno volvió: en su bucle o en uno más afuera; en un bucle más interno (el de
    // una caja modal) sólo si no hay ventana modal, como la que llegó antes de que corriera el
    // bucle principal.
    bool Entregable(const Retenido& r, int actual) const
    {
        return !TurnoAbiertoHasta(actual) && (r.nivel >= actual || !QApplication::activeModalWidget());
    }

    // Va a la caja abierta en el bucle actual lo que la primera de las entregas en curso iba a
    // entregar; de lo retenido después, sólo lo de la caja (lo retenido en los turnos del trabajo
    // que abrió la caja espera a que ese trabajo vuelva).
    bool ParaLaCaja(const Retenido& r, int actual) const
    {
        if (r.caja && r.caja == QApplication::activeModalWidget())
            return true;
        const Pasada& primera = m_pasadas.front();
        if (r.orden >= primera.limite)
            return r.nivel >= actual;
        return r.nivel >= primera.nivel || !primera.modal;
    }

    bool HayParaLaCaja(int actual) const
    {
        for (const Retenido& r : m_cola)
            if (ParaLaCaja(r, actual))
                return true;
        return false;
    }

    // La caja modal que abrió lo entregado en la entrega en curso, si este bucle es el suyo o uno
    // más interno.
    QWidget* CajaNueva(int actual) const
    {
        if (m_pasadas.empty())
            return nullptr;
        const Pasada& pasada = m_pasadas.back();
        QWidget* modal = QApplication::activeModalWidget();
        if (actual <= pasada.nivel || !modal || modal == pasada.modal)
            return nullptr;
        return modal;
    }

    // La caja recibe lo que sigue cuando ya es la ventana activa, como lo escrito en ella; si no
    // llega a serlo, al rato igual.
    bool CajaLista(QWidget* caja)
    {
        if (!caja->isVisible())
            return false;
        if (QApplication::activeWindow() == caja || ++m_esperasCaja > kEsperasCaja)
            return true;
        return false;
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
        const int actual = NivelActual();
        QWidget* caja = nullptr;
        if (!m_pasadas.empty()) {
            // Durante una entrega sólo se entrega dentro de una caja que abrió lo entregado: lo que
            // se escribió después va a ella.
            caja = CajaNueva(actual);
            if (!caja)
                return;
        } else {
            // Lo que se escribió mientras se abría la caja modal de ahora va a ella.
            caja = CajaAbierta();
        }
        if (caja && (TurnoAbiertoHasta(actual) || !CajaLista(caja))) {
            m_reintento.start();
            return;
        }
        m_esperasCaja = 0;
        m_pasadas.push_back({actual, QApplication::activeModalWidget(), m_orden});
        struct Marca
        {
            std::vector<Pasada>& pasadas;
            ~Marca() { pasadas.pop_back(); }
        } marca{m_pasadas};
        // Un evento entregado puede ceder el turno: lo que llegue entonces queda al final de la cola.
        for (;;) {
            // La caja se cerró: lo que queda vuelve a la entrega de afuera.
            if (caja && QApplication::activeModalWidget() != caja)
                break;
            auto it = m_cola.begin();
            while (it != m_cola.end() && !(caja ? ParaLaCaja(*it, actual) : Entregable(*it, actual)))
                ++it;
            if (it == m_cola.end())
                break;
            Retenido r = std::move(*it);
            m_cola.erase(it);
            QObject* destino = r.receptor;
            if (r.alFoco) {
                destino = r.ventanaDelFoco ? r.ventanaDelFoco->focusWidget() : nullptr;
                if (!destino)
                    destino = r.ventanaDelFoco;
            }
            if (!destino || !Mostrada(r.alFoco ? r.ventanaDelFoco.data() : destino))
                continue;
            std::unique_ptr<QEvent> evento;
            if (caja && VentanaDe(destino) != caja) {
                // La caja tapa la ventana de atrás: una tecla va a la caja; un clic lo bloquea ella.
                if (!EsTecla(r.evento->Tipo()))
                    continue;
                evento = TeclaParaLaCaja(r.evento->Guardado());
                if (!evento)
                    continue;
                // La ventana de la caja da la tecla a su control con el foco.
                destino = evento->type() == QEvent::InputMethod ? static_cast<QObject*>(caja->focusWidget())
                                                                : caja->windowHandle();
                if (!destino)
                    continue;
            }
            // Si lo entregado abre una caja, lo que sigue se le entrega desde su bucle.
            if (!m_cola.empty())
                PedirEntrega();
            if (!evento)
                evento = r.evento->Armar();
            QCoreApplication::sendEvent(destino, evento.get());
        }
        if (!m_cola.empty())
            m_reintento.start();
    }

    std::vector<Turno> m_turnos;
    std::deque<Retenido> m_cola;
    std::vector<Pasada> m_pasadas;
    std::vector<Apertura> m_aperturas;
    quint64 m_orden = 0;
    int m_esperasCaja = 0;
    bool m_pedido = false;
    QTimer m_reintento;
};

} // namespace

TurnoSinEntrada::TurnoSinEntrada(bool bucleAnidado)
{
    if (!EnHiloPrincipal())
        return;
    m_activo = true;
    const int nivel = NivelActual();
    Retenedor::Instancia().Empezar(nivel + (bucleAnidado ? 1 : 0), nivel);
}

TurnoSinEntrada::~TurnoSinEntrada()
{
    if (m_activo)
        Retenedor::Instancia().Terminar();
}

AperturaDeCaja::AperturaDeCaja(QWidget* caja)
{
    if (!EnHiloPrincipal() || !caja)
        return;
    m_activa = true;
    Retenedor::Instancia().AbrirCaja(NivelActual(), caja);
}

AperturaDeCaja::~AperturaDeCaja()
{
    if (m_activa)
        Retenedor::Instancia().CerrarCaja();
}

void AtenderEventosPendientes()
{
    TurnoSinEntrada turno;
    QCoreApplication::processEvents();
}

void RetenerEntrada(QObject* destino, const QEvent* evento)
{
    if (EnHiloPrincipal() && destino && evento && EsEntrada(evento->type()))
        Retenedor::Instancia().Retener(destino, evento);
}

bool CajaEnApertura(const QWidget* caja)
{
    return EnHiloPrincipal() && Retenedor::Instancia().EnApertura(caja);
}

int EntradaRetenida()
{
    return EnHiloPrincipal() ? Retenedor::Instancia().Cantidad() : 0;
}

} // namespace ui
