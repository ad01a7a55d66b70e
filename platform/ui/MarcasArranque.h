#pragma once
// Marcas de tiempo del arranque, para medirlo. Sólo escriben con la variable de entorno
// DERVOLA_MARCAS_ARRANQUE puesta: las marcas van a stderr ("marca <nombre> <ms>") y la línea
// de programa listo a stdout ("DERVOLA_LISTO <ms>"); los milisegundos cuentan desde la primera
// marca del proceso. Sin la variable no escriben nada.
#include <functional>

class QWindow;

namespace ui {

bool MarcasArranqueActivas();
void MarcaArranque(const char* nombre);
// La línea de listo, una sola vez por proceso.
void MarcaListo();
// Llama una vez a `alPintarse` cuando la ventana ya está expuesta y pintada.
void AlPintarseLaVentana(QWindow* ventana, std::function<void()> alPintarse);

} // namespace ui
