// Grilla MSHFlexGrid dibujada: las celdas de una fila con alineación arriba y abajo muestran
// su texto de una línea a la misma altura.
#include "platform/ui/MSHFlexGrid.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Primera y última fila de píxeles oscuros (texto) dentro de un rectángulo; {-1, -1} sin texto.
std::pair<int, int> FilasConTexto(const QImage& imagen, const QRect& r)
{
    int primera = -1;
    int ultima = -1;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 2; x < r.right() - 1; ++x)
            if (qGray(imagen.pixel(x, y)) < 100) {
                if (primera < 0)
                    primera = y;
                ultima = y;
                break;
            }
    return {primera, ultima};
}

} // namespace

TEST(MSHFlexGridDibujo, UnaLineaArribaYAbajoQuedanALaMismaAltura)
{
    ui::MSHFlexGrid g;
    g.resize(400, 200);
    g.Rows(2);
    g.Cols(3);
    g.FixedCols(0);
    g.FixedRows(1);
    g.RowHeightMin(600);
    for (int c = 0; c < 3; ++c)
        g.ColWidth(c, 1800);
    // Como la grilla de parámetros: izquierda arriba, izquierda abajo, izquierda arriba.
    g.ColAlignment(0, 0);
    g.ColAlignment(1, 2);
    g.ColAlignment(2, 0);
    for (int c = 0; c < 3; ++c)
        g.TextMatrix(1, c, QStringLiteral("Ag >="));
    g.show();
    const QImage imagen = g.grab().toImage();
    const auto arriba = FilasConTexto(imagen, g.visualRect(g.model()->index(1, 0)));
    ASSERT_GE(arriba.first, 0);
    EXPECT_EQ(FilasConTexto(imagen, g.visualRect(g.model()->index(1, 1))), arriba);
    EXPECT_EQ(FilasConTexto(imagen, g.visualRect(g.model()->index(1, 2))), arriba);
    // La alineación pedida se sigue leyendo igual.
    EXPECT_EQ(g.ColAlignment(1), 2);
}
