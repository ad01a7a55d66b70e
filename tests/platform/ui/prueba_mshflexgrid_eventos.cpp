// Grilla MSHFlexGrid: alineaciones, eventos de celda, foco, teclado y ratón.
#include "platform/ui/MSHFlexGrid.h"

#include "platform/ui/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

struct Anotador
{
    QStringList eventos;
    void Conectar(ui::MSHFlexGrid& g)
    {
        g.AlClick = [this] { eventos << QStringLiteral("Click"); };
        g.AlDblClick = [this] { eventos << QStringLiteral("DblClick"); };
        g.AlGotFocus = [this] { eventos << QStringLiteral("GotFocus"); };
        g.AlLeaveCell = [this, &g] { eventos << QStringLiteral("LeaveCell %1,%2").arg(g.Row()).arg(g.Col()); };
        g.AlEnterCell = [this, &g] { eventos << QStringLiteral("EnterCell %1,%2").arg(g.Row()).arg(g.Col()); };
        g.AlKeyPress = [this](int& k) { eventos << QStringLiteral("KeyPress %1").arg(k); };
        g.AlKeyDown = [this](int& k, int s) { eventos << QStringLiteral("KeyDown %1 %2").arg(k).arg(s); };
        g.AlMouseDown = [this](int b, int s, float, float) { eventos << QStringLiteral("MouseDown %1 %2").arg(b).arg(s); };
    }
};

} // namespace

TEST(MSHFlexGridEventos, AlineacionesDeColumnaYDeCelda)
{
    ui::MSHFlexGrid g;
    g.Rows(3);
    g.Cols(3);
    g.FixedCols(0);
    g.TextMatrix(1, 0, QStringLiteral("a"));
    g.TextMatrix(0, 0, QStringLiteral("título"));
    const std::pair<int, Qt::Alignment> casos[] = {
        {0, Qt::AlignLeft | Qt::AlignTop},      {1, Qt::AlignLeft | Qt::AlignVCenter},
        {2, Qt::AlignLeft | Qt::AlignBottom},   {4, Qt::AlignHCenter | Qt::AlignVCenter},
        {6, Qt::AlignRight | Qt::AlignTop},     {8, Qt::AlignRight | Qt::AlignBottom},
        {9, Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const auto& [codigo, esperada] : casos) {
        g.ColAlignment(0, codigo);
        EXPECT_EQ(g.ColAlignment(0), codigo);
        EXPECT_EQ(g.item(1, 0)->textAlignment(), int(esperada)) << codigo;
        // Una celda que se crea después toma la de su columna; la fila fija no.
        g.TextMatrix(2, 0, QStringLiteral("b"));
        EXPECT_EQ(g.item(2, 0)->textAlignment(), int(esperada)) << codigo;
        EXPECT_EQ(g.item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    // CellAlignment y CellFontBold van de Col a ColSel en la fila actual y mandan sobre la columna.
    g.Row(0);
    g.Col(0);
    g.ColSel(2);
    g.CellAlignment(4);
    g.CellFontBold(true);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g.item(0, c)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        EXPECT_TRUE(g.item(0, c)->font().bold());
    }
    EXPECT_EQ(g.CellAlignment(), 4);
    g.ColAlignment(0, 6);
    EXPECT_EQ(g.item(0, 0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_THROW(g.ColAlignment(0, 10), vb::VbError);
}

TEST(MSHFlexGridEventos, CeldaFocoTecladoYRaton)
{
    ui::MSHFlexGrid g;
    g.resize(600, 300);
    g.Rows(4);
    g.Cols(3);
    g.ColWidth(0, 1500);
    Anotador a;
    a.Conectar(g);

    // Cambiar de celda por código da LeaveCell y EnterCell; la misma celda, nada.
    g.Row(2);
    g.Col(2);
    g.Col(2);
    EXPECT_EQ(a.eventos, QStringList({"LeaveCell 1,1", "EnterCell 2,1", "LeaveCell 2,1", "EnterCell 2,2"}));
    // Desde el borde del control (el marco cuenta), para poner un editor encima.
    EXPECT_EQ(g.CellLeft(), long(ui::PixelesATwips(g.viewport()->x() + g.columnWidth(0) + g.columnWidth(1))));
    EXPECT_EQ(g.CellWidth(), long(ui::PixelesATwips(g.columnWidth(2))));
    EXPECT_EQ(g.CellTop(), long(ui::PixelesATwips(g.viewport()->y() + g.rowHeight(0) + g.rowHeight(1))));
    EXPECT_EQ(g.Height(), long(ui::PixelesATwips(300)));

    // GotFocus una vez hasta que otro control toma el foco.
    a.eventos.clear();
    g.SetFocus();
    g.SetFocus();
    g.FocoPerdido();
    g.SetFocus();
    EXPECT_EQ(a.eventos, QStringList({"GotFocus", "GotFocus"}));

    // Una letra: KeyDown con su código de VB y KeyPress con el carácter; la flecha abajo mueve.
    a.eventos.clear();
    QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QCoreApplication::sendEvent(&g, &letra);
    QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &abajo);
    QCoreApplication::sendEvent(&g, &abajo);
    EXPECT_EQ(a.eventos, QStringList({"KeyDown 65 1", "KeyPress 65", "KeyDown 40 0", "LeaveCell 2,2", "EnterCell 3,2",
                                      "KeyDown 40 0"}));

    // El botón derecho sobre una celda la hace actual y da MouseDown y Click.
    a.eventos.clear();
    const QPoint centro = g.visualRect(g.model()->index(1, 1)).center();
    QMouseEvent clic(QEvent::MouseButtonPress, centro, g.viewport()->mapToGlobal(centro), Qt::RightButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &clic);
    EXPECT_EQ(a.eventos, QStringList({"LeaveCell 3,2", "EnterCell 1,1", "MouseDown 2 0", "Click"}));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
}
