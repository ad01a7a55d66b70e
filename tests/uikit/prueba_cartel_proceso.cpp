// La ventana de progreso del proceso (gCartel) informa el aborto en gCancelado.
#include "core/ModGlobal.h"
#include "platform/ui/InteraccionGuionada.h"
#include "uikit/Dll_Display.h"
#include "uikit/Lbf_CtrlDisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Hidden windows are listed too, because topLevelWidgets does not filter by visibility. An empty
// list therefore means that no window object is left, not just that none is on screen.
QList<Lbf_CtrlDisplay*> Ventanas()
{
    QList<Lbf_CtrlDisplay*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Lbf_CtrlDisplay*>(w))
            ventanas << v;
    return ventanas;
}

// The reset runs on both sides of the test: before it, so gCartel starts with no object, and after
// it, so a true left in gCancelado does not reach the next test.
class CartelDelProceso : public ::testing::Test
{
protected:
    void SetUp() override { ReiniciarGlobalesParaPruebas(); }
    void TearDown() override { ReiniciarGlobalesParaPruebas(); }
};

TEST_F(CartelDelProceso, ElAbortoLlegaAGCanceladoHastaCerrarLaVentana)
{
    // Existe has to be asked before the first use through the arrow, since that use brings the
    // object into being.
    EXPECT_FALSE(gCartel.Existe());
    gCartel->CartelInicio(QStringLiteral("Exportando a Excel..."), true);
    ASSERT_EQ(Ventanas().size(), 1);
    Lbf_CtrlDisplay* v = Ventanas().front();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(ui::Guion().Mostrados(), QStringList{"Lbf_CtrlDisplay"});

    // Un valor anterior de quien llama se pisa mientras no se abortó.
    gCancelado = true;
    gCartel->CartelMostrar(gCancelado, vb::Variant(QStringLiteral("Exportando fila 1")));
    EXPECT_FALSE(gCancelado);

    // click() runs its slots before returning, so the very next CartelMostrar already reports the
    // abort. The second turn of the loop shows that the mark is not consumed by being read.
    v->CmdDisplayCancelar->click();
    for (const char* linea : {"Exportando fila 2", "Exportando fila 3"}) {
        gCartel->CartelMostrar(gCancelado, vb::Variant(QString::fromLatin1(linea)));
        EXPECT_TRUE(gCancelado) << linea;
        EXPECT_EQ(v->LblCtrol[0]->text(), QString::fromLatin1(linea));
    }

    // Cerrada y abierta de nuevo: sin aborto.
    gCartel->CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());
    gCartel->CartelInicio(QStringLiteral("Exportando a Excel..."), true);
    gCartel->CartelMostrar(gCancelado);
    EXPECT_FALSE(gCancelado);
    gCartel->CartelCerrar();
    EXPECT_TRUE(Ventanas().isEmpty());
}

} // namespace
