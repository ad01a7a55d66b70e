#pragma once
// Al cerrarse una ventana modal, el foco vuelve a la ventana que estaba activa cuando se abrió.
// Con un gestor de ventanas lo hace el gestor; sin él nadie se lo devolvía y lo que se escribía
// después de cerrar una caja no llegaba a ninguna ventana.

namespace ui {

// Instala el filtro en la aplicación (una vez).
void InstalarFocoDeVuelta();

} // namespace ui
