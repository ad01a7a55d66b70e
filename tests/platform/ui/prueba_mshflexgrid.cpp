// Grilla MSHFlexGrid: dimensiones, TextMatrix, anchos en twips y colores de las celdas fijas.
#include "platform/ui/MSHFlexGrid.h"

#include "platform/ui/ControlesVb.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QHeaderView>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(MSHFlexGrid, ValoresPorOmisionYTipoVb)
{
    ui::MSHFlexGrid g;
    EXPECT_EQ(ui::TipoVb(&g), QStringLiteral("MSHFlexGrid"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.BackColorFixed(), 0x8000000F);
    EXPECT_EQ(g.ForeColorFixed(), 0x80000012);
    EXPECT_EQ(g.GridColor(), 0xC0C0C0);
    EXPECT_EQ(g.GridColorFixed(), 0);
    // The titles live in ordinary cells of the fixed row 0, so Qt's own header stays hidden.
    EXPECT_TRUE(g.horizontalHeader()->isHidden());
}

TEST(MSHFlexGrid, TextMatrixYAnchosEnTwips)
{
    ui::MSHFlexGrid g;
    // With an argument these methods set the value and without one they read it. Sizes include the
    // fixed cells, so 5 by 4 makes (4, 3) the last cell.
    g.Rows(5);
    g.Cols(4);
    g.TextMatrix(0, 1, QStringLiteral("Código"));
    g.TextMatrix(4, 3, QStringLiteral("O'Brien"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Código"));
    EXPECT_EQ(g.TextMatrix(4, 3), QStringLiteral("O'Brien"));
    EXPECT_EQ(g.TextMatrix(2, 2), QString());

    g.ColWidth(2, 1234); // no es múltiplo de 15: se devuelve lo puesto
    EXPECT_EQ(g.ColWidth(2), 1234);
    EXPECT_EQ(g.columnWidth(2), ui::TwipsAPixeles(1234));
    g.ColWidth(3, 0);
    EXPECT_EQ(g.ColWidth(3), 0);
    EXPECT_EQ(g.columnWidth(3), 0);
    g.ColWidth(1, 1500);
    EXPECT_EQ(g.columnWidth(1), 100);

    // Achicar y volver a agrandar conserva el texto de lo que queda.
    g.Cols(3);
    EXPECT_EQ(g.Cols(), 3);
    // Going from four columns to three drops only column 3; column 2 keeps its exact twips.
    EXPECT_EQ(g.ColWidth(2), 1234);
    g.Rows(3);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Código"));
}

TEST(MSHFlexGrid, FueraDeRangoEsError)
{
    ui::MSHFlexGrid g;
    struct Caso {
        int fila, columna;
    };
    // A new grid is 2 by 2, so valid indexes are 0 and 1. Each case breaks a single limit, once
    // below and once above for row and column.
    for (const Caso c : {Caso{-1, 0}, Caso{2, 0}, Caso{0, -1}, Caso{0, 2}}) {
        try {
            g.TextMatrix(c.fila, c.columna, QStringLiteral("x"));
            // Reached only if no error was thrown, and then reports which pair was accepted.
            ADD_FAILURE() << c.fila << "," << c.columna;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number(), 381);
        }
    }
    EXPECT_THROW(g.ColWidth(5, 100), vb::VbError);
    EXPECT_THROW(g.Rows(0), vb::VbError); // menos filas que las fijas
}

TEST(MSHFlexGrid, ColoresDeLasCeldasFijas)
{
    ui::MSHFlexGrid g;
    g.Rows(3);
    g.Cols(3);
    g.BackColorFixed(0x8B4513);
    g.ForeColorFixed(0xFFFFFF);
    g.GridColor(0x00FF00);
    g.GridColorFixed(0x0000FF);
    EXPECT_EQ(g.BackColorFixed(), 0x8B4513);
    EXPECT_EQ(g.GridColor(), 0x00FF00);
    EXPECT_EQ(g.GridColorFixed(), 0x0000FF);
    EXPECT_EQ(g.item(0, 2)->background().color(), ui::ColorBGR(0x8B4513));
    EXPECT_EQ(g.item(2, 0)->foreground().color(), QColor(255, 255, 255));
    g.TextMatrix(2, 2, QStringLiteral("dato"));
    // Writing text in a normal cell must not give it the fixed background: it keeps no brush of
    // its own.
    EXPECT_EQ(g.item(2, 2)->background().style(), Qt::NoBrush);
    EXPECT_TRUE(g.styleSheet().contains(QStringLiteral("#00ff00")));

    // Sin columna fija la primera columna deja de pintarse como fija.
    g.FixedCols(0);
    EXPECT_EQ(g.item(2, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(g.item(1, 0)->background().style(), Qt::NoBrush);
    // Cell (0, 0) still belongs to the fixed row, so it keeps the colour that column 0 loses below
    // it.
    EXPECT_EQ(g.item(0, 0)->background().color(), ui::ColorBGR(0x8B4513));
}

TEST(MSHFlexGrid, TopRowSigueAlDesplazamiento)
{
    ui::MSHFlexGrid g;
    // Kept small so that 50 rows do not fit and there is something to scroll.
    g.resize(200, 100);
    g.Rows(50);
    g.show();
    // Row 0 is fixed and does not scroll, so the first top row is 1.
    EXPECT_EQ(g.TopRow(), 1);
    g.TopRow(10);
    // The scroll bar uses the same numbering as TopRow, with nothing subtracted for the fixed row.
    EXPECT_EQ(g.verticalScrollBar()->value(), 10);
    EXPECT_EQ(g.TopRow(), 10);
}
