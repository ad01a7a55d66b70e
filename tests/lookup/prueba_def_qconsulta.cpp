// Filtro de teclas de la cabecera y largo de un texto.
#include "lookup/Def_QConsulta.h"

#include <gtest/gtest.h>

namespace {

struct CasoTecla
{
    bool filtra;
    std::int16_t tecla;
    std::int16_t esperado;
};

class FiltroTeclas : public ::testing::Test
{
protected:
    // The switch is global, so it is turned off again after each test; the next one counts on
    // finding it off.
    void TearDown() override { gFiltraTeclas = false; }
};

TEST_F(FiltroTeclas, ApagadoDejaTodoYEncendidoPasaAMayusculas)
{
    EXPECT_FALSE(gFiltraTeclas); // nada lo enciende
    // Letters go to their capitals, including 241 (ñ) to 209 (Ñ). Digits, signs, control codes and
    // existing capitals stay as they are.
    const CasoTecla casos[] = {
        {false, 97, 97},  {false, 241, 241}, {false, 8, 8},    {false, 45, 45},
        {true, 97, 65},   {true, 241, 209},  {true, 53, 53},   {true, 46, 46},
        {true, 45, 45},   {true, 8, 8},      {true, 13, 13},   {true, 65, 65},
        {true, 122, 90},  {true, 209, 209},  {true, 231, 231}, // ç no es del alfabeto
    };
    for (const CasoTecla& c : casos) {
        gFiltraTeclas = c.filtra;
        // A copy that is not const, so that a function changing its argument would be noticed
        // below.
        std::int16_t tecla = c.tecla;
        EXPECT_EQ(TeclaPermitida(tecla), c.esperado) << "tecla " << c.tecla << " filtro " << c.filtra;
        EXPECT_EQ(tecla, c.tecla); // el argumento no cambia
    }
}

TEST_F(FiltroTeclas, ApagadoDevuelveCadaCodigo)
{
    for (int codigo = 0; codigo <= 255; ++codigo) {
        const std::int16_t tecla = static_cast<std::int16_t>(codigo);
        EXPECT_EQ(TeclaPermitida(tecla), tecla);
    }
}

TEST(LargoTexto, CuentaCaracteres)
{
    EXPECT_EQ(LargoTexto(QStringLiteral("Obteniendo los valores posibles"), true), 31);
    EXPECT_EQ(LargoTexto(QString(), false), 0);
    // Counts characters, not bytes: the ñ takes two bytes in UTF-8 but adds one to the length.
    EXPECT_EQ(LargoTexto(QStringLiteral("Año"), false), 3);
}

} // namespace
