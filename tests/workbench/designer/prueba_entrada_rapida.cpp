// Entrada más rápida que el programa en el formulario principal: lo escrito de corrido en la
// grilla de parámetros queda en sus celdas y un segundo clic en el árbol durante la carga de la
// consulta no la carga dos veces a la vez.
#include "tests/TecleoRapido.h"
#include "tests/workbench/designer/DisenadorConsultas.h"

#include "platform/ui/MSHFlexGrid.h"

#include <QLineEdit>

namespace {

class EntradaRapida : public DisenadorConsultas
{
protected:
    FrmDervolaPrueba& Mostrada()
    {
        FrmDervolaPrueba& f = Cargar();
        f.show();
        HastaQuieto();
        return f;
    }
    static QStringList Parametros(const FrmDervola& f)
    {
        QStringList filas;
        for (int r = 1; r < f.GridParametros->Rows(); ++r)
            filas << f.GridParametros->TextMatrix(r, 0) + u'|' + f.GridParametros->TextMatrix(r, 2);
        return filas;
    }
};

TEST_F(EntradaRapida, LoEscritoDeCorridoEnLaGrillaDeParametrosQuedaEnSusCeldas)
{
    FrmDervolaPrueba& f = Mostrada();
    ClicNodo(QStringLiteral("0101"));
    HastaQuieto();
    ASSERT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|"}));
    ASSERT_EQ(f.focusWidget(), f.GridParametros);
    ASSERT_EQ(f.GridParametros->Row(), 1);
    ASSERT_EQ(f.GridParametros->Col(), 2);

    // Una letra no abre la celda de la fecha; el valor, Enter, el código y Enter, todo en la cola.
    PostearTecleo(f.windowHandle(), QStringLiteral("x01/11/2026\r00012\r"));
    HastaQuieto();
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|01/11/2026", "Codigo|00012"}));
    EXPECT_TRUE(f.txtEdit->isHidden());
}

TEST_F(EntradaRapida, UnSegundoClicEnElArbolMientrasCargaLaConsultaLlegaDespues)
{
    FrmDervolaPrueba& f = Mostrada();
    ui::Node* nodo = f.TreeV->NodoPorClave(QStringLiteral("A0101"));
    f.TreeV->scrollToItem(nodo);
    HastaQuieto();
    const QPoint centro = f.TreeV->visualItemRect(nodo).center();
    PostearClic(f.TreeV->viewport(), centro);
    PostearClic(f.TreeV->viewport(), centro);
    HastaQuieto();
    EXPECT_EQ(f.TreeV->SelectedItem()->Key(), "A0101");
    EXPECT_EQ(Parametros(f), QStringList({"Fecha|", "Codigo|"}));
}

} // namespace
