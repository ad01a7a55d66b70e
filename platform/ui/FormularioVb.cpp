/*
 * Adds VB form behaviour to Qt windows through event filters, plus helpers for control arrays,
 * maximized windows and picture boxes. EventosFormularioVb watches a form and its widgets, and its
 * eventFilter turns key and focus events into calls to the handlers registered per control;
 * registering again for a control replaces the earlier handler. m_validando is shared by the focus
 * path and ValidarControlActivo, so each form runs one Validate at a time. A separate one-shot
 * filter on the application holds back a window's first input until its activation code has run.
 */
#include "platform/ui/FormularioVb.h"

#include "platform/ui/EntradaRetenida.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

bool CubrirPantallaSiMaximizada(QWidget* ventana)
{
    // Window states are flags: a minimized window can keep the maximized one, so both are tested.
    if (!ventana || !ventana->isWindow() || !ventana->isVisible() || !(ventana->windowState() & Qt::WindowMaximized)
        || (ventana->windowState() & Qt::WindowMinimized))
        return false;
    const QScreen* pantalla = ventana->screen();
    if (!pantalla)
        return false;
    const QRect libre = pantalla->availableGeometry();
    const QRect marco = ventana->frameGeometry();
    // Being short in either dimension is enough to resize: with 1920x1040 free, a 1920x800 frame
    // is enlarged.
    if (marco.width() >= libre.width() && marco.height() >= libre.height())
        return false;
    ventana->setGeometry(libre);
    return true;
}

namespace {

bool EsPrimeraEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Filtro de toda la aplicación (la entrada llega primero a la ventana del sistema y de ahí al
// control) que vive hasta la primera activación de la ventana.
class ActivacionAntesDeEntrada : public QObject
{
public:
    ActivacionAntesDeEntrada(QWidget* ventana, std::function<void()> activar)
        : QObject(ventana), m_ventana(ventana), m_activar(std::move(activar))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (!m_ventana || !m_activar)
            return false;
        if (evento->type() == QEvent::WindowActivate && objeto == m_ventana) {
            Terminar();
            return false;
        }
        // Sólo la del usuario, la que viene del sistema de ventanas.
        if (!EsPrimeraEntrada(evento->type()) || !evento->spontaneous() || !m_ventana->isVisible()
            || !DeLaVentana(objeto))
            return false;
        if (m_ventana->isActiveWindow()) {
            Terminar();
            return false;
        }
        // La entrada espera a que termine la activación, con lo que llegue mientras tanto, y
        // sigue después hacia donde iba: armada de nuevo (un evento de puntero en camino no
        // sobrevive a otros eventos atendidos en el medio).
        const std::function<void()> activar = std::move(m_activar);
        // Retired before the call: activar may attend events, and this filter must not catch them
        // and start again. The function was moved to a local because Terminar empties m_activar.
        Terminar();
        TurnoSinEntrada turno;
        // Needs the turn above to be open, and comes before activar so this input stays ahead of
        // any that arrives while it runs.
        RetenerEntrada(objeto, evento);
        activar();
        return true;
    }

private:
    bool DeLaVentana(QObject* objeto) const
    {
        if (auto* w = qobject_cast<QWindow*>(objeto))
            return w == m_ventana->windowHandle();
        return objeto->isWidgetType() && static_cast<QWidget*>(objeto)->window() == m_ventana;
    }

    void Terminar()
    {
        m_activar = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
        // Deferred because this runs inside the object's own eventFilter.
        deleteLater();
    }

    QPointer<QWidget> m_ventana;
    std::function<void()> m_activar;
};

} // namespace

void ActivarAntesDeLaPrimeraEntrada(QWidget* ventana, std::function<void()> activar)
{
    // The window owns the filter as its parent, which frees it if the first activation never
    // comes.
    if (ventana && activar)
        new ActivacionAntesDeEntrada(ventana, std::move(activar));
}

bool CausesValidation(const QWidget* w)
{
    if (!w)
        return false;
    const QVariant v = w->property(kCausesValidation);
    return !v.isValid() || v.toBool();
}

void EstablecerCausesValidation(QWidget* w, bool valor)
{
    if (w)
        w->setProperty(kCausesValidation, valor);
}

QWidget* ElementoArreglo(const QList<QWidget*>& arreglo, int indice)
{
    // With three elements, index 3 fails and so does index 1 if its entry is null. Err_Raise must
    // not return, since the next statement indexes the list.
    if (indice < 0 || indice >= arreglo.size() || !arreglo.at(indice))
        vb::Err_Raise(340, QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(indice));
    return arreglo.at(indice);
}

EventosFormularioVb::EventosFormularioVb(QWidget* formulario) : QObject(formulario), m_formulario(formulario)
{
    Vigilar(formulario);
}

EventosFormularioVb::~EventosFormularioVb() = default;

void EventosFormularioVb::Vigilar(QObject* objeto)
{
    if (!objeto->isWidgetType())
        return;
    // Installing the same filter again moves it to the front instead of adding it twice, so a
    // widget reached both here and through ChildAdded still sends each event once.
    objeto->installEventFilter(this);
    for (QObject* hijo : objeto->children())
        Vigilar(hijo);
}

void EventosFormularioVb::AlValidar(QWidget* control, Validar manejador)
{
    m_validar.insert(control, std::move(manejador));
}

void EventosFormularioVb::AlRecibirFoco(QWidget* control, Foco manejador)
{
    m_recibe.insert(control, std::move(manejador));
}

void EventosFormularioVb::AlPerderFoco(QWidget* control, Foco manejador)
{
    m_pierde.insert(control, std::move(manejador));
}

void EventosFormularioVb::AlTeclaAbajo(QWidget* control, TeclaControl manejador)
{
    m_teclaControl.insert(control, std::move(manejador));
}

void EventosFormularioVb::AlPulsarTecla(QWidget* control, Caracter manejador)
{
    m_caracter.insert(control, std::move(manejador));
}

bool EventosFormularioVb::CorrerValidate(QWidget* control)
{
    const auto it = m_validar.constFind(control);
    // A control without a handler passes, and so does a call made while a Validate runs, for
    // example when the handler opens a box and the focus moves.
    if (it == m_validar.constEnd() || m_validando)
        return true;
    bool cancelar = false;
    m_validando = true;
    try {
        it.value()(control, cancelar);
    } catch (...) {
        // Without this reset, an error leaving the handler would turn off validation for the rest
        // of the form's life.
        m_validando = false;
        throw;
    }
    m_validando = false;
    return !cancelar;
}

bool EventosFormularioVb::ValidarControlActivo()
{
    QWidget* activo = QApplication::focusWidget();
    if (!activo || !m_formulario || activo->window() != m_formulario->window())
        return true;
    return CorrerValidate(activo);
}

bool EventosFormularioVb::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::ChildAdded:
        if (QObject* hijo = static_cast<QChildEvent*>(evento)->child())
            Vigilar(hijo);
        break;
    case QEvent::KeyPress: {
        // La tecla sube por los contenedores si el control no la toma: el formulario la ve una vez.
        auto* k = static_cast<QKeyEvent*>(evento);
        if (TeclaAtendida(k))
            break;
        // La tecla de otra ventana (una caja de mensaje o un diálogo hijo del formulario) es
        // sólo de esa ventana.
        if (auto* w = qobject_cast<QWidget*>(objeto); !w || !m_formulario || w->window() != m_formulario->window())
            break;
        MarcarTeclaAtendida(k);
        const int codigo = CodigoTeclaVb(k);
        const int shift = ShiftVb(k->modifiers());
        QPointer<EventosFormularioVb> vivo(this);
        QPointer<QObject> receptor(objeto);
        if (m_tecla && codigo != 0)
            m_tecla(codigo, shift);
        // The handler may have closed the form or destroyed the control; true keeps Qt from going
        // on with a dead receiver.
        if (!vivo || !receptor)
            return true;
        auto* control = qobject_cast<QWidget*>(objeto);
        if (const auto it = m_teclaControl.constFind(control); it != m_teclaControl.constEnd() && codigo != 0) {
            int c = codigo;
            it.value()(control, c, shift);
            if (!vivo || !receptor)
                return true;
        }
        const auto it = m_caracter.constFind(control);
        // Keys without text, such as the arrows, skip KeyPress.
        if (it != m_caracter.constEnd() && k->text().size() == 1) {
            const int original = k->text().at(0).unicode();
            int ascii = original;
            it.value()(control, ascii);
            if (!vivo || !receptor)
                return true;
            if (ascii == 0)
                return true;
            // If the handler turns 97 (a) into 65 (A), the line edit inserts A and the original
            // key is stopped; an unchanged value falls through to the control.
            if (ascii != original) {
                if (auto* caja = qobject_cast<QLineEdit*>(control))
                    caja->insert(QString(QChar(ascii)));
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn: {
        auto* w = qobject_cast<QWidget*>(objeto);
        const auto it = m_recibe.constFind(w);
        if (it != m_recibe.constEnd())
            it.value()(w);
        break;
    }
    case QEvent::FocusOut: {
        auto* w = qobject_cast<QWidget*>(objeto);
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // Switching windows or opening a menu does not count as leaving the control.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && !m_validando &&
            m_validar.contains(w)) {
            // Qt has already updated focusWidget when FocusOut arrives, so this is the control
            // gaining the focus. If its CausesValidation is false, as a Cancel button may have it,
            // Validate is skipped.
            QWidget* destino = QApplication::focusWidget();
            if (destino && destino != w && m_formulario && destino->window() == m_formulario->window() &&
                CausesValidation(destino) && !CorrerValidate(w)) {
                // Cancelled: the focus returns and the LostFocus handler is not run.
                w->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
        const auto it = m_pierde.constFind(w);
        if (it != m_pierde.constEnd())
            it.value()(w);
        break;
    }
    default:
        break;
    }
    return false;
}

CajaImagenVb::CajaImagenVb(QWidget* padre) : QLabel(padre)
{
    setAlignment(Qt::AlignCenter);
    setProperty("TipoVb", QStringLiteral("PictureBox"));
}

void CajaImagenVb::EstablecerPicture(const QPixmap& imagen)
{
    m_picture = imagen;
    // Also discards anything drawn before; m_picture must be set first because Cls reads it.
    Cls();
}

void CajaImagenVb::Dibujar(const QPixmap& dibujo)
{
    setPixmap(dibujo);
}

void CajaImagenVb::Cls()
{
    if (m_picture.isNull())
        clear();
    else
        setPixmap(m_picture);
}

} // namespace ui
