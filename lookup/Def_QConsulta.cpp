/*
 * Two independent helpers: a key filter that upper-cases typed characters, and a text length.
 */
#include "lookup/Def_QConsulta.h"

#include "platform/vb/Cadenas.h"

namespace {

const QString kAlfabeto = QStringLiteral("0123456789.ABCDEFGHIJKLMNÑOPQRSTUVWXYZ.abcdefghijklmnñopqrstuvwxyz");

} // namespace

std::int16_t TeclaPermitida(const std::int16_t& KeyAscii)
{
    if (!gFiltraTeclas || KeyAscii < 0 || KeyAscii > 255)
        return KeyAscii;
    const QString caracter = vb::Chr(KeyAscii);
    // A digit or dot is in the alphabet but comes back unchanged; "a" (97) returns 65.
    if (!kAlfabeto.contains(caracter, Qt::CaseInsensitive))
        return KeyAscii;
    return static_cast<std::int16_t>(vb::Asc(caracter.toUpper()));
}

std::int32_t LargoTexto(const QString& Texto, const bool& Marca)
{
    return static_cast<std::int32_t>(Texto.size());
}
