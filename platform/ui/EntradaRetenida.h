#pragma once
// Entrada del usuario retenida mientras el programa cede el turno.
//
// Un turno (DoEvents, una espera con su propio bucle) atiende repintados, temporizadores,
// respuestas de red y el navegador, pero no deja que las teclas y los clics vuelvan a entrar
// en lo que está corriendo: la entrada que llega al bucle del turno se guarda, en orden, y se
// entrega cuando el trabajo que cedió el turno terminó y el bucle de eventos vuelve a estar
// libre, también si ese trabajo abrió una caja entretanto. Una tecla que llegó a la ventana va al
// control que tenga el foco al entregarse (el editor que se abrió entretanto, la fila siguiente).
// Una ventana cerrada u oculta antes de la entrega pierde lo suyo, también si se vuelve a mostrar
// (lo retenido era de la vez anterior). Si lo entregado abre una caja modal, las teclas que siguen
// van a la caja, como irían sin retener nada; también las que se escribieron mientras la caja se
// abría (su carga cedió el turno).
//
// Pasan siempre: la entrada de un bucle más interno que el del turno (una caja de mensaje o
// un formulario modal abiertos durante el turno) y la de las ventanas marcadas con
// kAtiendeEntradaEnTurnos (la ventana de progreso y la de reconexión, con sus botones).

class QEvent;
class QObject;
class QWidget;

namespace ui {

// Propiedad dinámica (bool) de una ventana cuya entrada pasa aunque se esté cediendo el turno.
inline constexpr char kAtiendeEntradaEnTurnos[] = "AtiendeEntradaEnTurnos";

// Mientras vive, la entrada que llegue al bucle de eventos que atiende el turno se retiene.
// bucleAnidado: el turno corre un QEventLoop propio (exec), un nivel más adentro que el actual;
// sin él, el turno atiende los eventos en el bucle actual (processEvents).
class TurnoSinEntrada
{
public:
    explicit TurnoSinEntrada(bool bucleAnidado = false);
    ~TurnoSinEntrada();
    TurnoSinEntrada(const TurnoSinEntrada&) = delete;
    TurnoSinEntrada& operator=(const TurnoSinEntrada&) = delete;

private:
    bool m_activo = false;
};

// Mientras vive, esa caja se está abriendo en el bucle actual (se carga, se muestra modal y se
// atiende hasta que se oculta): las teclas retenidas en los turnos del trabajo que la abre y en
// los de su carga, escritas después de la que la abrió, son suyas y le llegan cuando está a la
// vista.
class AperturaDeCaja
{
public:
    explicit AperturaDeCaja(QWidget* caja);
    ~AperturaDeCaja();
    AperturaDeCaja(const AperturaDeCaja&) = delete;
    AperturaDeCaja& operator=(const AperturaDeCaja&) = delete;

private:
    bool m_activa = false;
};

// Atiende una vez los eventos pendientes reteniendo la entrada del usuario (DoEvents).
void AtenderEventosPendientes();

// Retiene esa entrada, que ese destino está recibiendo, como una que llega durante un turno
// del bucle actual: quien la recibe no la deja seguir y la entrada se entrega, en su orden, con
// la que se retenga después, cuando no quede turno abierto. Para correr algo antes de que la
// entrada siga su camino.
void RetenerEntrada(QObject* destino, const QEvent* evento);

// Esa ventana se está abriendo como caja modal (entre la construcción y la destrucción de su
// AperturaDeCaja).
bool CajaEnApertura(const QWidget* caja);

// Eventos de entrada retenidos que esperan entregarse.
int EntradaRetenida();

} // namespace ui
