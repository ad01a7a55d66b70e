#pragma once
// Paletas de la barra de comandos y cuentas sobre colores azul-verde-rojo.
namespace utilvex {

struct Paleta {
    long Normal;
    long Activo;
    long Barra;
};

// Paleta del estilo 1 a 5 (otro número: la 2).
Paleta PaletaDeEstilo(int estilo);
// Aspecto oscuro de barra lateral.
inline constexpr Paleta kPaletaVSCode{0x343434, 0x4A4A4A, 0xFFFFFF};

short ClampByte(short v);
// Suma "delta" a cada canal, recortado a 0..255.
long ShiftColor(long color, short delta);
// (299 R + 587 G + 114 B) \ 1000 por encima de 204.
bool IsLightColor(long color);
long Rojo(long color);
long Verde(long color);
long Azul(long color);

// Fondo de los ítems normales y del control.
long EffectiveNormalBack(long normal, bool soloTitulo, int estilo);
// Fondo del ítem activo o bajo el mouse.
long EffectiveActiveBack(long normal, long activo, bool soloTitulo, int estilo);
// Banda del control más allá de la tira de ítems.
long HoverBackColor(long normal, bool soloTitulo, int estilo);

} // namespace utilvex
