// Ubicación de los nodos del árbol de consultas y texto de LIKE exacto (sin base).
#include "workbench/designer/FrmDervola.h"

#include "tests/Soporte.h"

namespace {

TEST(UbicarNodos, SigueLosLargosDeLosCodigosEnOrden)
{
    const std::vector<std::pair<QString, QString>> filas = {
        {"01", "Ventas"}, {"0101", "Ventas por mes"}, {"0101001", "Detalle"}, {"0102", "Otra"},
        {"0201", "Sin padre"}, {"02", "Articulos"},
    };
    const std::vector<NodoArbol> esperado = {
        {"A", 4, "A01", "01 - Ventas"},
        {"A01", 4, "A0101", "0101 - Ventas por mes"},
        {"A0101", 4, "A0101001", "0101001 - Detalle"},
        {"A0101", 2, "A0102", "0102 - Otra"},
        // Sin 02 guardado, 0201 queda al lado de 0102, bajo 01.
        {"A0102", 2, "A0201", "0201 - Sin padre"},
        {"A01", 2, "A02", "02 - Articulos"},
    };
    EXPECT_EQ(UbicarNodosArbol(filas), esperado);
    EXPECT_TRUE(UbicarNodosArbol({}).empty());
}

TEST(LiteralLike, LosComodinesSoloCoincidenConsigoMismos)
{
    const std::pair<QString, QString> casos[] = {
        {"0101", "0101"}, {"%", "[%]"}, {"01_", "01[_]"}, {"[a]", "[[]a]"}, {"a%b_c[", "a[%]b[_]c[[]"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(LiteralLikeExacto(texto), esperado);
}

} // namespace
