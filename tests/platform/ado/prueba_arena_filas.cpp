// La arena de las filas de un resultado: piezas alineadas que no se pisan, también las
// grandes y las que caen en trozos reciclados de otra arena.
#include "platform/ado/ArenaFilas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Pieza
{
    char* p;
    size_t largo;
    char marca;
};

// Pide piezas de tamaños variados (algunas más grandes que un trozo), las llena con una
// marca y comprueba después que todas siguen intactas.
void LlenarYRevisar(ado::ArenaFilas& arena, char base)
{
    std::vector<Pieza> piezas;
    for (int k = 0; k < 3000; ++k) {
        const size_t largo = k % 500 == 499 ? ado::ArenaFilas::kTrozo + 17 : size_t(1 + k * 37 % 4099);
        const size_t alineacion = k % 2 ? 8 : 1;
        char* p = arena.Pedir(largo, alineacion);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alineacion, 0u) << k;
        const char marca = char(base + k % 50);
        std::memset(p, marca, largo);
        piezas.push_back({p, largo, marca});
    }
    for (const Pieza& pieza : piezas)
        for (size_t i = 0; i < pieza.largo; ++i)
            ASSERT_EQ(pieza.p[i], pieza.marca);
}

TEST(ArenaFilas, LasPiezasNoSePisanNiAlReciclarTrozos)
{
    {
        ado::ArenaFilas primera;
        LlenarYRevisar(primera, 'a');
    }
    ado::ArenaFilas segunda;
    ado::ArenaFilas tercera;
    LlenarYRevisar(segunda, 'A');
    LlenarYRevisar(tercera, '0');
}

} // namespace
