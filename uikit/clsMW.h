#pragma once
// Rueda del ratón para grillas y barras de desplazamiento que no la atienden.
//
// La "subclasificación" de una ventana es un filtro de eventos de Qt: cada
// evento que corresponde a un mensaje de Windows registrado para la ventana
// pasa por el manejador del objeto, antes y/o después del procedimiento propio
// del widget. Sin código de máquina ni memoria ejecutable. El manejo de
// ventana es el puntero al widget.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace kit_mw {

// Mensajes de Windows que se reconocen en los eventos de Qt.
inline constexpr long WM_NULL = 0x0;
inline constexpr long WM_DESTROY = 0x2;
inline constexpr long WM_MOVE = 0x3;
inline constexpr long WM_SIZE = 0x5;
inline constexpr long WM_SETFOCUS = 0x7;
inline constexpr long WM_KILLFOCUS = 0x8;
inline constexpr long WM_PAINT = 0xF;
inline constexpr long WM_CLOSE = 0x10;
inline constexpr long WM_SHOWWINDOW = 0x18;
inline constexpr long WM_KEYDOWN = 0x100;
inline constexpr long WM_KEYUP = 0x101;
inline constexpr long WM_VSCROLL = 0x115;
inline constexpr long WM_MOUSEMOVE = 0x200;
inline constexpr long WM_LBUTTONDOWN = 0x201;
inline constexpr long WM_LBUTTONUP = 0x202;
inline constexpr long WM_LBUTTONDBLCLK = 0x203;
inline constexpr long WM_RBUTTONDOWN = 0x204;
inline constexpr long WM_RBUTTONUP = 0x205;
inline constexpr long WM_RBUTTONDBLCLK = 0x206;
inline constexpr long WM_MBUTTONDOWN = 0x207;
inline constexpr long WM_MBUTTONUP = 0x208;
inline constexpr long WM_MBUTTONDBLCLK = 0x209;
inline constexpr long WM_MOUSEWHEEL = 0x20A;
inline constexpr long WM_MOUSEHWHEEL = 0x20E;

inline constexpr long SB_LINEUP = 0;
inline constexpr long SB_LINEDOWN = 1;

// Tablas de mensajes.
inline constexpr long ALL_MESSAGES = -1;
inline constexpr int MSG_ENTRIES = 32;
inline constexpr int MSG_BEFORE = 1;
inline constexpr int MSG_AFTER = 2;
inline constexpr int MSG_BEFORE_AFTER = MSG_BEFORE | MSG_AFTER;

// Mensaje de Windows de un evento de Qt (wParam y lParam de 32 bits con signo).
struct MensajeVentana
{
    long uMsg = 0;
    std::int32_t wParam = 0;
    std::int32_t lParam = 0;
};
std::optional<MensajeVentana> MensajeDeEvento(const QEvent* evento);

// Nombre de la clase de ventana de Windows que corresponde al widget: las grillas
// por su tipo VB ("MSHFlexGridWndClass", "MSFlexGridWndClass", "DataGridWndClass"),
// las barras "HScrollBar"/"VScrollBar" o sueltas "ThunderHScrollBar"/"ThunderVScrollBar",
// las de tipo "ScrollBar" o de dentro de un área con desplazamiento "ScrollBar"; los
// demás, la clase de Qt.
QString ClaseDeVentana(const QWidget* w);

// SendMessage: WM_VSCROLL (línea arriba o abajo en la barra lParam o, con 0, en la
// vertical del control). Otros mensajes no hacen nada. Devuelve 0.
long EnviarMensaje(QWidget* w, long uMsg, std::int32_t wParam, std::intptr_t lParam);

} // namespace kit_mw

// Objeto cuyos métodos se llaman por su ordinal, contado desde el último (1).
class ObjetoRetrollamada
{
public:
    virtual ~ObjetoRetrollamada() = default;
    virtual bool TieneMetodo(int nOrdinal) const = 0;
    // Manejador de mensajes de una ventana subclasificada.
    virtual void LlamarManejador(int nOrdinal, bool bBefore, bool& bHandled, long& lReturn, QWidget* lng_hWnd,
                                 long uMsg, std::int32_t wParam, std::int32_t lParam, long& lParamUser) = 0;
    // Método llamado como retrollamada con sus parámetros.
    virtual long LlamarMetodo(int nOrdinal, const std::vector<long>& parametros) = 0;
};

// Retrollamada devuelta por scb_SetCallbackAddr.
class Retrollamada
{
public:
    int CantidadParametros() const { return m_parametros; }
    // Llama al método con los primeros CantidadParametros() valores (los que falten valen 0).
    long operator()(const std::vector<long>& parametros) const;

private:
    friend class clsMW;
    Retrollamada(ObjetoRetrollamada* dueno, int ordinal, int parametros)
        : m_dueno(dueno), m_ordinal(ordinal), m_parametros(parametros) {}
    ObjetoRetrollamada* m_dueno;
    int m_ordinal;
    int m_parametros;
};

class clsMW : public QObject, public ObjetoRetrollamada
{
    Q_OBJECT
public:
    explicit clsMW(QObject* parent = nullptr);
    ~clsMW() override;

    // Subclasifica la ventana y registra WM_MOUSEWHEEL antes de su procedimiento.
    void InitMouseWheel(QWidget* lhWnd);

    // ---- Subclasificación ----
    bool ssc_Subclass(QWidget* lng_hWnd, long lParamUser = 0, int nOrdinal = 1,
                      ObjetoRetrollamada* oCallback = nullptr, bool bIdeSafety = true, bool bUnicode = false);
    void ssc_AddMsg(QWidget* lng_hWnd, int When, std::initializer_list<long> mensajes);
    void ssc_DelMsg(QWidget* lng_hWnd, int When, std::initializer_list<long> mensajes);
    // El procedimiento propio del widget con un mensaje, sin pasar por el manejador.
    long ssc_CallOrigWndProc(QWidget* lng_hWnd, long uMsg, std::int32_t wParam, std::intptr_t lParam);
    long ssc_GetData(QWidget* lng_hWnd);
    void ssc_SetData(QWidget* lng_hWnd, long lParamUser);
    void ssc_UnSubclass(QWidget* lng_hWnd);
    void ssc_Terminate();
    bool ssc_EstaSubclasificada(QWidget* lng_hWnd) const;

    // ---- Retrollamadas ----
    const Retrollamada* scb_SetCallbackAddr(int nParamCount, int nOrdinal = 1, ObjetoRetrollamada* oCallback = nullptr);
    void scb_ReleaseCallback(int nOrdinal);
    void scb_TerminateCallbacks();

    bool TieneMetodo(int nOrdinal) const override;
    void LlamarManejador(int nOrdinal, bool bBefore, bool& bHandled, long& lReturn, QWidget* lng_hWnd, long uMsg,
                         std::int32_t wParam, std::int32_t lParam, long& lParamUser) override;
    long LlamarMetodo(int nOrdinal, const std::vector<long>& parametros) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TablaMensajes
    {
        int cuenta = 0; // ALL_MESSAGES: todos
        long mensajes[kit_mw::MSG_ENTRIES] = {};
        bool Contiene(long uMsg) const;
    };
    struct Ventana
    {
        QPointer<QWidget> widget;
        QWidget* hWnd = nullptr;
        ObjetoRetrollamada* dueno = nullptr;
        int ordinal = 1;
        long usuario = 0;
        bool unicode = false;
        int anidado = 0;
        bool liberar = false;
        bool restaurada = false;
        bool reenviando = false;
        TablaMensajes antes;
        TablaMensajes despues;
        QMetaObject::Connection destruccion;
        QList<QPointer<QObject>> objetos; // el widget y, si tiene, su área visible
    };
    enum TipoThunk { IDX_SUBCLASS = 1, IDX_CALLBACK = 2 };

    void zWndProc1(bool bBefore, bool& bHandled, long& lReturn, QWidget* lng_hWnd, long uMsg, std::int32_t wParam,
                   std::int32_t lParam, long& lParamUser);
    void zAddMsg(long uMsg, TablaMensajes& tabla, int When);
    void zDelMsg(long uMsg, TablaMensajes& tabla, int When);
    void zCambiarMsg(QWidget* lng_hWnd, int When, std::initializer_list<long> mensajes,
                     void (clsMW::*cambio)(long, TablaMensajes&, int));
    // La ventana o la retrollamada de la clave; nullptr tras informar el error.
    void* zMap_VFunction(int tipo, std::intptr_t id);
    Ventana* zVentana(QWidget* lng_hWnd);
    void zError(const QString& rutina, const QString& mensaje);
    // Despacha un mensaje del evento (nulo: WM_DESTROY) que llegó al objeto.
    // Devuelve si el evento ya quedó atendido.
    bool zDespachar(const std::shared_ptr<Ventana>& v, const kit_mw::MensajeVentana& m, QObject* objeto,
                    QEvent* evento);
    void zRestaurar(Ventana& v);

    std::optional<std::map<std::intptr_t, std::shared_ptr<Ventana>>> m_ventanas;
    std::optional<std::map<std::intptr_t, std::unique_ptr<Retrollamada>>> m_retrollamadas;
    std::map<QObject*, std::intptr_t> m_porObjeto; // objetos filtrados y su ventana
};
