#pragma once
// Filtro de teclas de las cajas de la cabecera del formulario principal y largo de un texto.
#include <QString>
#include <cstdint>

// Con el interruptor encendido, TeclaPermitida pasa a mayúsculas las letras, cifras y puntos.
// Nada del sistema lo enciende.
inline bool gFiltraTeclas = false;

// Código (0 a 255, Windows-1252) que debe usar quien llama en lugar de la tecla: la letra en
// mayúscula cuando el interruptor está encendido y el carácter es del alfabeto del filtro; si
// no, la tecla sin cambios.
std::int16_t TeclaPermitida(const std::int16_t& KeyAscii);

// Cantidad de caracteres del texto; la marca no se lee.
std::int32_t LargoTexto(const QString& Texto, const bool& Marca);
