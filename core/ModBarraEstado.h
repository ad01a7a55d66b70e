#pragma once
// Llenado de la barra de estado de la ventana principal con los datos de la sesión.
#include <QString>

class BarraEstado;

// Versión del programa: mayor, menor y revisión, leídas de la versión de la aplicación
// ("1.0.106"); las que faltan valen 0.
struct VersionPrograma
{
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};
VersionPrograma VersionDelPrograma();

// Llena la barra con la sesión (una vez: el panel SERVER con texto la marca llena) y el
// mensaje; se asegura de que la caja de la sesión exista en V_TA_CAJAS. No informa nada.
void ConfiguraBarraEstado(BarraEstado& Barra, const QString& Mensaje);
