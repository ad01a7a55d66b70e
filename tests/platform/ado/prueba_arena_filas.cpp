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

// Un resultado chico toma un trozo chico; los trozos crecen al doble de lo tomado hasta
// 128 KiB, y desde ahí siguen de a uno grande.
TEST(ArenaFilas, LosTrozosEmpiezanChicosYCrecenHastaElGrande)
{
    ado::ArenaFilas chica;
    for (int k = 0; k < 100; ++k)
        chica.Pedir(50, 8);
    EXPECT_EQ(chica.BytesTomados(), ado::ArenaFilas::kPrimerTrozo);
    // Una pieza que no entra en el trozo chico siguiente lleva a uno chico que la contenga.
    ado::ArenaFilas bloque;
    bloque.Pedir(40000, 8);
    EXPECT_EQ(bloque.BytesTomados(), 64u * 1024);
    bloque.Pedir(30000, 8);
    EXPECT_EQ(bloque.BytesTomados(), 64u * 1024 + 64u * 1024);

    ado::ArenaFilas arena;
    std::vector<size_t> crecimientos;
    size_t antes = 0;
    while (crecimientos.size() < 7) {
        std::memset(arena.Pedir(1000, 8), 'x', 1000);
        if (arena.BytesTomados() != antes) {
            crecimientos.push_back(arena.BytesTomados() - antes);
            antes = arena.BytesTomados();
        }
    }
    const size_t k = 1024;
    EXPECT_EQ(crecimientos, (std::vector<size_t>{16 * k, 16 * k, 32 * k, 64 * k, 128 * k, 2048 * k, 2048 * k}));
}

} // namespace
