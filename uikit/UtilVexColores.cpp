/*
 * Supplies the bar's palettes and the arithmetic that turns stored colours into effective ones.
 * Colours hold red in the low byte, then green, then blue. The Effective functions replace light
 * colours with palette ones, and the hover colour is the effective normal one lightened.
 */
#include "uikit/UtilVexColores.h"

namespace utilvex {

Paleta PaletaDeEstilo(int estilo)
{
    switch (estilo) {
    case 1: return {0xCC8A60, 0xAA4E14, 0xF5CDAA};
    case 3: return {0x879BA0, 0x697D82, 0x464646};
    case 4: return {0x968587, 0x7D6769, 0x964B23};
    case 5: return {0x7A7A7A, 0x585858, 0xD4D4D4};
    default: return {0x2A2A2A, 0x3B3B3B, 0xCCCCCC};
    }
}

short ClampByte(short v)
{
    if (v < 0)
        return 0;
    if (v >= 256)
        return 255;
    return v;
}

long Rojo(long color) { return color & 255; }
long Verde(long color) { return (color / 256) & 255; }
long Azul(long color) { return (color / 65536) & 255; }

long ShiftColor(long color, short delta)
{
    const long r = ClampByte(static_cast<short>(Rojo(color) + delta));
    const long g = ClampByte(static_cast<short>(Verde(color) + delta));
    const long b = ClampByte(static_cast<short>(Azul(color) + delta));
    return r + 256 * g + 65536 * b;
}

bool IsLightColor(long color)
{
    // The division is integral and the limit itself is not light: 0xCCCCCC gives exactly 204 and
    // stays, while 0xCDCDCD gives 205 and counts as light.
    return (299 * Rojo(color) + 587 * Verde(color) + 114 * Azul(color)) / 1000 > 204;
}

long EffectiveNormalBack(long normal, bool soloTitulo, int estilo)
{
    if (soloTitulo && IsLightColor(normal))
        return PaletaDeEstilo(estilo).Normal;
    return normal;
}

long EffectiveActiveBack(long normal, long activo, bool soloTitulo, int estilo)
{
    if (!soloTitulo)
        return normal;
    if (IsLightColor(normal) || IsLightColor(activo))
        return PaletaDeEstilo(estilo).Activo;
    return activo;
}

long HoverBackColor(long normal, bool soloTitulo, int estilo)
{
    // For 0x2A2A2A each channel goes from 42 to 70, giving 0x464646.
    return ShiftColor(EffectiveNormalBack(normal, soloTitulo, estilo), 28);
}

} // namespace utilvex
