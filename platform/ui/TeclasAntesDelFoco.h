#pragma once
// Teclas escritas entre que se muestra una ventana modal y que el sistema de ventanas le da el
// foco (X11).
//
// Mostrada la ventana modal, Qt bloquea la de atrás; pero el servidor X sigue mandando las teclas
// a la ventana que tenía el foco hasta que la nueva lo recibe, y Qt las descarta. Con un teclado
// rápido o un lector de códigos, lo escrito justo después de la tecla que abre la ventana se
// perdía. Esas teclas se guardan y, cuando la ventana modal tiene el foco, se le vuelven a mandar
// por el servidor, en su orden, detrás de lo que la entrada retenida le entregue primero. Vale para
// las ventanas que se abren como caja modal por la interacción (las que abre una tecla o un clic).

namespace ui {

// Instala el filtro en la aplicación si corre sobre X11 (xcb); en otras plataformas no hace nada.
void InstalarTeclasAntesDelFoco();

} // namespace ui
