// Valores de VB puestos por código: casillas (0, 1, 2) con su click, opciones y ListIndex.
#include "platform/ui/ValorControlVb.h"

#include "tests/Soporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(ValorControlVb, CasillaLevantaSuClickSoloAlCambiar)
{
    QCheckBox casilla;
    int clicks = 0;
    QObject::connect(&casilla, &QCheckBox::clicked, [&] { ++clicks; });
    struct Caso {
        int valor;
        Qt::CheckState estado;
        int clicks;
    };
    for (const Caso c : {Caso{1, Qt::Checked, 1}, Caso{1, Qt::Checked, 1}, Caso{2, Qt::PartiallyChecked, 2},
                         Caso{0, Qt::Unchecked, 3}}) {
        ui::EstablecerValorCasilla(&casilla, c.valor);
        EXPECT_EQ(casilla.checkState(), c.estado) << c.valor;
        EXPECT_EQ(ui::ValorCasilla(&casilla), c.valor);
        EXPECT_EQ(clicks, c.clicks) << c.valor;
    }
    EXPECT_EQ(NUMERO_ERROR_VB(ui::EstablecerValorCasilla(&casilla, 3)), 380);
}

TEST(ValorControlVb, OpcionSeDesmarcaAunEnGrupoExclusivo)
{
    QWidget padre;
    auto* a = new QRadioButton(&padre);
    auto* b = new QRadioButton(&padre);
    int clicks = 0;
    QObject::connect(a, &QRadioButton::clicked, [&] { ++clicks; });
    ui::EstablecerValorOpcion(a, true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(clicks, 1);
    ui::EstablecerValorOpcion(a, false);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(a->autoExclusive());
    EXPECT_EQ(clicks, 1);
}

TEST(ValorControlVb, ListIndexLevantaSuClickYFueraDeLaListaEsError)
{
    QComboBox lista;
    lista.addItems({QStringLiteral("a"), QStringLiteral("b")});
    QList<int> clicks;
    QObject::connect(&lista, &QComboBox::activated, [&](int i) { clicks << i; });
    ui::EstablecerListIndex(&lista, 1);
    ui::EstablecerListIndex(&lista, 1);
    EXPECT_EQ(lista.currentIndex(), 1);
    ui::EstablecerListIndex(&lista, -1);
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_EQ(NUMERO_ERROR_VB(ui::EstablecerListIndex(&lista, 2)), 380);
    EXPECT_EQ(lista.currentIndex(), -1);
    EXPECT_EQ(clicks, (QList<int>{1, -1}));
}
