#include "platform/ui/TeclasVb.h"

#include <QKeyEvent>

namespace ui {

int CodigoTeclaVb(int teclaQt, Qt::KeyboardModifiers modificadores)
{
    if (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z)
        return 'A' + (teclaQt - Qt::Key_A);
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F24)
        return vbKeyF1 + (teclaQt - Qt::Key_F1);
    if (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9)
        return (modificadores & Qt::KeypadModifier) ? 96 + (teclaQt - Qt::Key_0) : '0' + (teclaQt - Qt::Key_0);
    switch (teclaQt) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Plus: return (modificadores & Qt::KeypadModifier) ? vbKeyAdd : 187;
    case Qt::Key_Minus: return (modificadores & Qt::KeypadModifier) ? vbKeySubtract : 189;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Slash: return (modificadores & Qt::KeypadModifier) ? 111 : 191;
    default: return 0;
    }
}

int CodigoTeclaVb(const QKeyEvent* evento)
{
    return evento ? CodigoTeclaVb(evento->key(), evento->modifiers()) : 0;
}

int CaracterVb(const QKeyEvent* evento)
{
    if (!evento || evento->text().isEmpty())
        return 0;
    const char16_t c = evento->text().at(0).unicode();
    if (c == 0x7F)
        return 0;
    // Ctrl con una letra da su carácter de control (Ctrl+A = 1), como en Windows.
    const Qt::KeyboardModifiers m = evento->modifiers();
    const char16_t minuscula = c | 0x20;
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && minuscula >= u'a' && minuscula <= u'z')
        return c & 0x1F;
    return c;
}

int ShiftVb(Qt::KeyboardModifiers modificadores)
{
    int shift = 0;
    if (modificadores & Qt::ShiftModifier)
        shift |= vbShiftMask;
    if (modificadores & Qt::ControlModifier)
        shift |= vbCtrlMask;
    if (modificadores & Qt::AltModifier)
        shift |= vbAltMask;
    return shift;
}

namespace {
// La marca va en un bit de la hora del evento que ninguna hora real usa.
constexpr quint64 kTeclaAtendida = quint64(1) << 62;
} // namespace

void MarcarTeclaAtendida(QKeyEvent* evento)
{
    evento->setTimestamp(evento->timestamp() | kTeclaAtendida);
}

bool TeclaAtendida(const QKeyEvent* evento)
{
    return (evento->timestamp() & kTeclaAtendida) != 0;
}

} // namespace ui
