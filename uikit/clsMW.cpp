/*
 * Imitates Windows message subclassing on Qt widgets and uses it to make one wheel event scroll a
 * grid or scroll bar by one line. ssc_Subclass registers a widget and installs this object as its
 * event filter; ssc_AddMsg, which needs that registration, then chooses the messages to watch.
 * From there eventFilter turns each Qt event into a window message and zDespachar calls the
 * handler before or after the widget's own processing. Registrations are keyed by widget address,
 * and a second map leads from each filtered object to that key. Callbacks by ordinal are a
 * separate service with their own map.
 */
#include "uikit/clsMW.h"

#include "platform/ui/ControlesVb.h"
#include "platform/ui/Interaccion.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

#include <syslog.h>

namespace kit_mw {

namespace {

std::int32_t Palabras(int alta, int baja)
{
    // Going through quint16 keeps the bits of a negative word without spilling into the other one.
    // A turn of -120 with no keys gives 0xFF880000, which is negative as a 32-bit integer;
    // zWndProc1 relies on that sign.
    return std::int32_t((quint32(quint16(alta)) << 16) | quint32(quint16(baja)));
}

// Estado de teclas y botones en el wParam de los mensajes del ratón (MK_*).
int EstadoTeclas(Qt::MouseButtons botones, Qt::KeyboardModifiers modificadores)
{
    // The flags add up: the left button held with Control gives 0x1 | 0x8 = 0x9.
    int estado = 0;
    if (botones & Qt::LeftButton)
        estado |= 0x1;
    if (botones & Qt::RightButton)
        estado |= 0x2;
    if (modificadores & Qt::ShiftModifier)
        estado |= 0x4;
    if (modificadores & Qt::ControlModifier)
        estado |= 0x8;
    if (botones & Qt::MiddleButton)
        estado |= 0x10;
    return estado;
}

long MensajeDeBoton(Qt::MouseButton boton, long izquierdo)
{
    // Windows numbers the press, release and double-click messages in the same pattern, with the
    // right button 3 and the middle button 6 above the left. Other buttons give -1, which the
    // caller turns into "no message".
    switch (boton) {
    case Qt::LeftButton: return izquierdo;
    case Qt::RightButton: return izquierdo + 3;
    case Qt::MiddleButton: return izquierdo + 6;
    default: return -1;
    }
}

} // namespace

std::optional<MensajeVentana> MensajeDeEvento(const QEvent* evento)
{
    // An empty result means that the event has no equivalent here, and the filter then lets it
    // pass untouched.
    switch (evento->type()) {
    case QEvent::Wheel: {
        const auto* e = static_cast<const QWheelEvent*>(evento);
        const QPoint giro = e->angleDelta();
        // A wheel event counts as horizontal only when it has no vertical turn at all. A turn of
        // (40, -120) is sent as WM_MOUSEWHEEL with -120, and the 40 is lost.
        const bool horizontal = giro.y() == 0 && giro.x() != 0;
        // Wheel messages carry screen coordinates, as in Windows, while the other mouse messages
        // below use the position inside the widget.
        const QPoint lugar = e->globalPosition().toPoint();
        return MensajeVentana{horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                              Palabras(horizontal ? giro.x() : giro.y(), EstadoTeclas(e->buttons(), e->modifiers())),
                              Palabras(lugar.y(), lugar.x())};
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<const QMouseEvent*>(evento);
        long uMsg = WM_MOUSEMOVE;
        if (evento->type() == QEvent::MouseButtonPress)
            uMsg = MensajeDeBoton(e->button(), WM_LBUTTONDOWN);
        else if (evento->type() == QEvent::MouseButtonRelease)
            uMsg = MensajeDeBoton(e->button(), WM_LBUTTONUP);
        else if (evento->type() == QEvent::MouseButtonDblClick)
            uMsg = MensajeDeBoton(e->button(), WM_LBUTTONDBLCLK);
        // A side button has no message in this scheme, so its event goes on to the widget without
        // reaching the handler.
        if (uMsg < 0)
            return std::nullopt;
        const QPoint lugar = e->position().toPoint();
        return MensajeVentana{uMsg, EstadoTeclas(e->buttons(), e->modifiers()), Palabras(lugar.y(), lugar.x())};
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* e = static_cast<const QKeyEvent*>(evento);
        // The platform's own key code is preferred; when the event has none, the Qt key code takes
        // its place. A handler that compares wParam must allow for both numberings.
        return MensajeVentana{evento->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP,
                              std::int32_t(e->nativeVirtualKey() ? e->nativeVirtualKey() : quint32(e->key())), 0};
    }
    case QEvent::FocusIn: return MensajeVentana{WM_SETFOCUS, 0, 0};
    case QEvent::FocusOut: return MensajeVentana{WM_KILLFOCUS, 0, 0};
    case QEvent::Move: return MensajeVentana{WM_MOVE, 0, 0};
    case QEvent::Resize: return MensajeVentana{WM_SIZE, 0, 0};
    case QEvent::Paint: return MensajeVentana{WM_PAINT, 0, 0};
    case QEvent::Close: return MensajeVentana{WM_CLOSE, 0, 0};
    // Showing and hiding share one message and are told apart by wParam: 1 for show, 0 for hide.
    case QEvent::Show: return MensajeVentana{WM_SHOWWINDOW, 1, 0};
    case QEvent::Hide: return MensajeVentana{WM_SHOWWINDOW, 0, 0};
    default: return std::nullopt;
    }
}

QString ClaseDeVentana(const QWidget* w)
{
    if (!w)
        return {};
    // The declared control type decides first, since many VB controls may share a Qt class. The
    // property is checked before TipoVb is called, and a widget without it goes on to the tests by
    // Qt class below.
    const QString tipo = w->property("TipoVb").isValid() ? ui::TipoVb(w) : QString();
    if (tipo == QLatin1String("MSHFlexGrid"))
        return QStringLiteral("MSHFlexGridWndClass");
    if (tipo == QLatin1String("MSFlexGrid"))
        return QStringLiteral("MSFlexGridWndClass");
    if (tipo == QLatin1String("DataGrid"))
        return QStringLiteral("DataGridWndClass");
    if (tipo == QLatin1String("HScrollBar"))
        return QStringLiteral("ThunderHScrollBar");
    if (tipo == QLatin1String("VScrollBar"))
        return QStringLiteral("ThunderVScrollBar");
    if (tipo == QLatin1String("ScrollBar"))
        return QStringLiteral("ScrollBar");
    // A bar inside a scroll area reports the plain "ScrollBar", and a standalone one gets a name
    // by orientation. zWndProc1 depends on this difference to tell a grid's inner bar from a
    // scroll bar control.
    if (const auto* barra = qobject_cast<const QScrollBar*>(w)) {
        // Una barra de un área con desplazamiento es parte de ese control.
        for (const QObject* p = w->parent(); p; p = p->parent())
            if (qobject_cast<const QAbstractScrollArea*>(p))
                return QStringLiteral("ScrollBar");
        return barra->orientation() == Qt::Horizontal ? QStringLiteral("ThunderHScrollBar")
                                                      : QStringLiteral("ThunderVScrollBar");
    }
    return QString::fromLatin1(w->metaObject()->className());
}

long EnviarMensaje(QWidget* w, long uMsg, std::int32_t wParam, std::intptr_t lParam)
{
    // Only vertical scrolling is carried out; any other message returns 0 with no effect.
    if (!w || uMsg != WM_VSCROLL)
        return 0;
    // As in Windows, lParam may name the scroll bar that should move, here as the address of a
    // live QObject. With 0, or an object that is not a scroll bar, the vertical bar of the scroll
    // area is used.
    QScrollBar* barra = lParam ? qobject_cast<QScrollBar*>(reinterpret_cast<QObject*>(lParam)) : nullptr;
    if (!barra) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            barra = area->verticalScrollBar();
    }
    if (!barra)
        return 0;
    // Only the low word holds the scroll code. Each message moves the bar by a single step, and
    // codes other than line up and line down do nothing.
    if ((wParam & 0xFFFF) == SB_LINEDOWN)
        barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if ((wParam & 0xFFFF) == SB_LINEUP)
        barra->triggerAction(QAbstractSlider::SliderSingleStepSub);
    return 0;
}

} // namespace kit_mw

using namespace kit_mw;

long Retrollamada::operator()(const std::vector<long>& parametros) const
{
    // The arguments are fitted to the declared count: with 8 declared and 5 given, the last three
    // are 0, and any extra ones are dropped.
    std::vector<long> pasados(std::size_t(m_parametros), 0);
    for (std::size_t i = 0; i < pasados.size() && i < parametros.size(); ++i)
        pasados[i] = parametros[i];
    return m_dueno->LlamarMetodo(m_ordinal, pasados);
}

bool clsMW::TablaMensajes::Contiene(long uMsg) const
{
    // cuenta has a double role: normally it is the number of slots in use, but the value
    // ALL_MESSAGES marks that every message is wanted and the slots are not consulted.
    if (cuenta == ALL_MESSAGES)
        return true;
    for (int i = 0; i < cuenta; ++i)
        if (mensajes[i] == uMsg)
            return true;
    return false;
}

clsMW::clsMW(QObject* parent) : QObject(parent) {}

clsMW::~clsMW()
{
    // The event filters come off while the maps they rely on still exist.
    ssc_Terminate();
    scb_TerminateCallbacks();
}

void clsMW::zError(const QString& rutina, const QString& mensaje)
{
    const QString entrada = QStringLiteral("clsMW.") + rutina + QStringLiteral(": ") + mensaje;
    // The text goes in as an argument of "%s", so a percent sign inside it is not taken as a
    // format. This method only reports; the caller still has to return its own failure value.
    syslog(LOG_USER | LOG_ERR, "%s", entrada.toUtf8().constData());
    ui::MsgBox(mensaje + QLatin1Char('.'), ui::vbExclamation, QStringLiteral("Error in clsMW.") + rutina);
}

void clsMW::InitMouseWheel(QWidget* lhWnd)
{
    // With no callback object, this object is the handler, through its ordinal 1. The message is
    // added only after a successful registration, otherwise the lookup would report a second
    // error. It is watched before the widget's own processing so that the handler can stop Qt's
    // scrolling.
    if (ssc_Subclass(lhWnd, 0, 1, nullptr, true, false))
        ssc_AddMsg(lhWnd, MSG_BEFORE, {WM_MOUSEWHEEL});
}

bool clsMW::ssc_Subclass(QWidget* lng_hWnd, long lParamUser, int nOrdinal, ObjetoRetrollamada* oCallback,
                         bool bIdeSafety, bool bUnicode)
{
    const QString rutina = QStringLiteral("ssc_Subclass");
    if (!lng_hWnd) {
        zError(rutina, QStringLiteral("Invalid window handle"));
        return false;
    }
    // Qt requires an event filter to live in the same thread as the object it watches.
    if (lng_hWnd->thread() != QThread::currentThread()) {
        zError(rutina, QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    ObjetoRetrollamada* dueno = oCallback ? oCallback : this;
    if (!dueno->TieneMetodo(nOrdinal)) {
        zError(rutina, QStringLiteral("Callback method not found"));
        return false;
    }
    // The map is created on first use, so its absence means that nothing was ever registered,
    // which the lookup reports with a different message.
    if (!m_ventanas)
        m_ventanas.emplace();
    const auto clave = reinterpret_cast<std::intptr_t>(lng_hWnd);
    if (m_ventanas->count(clave)) {
        zError(rutina, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    (void)bIdeSafety; // sin entorno de desarrollo: siempre en ejecución
    // Shared ownership lets a dispatch in progress hold the record even if the handler removes the
    // registration.
    auto v = std::make_shared<Ventana>();
    v->widget = lng_hWnd;
    v->hWnd = lng_hWnd;
    v->dueno = dueno;
    v->ordinal = nOrdinal;
    v->usuario = lParamUser;
    v->unicode = bUnicode;
    // The end of the widget arrives as a signal, not as a filtered event, and is passed on as
    // WM_DESTROY with no object or event to forward. The lambda keeps the address as a number,
    // because by then it serves only as a key.
    v->destruccion = connect(lng_hWnd, &QObject::destroyed, this, [this, clave](QObject*) {
        if (!m_ventanas)
            return;
        const auto it = m_ventanas->find(clave);
        if (it != m_ventanas->end())
            zDespachar(it->second, MensajeVentana{WM_DESTROY, 0, 0}, nullptr, nullptr);
    });
    // En un control con desplazamiento el ratón y la rueda llegan a su área visible.
    v->objetos << lng_hWnd;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(lng_hWnd))
        v->objetos << area->viewport();
    for (QObject* o : v->objetos) {
        o->installEventFilter(this);
        // The widget and its viewport lead to the same key, so an event on either one finds the
        // same registration.
        m_porObjeto[o] = clave;
    }
    m_ventanas->emplace(clave, std::move(v));
    return true;
}

void* clsMW::zMap_VFunction(int tipo, std::intptr_t id)
{
    // The result is untyped because the two maps hold different things: a Ventana for IDX_SUBCLASS
    // and a Retrollamada for IDX_CALLBACK, and the caller must cast accordingly. The pointer is
    // borrowed from the map and ends with its entry. Each null result has already been reported
    // through zError.
    if (tipo == IDX_SUBCLASS) {
        if (!m_ventanas) {
            zError(QStringLiteral("zMap_VFunction"), QStringLiteral("Thunk hasn't been initialized"));
            return nullptr;
        }
        const auto it = m_ventanas->find(id);
        if (it != m_ventanas->end())
            return it->second.get();
    } else if (tipo == IDX_CALLBACK) {
        if (!m_retrollamadas) {
            zError(QStringLiteral("zMap_VFunction"), QStringLiteral("Thunk hasn't been initialized"));
            return nullptr;
        }
        const auto it = m_retrollamadas->find(id);
        if (it != m_retrollamadas->end())
            return it->second.get();
    } else {
        zError(QStringLiteral("zMap_Vfunction"), QStringLiteral("Invalid thunk type passed"));
        return nullptr;
    }
    zError(QStringLiteral("zMap_VFunction"),
           QStringLiteral("Thunk type for ID of ") + QString::number(id) + QStringLiteral(" does not exist"));
    return nullptr;
}

clsMW::Ventana* clsMW::zVentana(QWidget* lng_hWnd)
{
    // A widget that is not registered produces an error message as well as null. For a silent
    // check, use ssc_EstaSubclasificada.
    return static_cast<Ventana*>(zMap_VFunction(IDX_SUBCLASS, reinterpret_cast<std::intptr_t>(lng_hWnd)));
}

void clsMW::zAddMsg(long uMsg, TablaMensajes& tabla, int When)
{
    (void)When;
    if (uMsg == ALL_MESSAGES) {
        tabla.cuenta = ALL_MESSAGES;
        return;
    }
    // When every message is already watched, a single one adds nothing, and storing it would
    // replace the mark with a count.
    if (tabla.cuenta == ALL_MESSAGES)
        return;
    if (tabla.cuenta >= MSG_ENTRIES) {
        zError(QStringLiteral("zAddMsg"),
               QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
                              "ALL_MESSAGES instead of specific message values"));
        return;
    }
    // Slots emptied by zDelMsg hold 0 and are reused before the table grows. With {0x20A, 0,
    // 0x201}, adding 0x100 fills the middle slot and cuenta stays at 3.
    for (int i = 0; i < tabla.cuenta; ++i) {
        if (tabla.mensajes[i] == uMsg)
            return;
        if (tabla.mensajes[i] == 0) {
            tabla.mensajes[i] = uMsg;
            return;
        }
    }
    tabla.mensajes[tabla.cuenta++] = uMsg;
}

void clsMW::zDelMsg(long uMsg, TablaMensajes& tabla, int When)
{
    (void)When;
    if (uMsg == ALL_MESSAGES) {
        tabla.cuenta = 0;
        return;
    }
    for (int i = 0; i < tabla.cuenta; ++i) {
        if (tabla.mensajes[i] == uMsg) {
            // The slot is set to 0 instead of moving the others up, so cuenta does not shrink and
            // zAddMsg can fill the gap later.
            tabla.mensajes[i] = 0;
            return;
        }
    }
    zError(QStringLiteral("zDelMsg"), QStringLiteral("Message &H") + QString::number(uMsg, 16).toUpper()
                                          + QStringLiteral(" not found in table"));
}

void clsMW::zCambiarMsg(QWidget* lng_hWnd, int When, std::initializer_list<long> mensajes,
                        void (clsMW::*cambio)(long, TablaMensajes&, int))
{
    Ventana* v = zVentana(lng_hWnd);
    if (!v)
        return;
    // When is a set of bits, so one call can change both tables. Adding and deleting share this
    // loop and differ only in the method passed as cambio.
    for (long uMsg : mensajes) {
        if (When & MSG_BEFORE)
            (this->*cambio)(uMsg, v->antes, MSG_BEFORE);
        if (When & MSG_AFTER)
            (this->*cambio)(uMsg, v->despues, MSG_AFTER);
    }
}

void clsMW::ssc_AddMsg(QWidget* lng_hWnd, int When, std::initializer_list<long> mensajes)
{
    zCambiarMsg(lng_hWnd, When, mensajes, &clsMW::zAddMsg);
}

void clsMW::ssc_DelMsg(QWidget* lng_hWnd, int When, std::initializer_list<long> mensajes)
{
    zCambiarMsg(lng_hWnd, When, mensajes, &clsMW::zDelMsg);
}

long clsMW::ssc_CallOrigWndProc(QWidget* lng_hWnd, long uMsg, std::int32_t wParam, std::intptr_t lParam)
{
    Ventana* v = zVentana(lng_hWnd);
    // Nothing is forwarded once the registration has been undone or the widget is gone.
    // EnviarMensaje then acts on vertical scrolling alone.
    if (!v || v->restaurada || !v->widget)
        return 0;
    return EnviarMensaje(v->widget, uMsg, wParam, lParam);
}

long clsMW::ssc_GetData(QWidget* lng_hWnd)
{
    Ventana* v = zVentana(lng_hWnd);
    // A 0 can be the stored value or the answer for a widget that is not registered; only the
    // second case shows an error.
    return v ? v->usuario : 0;
}

void clsMW::ssc_SetData(QWidget* lng_hWnd, long lParamUser)
{
    if (Ventana* v = zVentana(lng_hWnd))
        v->usuario = lParamUser;
}

bool clsMW::ssc_EstaSubclasificada(QWidget* lng_hWnd) const
{
    if (!m_ventanas)
        return false;
    // Looks in the map directly, so an unknown widget gives false without an error message. A
    // record still in the map but already restored also counts as not subclassed.
    const auto it = m_ventanas->find(reinterpret_cast<std::intptr_t>(lng_hWnd));
    return it != m_ventanas->end() && !it->second->restaurada;
}

void clsMW::zRestaurar(Ventana& v)
{
    // Several paths can lead here, so a second call does nothing. Marking the record first also
    // stops later dispatches to it.
    if (v.restaurada)
        return;
    v.restaurada = true;
    disconnect(v.destruccion);
    for (const QPointer<QObject>& o : v.objetos)
        if (o)
            o->removeEventFilter(this);
    // Un widget ya destruido no deja sus objetos en el mapa.
    const auto clave = reinterpret_cast<std::intptr_t>(v.hWnd);
    // The entries are removed by key and not by object, because a destroyed object leaves a null
    // pointer in the list and could no longer be looked up.
    std::erase_if(m_porObjeto, [clave](const auto& par) { return par.second == clave; });
}

void clsMW::ssc_UnSubclass(QWidget* lng_hWnd)
{
    Ventana* v = zVentana(lng_hWnd);
    if (!v)
        return;
    // El procedimiento propio vuelve ya o, dentro de un mensaje de la ventana, al
    // terminar el más externo.
    v->liberar = true;
    // With both tables empty, no further message reaches the handler, even while an outer one is
    // still being processed.
    v->antes.cuenta = 0;
    v->despues.cuenta = 0;
    if (v->anidado == 0)
        zRestaurar(*v);
    // This drops only the map's share of the record. A dispatch started by eventFilter holds its
    // own copy and does the pending restore when its outermost level ends.
    m_ventanas->erase(reinterpret_cast<std::intptr_t>(lng_hWnd));
}

void clsMW::ssc_Terminate()
{
    if (!m_ventanas)
        return;
    // Goes from the last entry to the first and takes a copy of each record before erasing it.
    // Records in the middle of a message are left for zDespachar to restore, as in ssc_UnSubclass.
    // The emptied map stays, so a later lookup reports a missing ID and not a missing start.
    while (!m_ventanas->empty()) {
        auto ultima = std::prev(m_ventanas->end());
        std::shared_ptr<Ventana> v = ultima->second;
        v->liberar = true;
        v->antes.cuenta = 0;
        v->despues.cuenta = 0;
        if (v->anidado == 0)
            zRestaurar(*v);
        m_ventanas->erase(ultima);
    }
}

bool clsMW::zDespachar(const std::shared_ptr<Ventana>& v, const MensajeVentana& m, QObject* objeto, QEvent* evento)
{
    if (v->restaurada)
        return false;
    // Counts the dispatches in progress for this window. A handler can cause new events on the
    // same widget, and the registration must not be undone until the outermost one finishes.
    ++v->anidado;
    bool bHandled = false;
    long lReturn = 0;
    if (v->antes.Contiene(m.uMsg) && v->dueno->TieneMetodo(v->ordinal))
        v->dueno->LlamarManejador(v->ordinal, true, bHandled, lReturn, v->hWnd, m.uMsg, m.wParam, m.lParam,
                                  v->usuario);
    bool atendido = bHandled;
    // A handler can stop the widget's own processing by setting bHandled, except for WM_DESTROY,
    // which cannot be cancelled.
    const bool llamaPrevio = m.uMsg == WM_DESTROY || !bHandled;
    if (m.uMsg == WM_DESTROY)
        v->liberar = true;
    const bool despues = v->despues.Contiene(m.uMsg) && v->dueno->TieneMetodo(v->ordinal);
    if (llamaPrevio && despues && evento && objeto) {
        // El procedimiento propio corre ahora, para llamar después al manejador.
        v->reenviando = true;
        QCoreApplication::sendEvent(objeto, evento);
        v->reenviando = false;
        // The widget has just received the event, so Qt must not deliver it a second time. When no
        // later call is wanted, the result stays false and Qt makes the normal delivery itself.
        atendido = true;
    }
    // The later call is skipped when the outermost message is about to release the window, as
    // happens with WM_DESTROY. If the first call handled the message, the later one still takes
    // place, with bHandled already true and no processing by the widget in between.
    if (!(llamaPrevio && v->liberar && v->anidado == 1) && despues)
        v->dueno->LlamarManejador(v->ordinal, false, bHandled, lReturn, v->hWnd, m.uMsg, m.wParam, m.lParam,
                                  v->usuario);
    --v->anidado;
    if (v->liberar && v->anidado == 0)
        zRestaurar(*v);
    return atendido;
}

bool clsMW::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!m_ventanas)
        return false;
    const auto objetoVentana = m_porObjeto.find(objeto);
    if (objetoVentana == m_porObjeto.end())
        return false;
    const auto it = m_ventanas->find(objetoVentana->second);
    // A widget unregistered in the middle of a message can still have its objects in the other
    // map; its events then pass through.
    if (it == m_ventanas->end())
        return false;
    // A copy, not a reference to the map entry, because the handler may call ssc_UnSubclass and
    // erase that entry during the dispatch.
    const std::shared_ptr<Ventana> v = it->second;
    if (v->reenviando)
        return false;
    const std::optional<MensajeVentana> m = MensajeDeEvento(evento);
    if (!m)
        return false;
    // True stops the event here and false lets it continue to the widget.
    return zDespachar(v, *m, objeto, evento);
}

const Retrollamada* clsMW::scb_SetCallbackAddr(int nParamCount, int nOrdinal, ObjetoRetrollamada* oCallback)
{
    const QString rutina = QStringLiteral("scb_SetCallbackAddr");
    if (nParamCount < 0) {
        zError(rutina, QStringLiteral("Invalid Parameter count"));
        return nullptr;
    }
    ObjetoRetrollamada* dueno = oCallback ? oCallback : this;
    if (!m_retrollamadas)
        m_retrollamadas.emplace();
    const auto it = m_retrollamadas->find(nOrdinal);
    // There is one callback per ordinal: asking again returns the existing one, with the owner and
    // parameter count of the first request. The map owns it, so the pointer is valid until that
    // ordinal is released or all callbacks are ended.
    if (it != m_retrollamadas->end())
        return it->second.get();
    if (!dueno->TieneMetodo(nOrdinal)) {
        zError(rutina, QStringLiteral("Callback address not found."));
        return nullptr;
    }
    auto* r = new Retrollamada(dueno, nOrdinal, nParamCount);
    m_retrollamadas->emplace(nOrdinal, std::unique_ptr<Retrollamada>(r));
    return r;
}

void clsMW::scb_ReleaseCallback(int nOrdinal)
{
    // The lookup serves as the check, so releasing an ordinal that does not exist shows an error
    // and erases nothing.
    if (zMap_VFunction(IDX_CALLBACK, nOrdinal))
        m_retrollamadas->erase(nOrdinal);
}

void clsMW::scb_TerminateCallbacks()
{
    if (m_retrollamadas)
        m_retrollamadas->clear();
}

// Un solo método propio: el manejador de mensajes (ordinal 1).
bool clsMW::TieneMetodo(int nOrdinal) const
{
    return nOrdinal == 1;
}

void clsMW::LlamarManejador(int nOrdinal, bool bBefore, bool& bHandled, long& lReturn, QWidget* lng_hWnd, long uMsg,
                            std::int32_t wParam, std::int32_t lParam, long& lParamUser)
{
    if (nOrdinal == 1)
        zWndProc1(bBefore, bHandled, lReturn, lng_hWnd, uMsg, wParam, lParam, lParamUser);
}

long clsMW::LlamarMetodo(int nOrdinal, const std::vector<long>& parametros)
{
    // The eight values follow the order of the handler's parameters: before, handled, return
    // value, window address, message, wParam, lParam and user data. With fewer than eight the
    // handler is not called. Changes to the handled flag and the user data stay in local copies;
    // only the return value goes back.
    if (nOrdinal != 1 || parametros.size() < 8)
        return 0;
    bool bHandled = parametros[1] != 0;
    long lReturn = parametros[2];
    long lParamUser = parametros[7];
    zWndProc1(parametros[0] != 0, bHandled, lReturn, reinterpret_cast<QWidget*>(parametros[3]), parametros[4],
              std::int32_t(parametros[5]), std::int32_t(parametros[6]), lParamUser);
    return lReturn;
}

// Una línea por mensaje de la rueda: abajo con la rueda hacia el usuario.
void clsMW::zWndProc1(bool bBefore, bool& bHandled, long& lReturn, QWidget* lng_hWnd, long uMsg,
                      std::int32_t wParam, std::int32_t lParam, long& lParamUser)
{
    (void)bBefore;
    (void)lReturn;
    (void)lParam;
    (void)lParamUser;
    if (uMsg != WM_MOUSEWHEEL || !ssc_EstaSubclasificada(lng_hWnd))
        return;
    // The turn sits in the high word, so the sign of the whole value gives the direction whatever
    // keys are held: -120 with Control is 0xFF880008, negative, and means down. The size of the
    // turn does not count; each event is worth one line.
    const std::int32_t codigo = wParam < 0 ? SB_LINEDOWN : SB_LINEUP;
    const QString clase = ClaseDeVentana(lng_hWnd);
    // Stays false when no bar was found or the class is not one of those below. bHandled is then
    // left alone and Qt scrolls the widget in its usual way.
    bool enviado = false;
    if (clase == QLatin1String("DataGridWndClass")) {
        for (QScrollBar* hija : lng_hWnd->findChildren<QScrollBar*>()) {
            // A grid can contain several bars, so the one to move is picked by its class and
            // window title, and the search ends at the first match.
            if (ClaseDeVentana(hija) == QLatin1String("ScrollBar")
                && hija->windowTitle() == QLatin1String("DataGridSplitVScroll")) {
                EnviarMensaje(lng_hWnd, WM_VSCROLL, codigo, reinterpret_cast<std::intptr_t>(hija));
                enviado = true;
                break;
            }
        }
    } else if (clase == QLatin1String("ThunderHScrollBar") || clase == QLatin1String("ThunderVScrollBar")) {
        // The bar passes itself as the target. EnviarMensaje does not look at its orientation, so
        // a horizontal bar also moves one step with the vertical message.
        EnviarMensaje(lng_hWnd, WM_VSCROLL, codigo, reinterpret_cast<std::intptr_t>(lng_hWnd));
        enviado = true;
    } else if (clase == QLatin1String("MSFlexGridWndClass") || clase == QLatin1String("MSHFlexGridWndClass")) {
        // With lParam 0, EnviarMensaje uses the grid's own vertical bar.
        EnviarMensaje(lng_hWnd, WM_VSCROLL, codigo, 0);
        enviado = true;
    }
    // El desplazamiento propio de Qt (tres líneas) no se suma a la línea enviada.
    if (enviado)
        bHandled = true;
}
