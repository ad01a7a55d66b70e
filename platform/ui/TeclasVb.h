#pragma once
// Códigos de tecla de VB (KeyCode) y estado de Mayús/Ctrl/Alt (Shift).
#include <Qt>

class QKeyEvent;

namespace ui {

inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyAdd = 107;       // "+" del teclado numérico
inline constexpr int vbKeySubtract = 109;  // "-" del teclado numérico
inline constexpr int vbKeyF1 = 112;        // F1 a F12: 112 a 123
inline constexpr int vbKeyF5 = 116;
inline constexpr int vbKeyF12 = 123;

inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// KeyCode de VB de una tecla de Qt (0 si no tiene). Las letras dan su
// mayúscula y las cifras su carácter, como en Windows.
int CodigoTeclaVb(int teclaQt, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
int CodigoTeclaVb(const QKeyEvent* evento);
// KeyAscii de VB de una tecla de Qt: su carácter; Ctrl con una letra, su carácter de control
// (Ctrl+A = 1); 0 cuando VB no da KeyPress (Supr, cuyo texto en Qt es U+007F, y las teclas
// sin carácter).
int CaracterVb(const QKeyEvent* evento);
// Argumento Shift de KeyDown: suma de vbShiftMask, vbCtrlMask y vbAltMask.
int ShiftVb(Qt::KeyboardModifiers modificadores);

// Qt entrega una misma pulsación más de una vez a los filtros de un formulario: sube por los
// contenedores si el control no la toma, y la ven el filtro de la aplicación y el del control.
// El formulario marca la que atiende y pasa por alto las entregas ya marcadas.
void MarcarTeclaAtendida(QKeyEvent* evento);
bool TeclaAtendida(const QKeyEvent* evento);

} // namespace ui
