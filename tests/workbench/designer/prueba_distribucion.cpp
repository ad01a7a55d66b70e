// Distribución en twips, divisor, primera activación y descarga del formulario principal.
#include "tests/workbench/designer/FormularioPrincipal.h"

#include "platform/kirovex2/ArchivoIni.h"
#include "platform/ui/Conversiones.h"
#include "platform/ui/ControlesVb.h"
#include "platform/ui/MSHFlexGrid.h"
#include "platform/ui/Terminar.h"
#include "platform/vb/Conversiones.h"

#include "workbench/designer/EditorSQL.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QGroupBox>
#include <QTabWidget>

namespace {

using ui::Guion;

// Section of RX500pr.INI that the tests write and read back; the form has to use the same one for
// a stored position to reach it.
const QString kSeccion = QStringLiteral("DISTRIBUIDORA DEL SUR");

// The tests lay out a hidden form of known size, then call its event handlers by hand and compare
// positions in twips. The divider picNivel ties the areas together: moving it shifts the result
// grids and resizes the tabs and tree above them. Its position goes to the INI on unload and comes
// back on the first activation, so tests that need a stored value write it before Form_Activate.
class Distribucion : public FormularioPrincipal
{
protected:
    // Formulario oculto de W x H twips, maximizado y distribuido.
    FrmDervolaPrueba& Distribuido(double W, double H)
    {
        FrmDervolaPrueba& f = SinCarga();
        // At 15 twips per pixel, 15000 x 9000 becomes 1000 x 600 pixels. Size and state are set
        // before Form_Resize because the layout depends on both.
        f.resize(ui::TwipsAPixeles(W), ui::TwipsAPixeles(H));
        f.setWindowState(Qt::WindowMaximized);
        f.Form_Resize();
        return f;
    }
    static std::array<double, 4> G(FrmDervola& f, QWidget* w)
    {
        const GeometriaTwips g = f.Twips(w);
        return {g.Left, g.Top, g.Width, g.Height};
    }
    QString Ini(const QString& clave) const
    {
        // The default "<falta>" tells a key that was never written from one stored empty.
        return gIni->LeerClaveIni(QStringLiteral("RX500pr.INI"), kSeccion, clave, QStringLiteral("<falta>"));
    }
};

TEST_F(Distribucion, MaximizadaEnTwips)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    using A = std::array<double, 4>;
    // Array order is Left, Top, Width, Height. The header ends at 975, and the tree takes 6000 of
    // the 15000 width.
    EXPECT_EQ(G(f, f.UtilVex1), (A{0, 0, 15000, 975}));
    EXPECT_EQ(G(f, f.TreeV), (A{0, 975, 6000, 3375}));
    EXPECT_EQ(G(f, f.Frame1), (A{6000, 975, 8800, 1215}));
    // The tabs start where Frame1 ends, 975 + 1215 = 2190, and stop 50 above the grid: 2190 + 2260
    // = 4450.
    EXPECT_EQ(G(f, f.SSTab1), (A{6000, 2190, 8800, 2260}));
    EXPECT_EQ(f.Twips(f.txtFields[2]).Width, 7480);
    EXPECT_EQ(G(f, f.txtscript), (A{0, 350, 8750, 1860}));
    EXPECT_EQ(G(f, f.FrameFechaRango), (A{0, 350, 8750, 700}));
    EXPECT_EQ(G(f, f.GridParametros), (A{0, 1100, 8750, 1110}));
    EXPECT_EQ(G(f, f.GridTConsultas), (A{0, 350, 8750, 1860}));
    // The grid starts at half the height, 9000 / 2 = 4500, and leaves 850 below it: 9000 - 4500 -
    // 850 = 3650. wbGrid shares its corner but is 300 shorter, and the divider sits 60 higher.
    EXPECT_EQ(G(f, f.MsFlexGrid), (A{0, 4500, 14800, 3650}));
    EXPECT_EQ(G(f, f.wbGrid()), (A{0, 4500, 14800, 3350}));
    EXPECT_EQ(G(f, f.picNivel), (A{10, 4440, 14800, 105}));
    EXPECT_EQ(f.Twips(f.CmdRefresh).Left, 5655);
    EXPECT_EQ(f.SSTab1->currentIndex(), 0);
    // Los pixeles siguen a los twips (15 por pixel).
    EXPECT_EQ(f.wbGrid()->geometry(), QRect(0, 300, 987, 223));
    // Pixels are rounded to the nearest while the twips stay exact: 10 / 15 gives 1 and 14800 / 15
    // gives 987.
    EXPECT_EQ(f.picNivel->geometry(), QRect(1, 296, 987, 7));
    EXPECT_TRUE(f.MsFlexGrid->isHidden());
}

TEST_F(Distribucion, UnaVentanaNormalSeMaximizaSinDistribuir)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    f.resize(ui::TwipsAPixeles(12000), ui::TwipsAPixeles(6000));
    f.setWindowState(Qt::WindowNoState);
    // Maximizing is left to the event loop, so the old position must still hold until
    // processEvents runs.
    EXPECT_EQ(f.Twips(f.MsFlexGrid).Top, 4500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    // Ya maximizada, la zona de resultados vuelve a la mitad.
    EXPECT_EQ(f.Twips(f.MsFlexGrid).Top, 3000);
    EXPECT_EQ(f.Twips(f.UtilVex1).Width, 12000);
}

TEST_F(Distribucion, ElDivisorNoSubeDelCuartoDelFormulario)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    // Soltar sin haber apretado no mueve nada.
    f.picNivel_MouseUp(1, 0, 0, -1000);
    EXPECT_EQ(f.Twips(f.MsFlexGrid).Top, 4500);

    f.picNivel_MouseDown(1, 0, 0, 30);
    EXPECT_TRUE(f.ArrastrandoNivel());
    EXPECT_EQ(ui::BackColor(f.picNivel), 0);
    // 500 por encima de la línea del cuarto (2250): queda en ella.
    f.picNivel_MouseUp(1, 0, 0, 1750 - 4500);
    EXPECT_FALSE(f.ArrastrandoNivel());
    using A = std::array<double, 4>;
    // The height follows the new top: 9000 - 2250 - 850 = 5900, so the lower edge stays at 8150.
    EXPECT_EQ(G(f, f.MsFlexGrid), (A{0, 2250, 14800, 5900}));
    EXPECT_EQ(f.Twips(f.picNivel).Top, 2190);
    EXPECT_EQ(G(f, f.wbGrid()), (A{0, 2250, 14800, 5600}));
    // Only 10 is left for the tabs: 2250 - 50 - 2190.
    EXPECT_EQ(f.Twips(f.SSTab1).Height, 10);
    EXPECT_EQ(f.Twips(f.TreeV).Height, 9000 - 975 - 5900 - 1000);

    // Hacia abajo no hay límite.
    f.picNivel_MouseDown(1, 0, 0, 0);
    // The offset is added to the grid's current top: 2250 + 6000 = 8250.
    f.picNivel_MouseUp(1, 0, 0, 6000);
    EXPECT_EQ(f.Twips(f.MsFlexGrid).Top, 8250);
}

TEST_F(Distribucion, LaPrimeraActivacionPoneElDivisorGuardado)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    gIni->GrabarClaveIni(QStringLiteral("RX500pr.INI"), kSeccion, QStringLiteral("Posicion_ADMIN"), QStringLiteral("1200"));
    // The stored value is applied to divider and grid alike, so both land on 1200 without the
    // usual gap of 60.
    f.Form_Activate();
    using A = std::array<double, 4>;
    // Sin el piso del cuarto: 1200 queda.
    EXPECT_EQ(f.Twips(f.picNivel).Top, 1200);
    EXPECT_EQ(G(f, f.MsFlexGrid), (A{0, 1200, 14800, 6950}));
    EXPECT_EQ(f.Twips(f.wbGrid()).Height, 6650);

    // Una segunda activación no hace nada.
    gIni->GrabarClaveIni(QStringLiteral("RX500pr.INI"), kSeccion, QStringLiteral("Posicion_ADMIN"), QStringLiteral("3000"));
    f.Form_Activate();
    EXPECT_EQ(f.Twips(f.MsFlexGrid).Top, 1200);
}

TEST_F(Distribucion, SinValorGuardadoLaMitadYConUnoQueNoEsNumeroDondeEstaba)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    // The key ends in the user's name, so OTRO has no stored position and Posicion_ADMIN is not
    // consulted.
    gUsuarioSistema = QStringLiteral("OTRO");
    f.Form_Activate();
    EXPECT_EQ(f.Twips(f.MsFlexGrid).Top, 4500);
    EXPECT_EQ(f.Twips(f.picNivel).Top, 4500);

    FrmDervolaPrueba& g = Distribuido(15000, 9000);
    gIni->GrabarClaveIni(QStringLiteral("RX500pr.INI"), kSeccion, QStringLiteral("Posicion_ADMIN"), QStringLiteral("x"));
    g.Form_Activate();
    // 4440 is where the layout had left the divider; the grid moves up to it, whereas a missing
    // key gives 4500.
    EXPECT_EQ(g.Twips(g.picNivel).Top, 4440);
    EXPECT_EQ(g.Twips(g.MsFlexGrid).Top, 4440);
}

TEST_F(Distribucion, LaDescargaGuardaElPuestoYTermina)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    gClaveValidada = QStringLiteral("0101");
    f.m_scriptPendiente = true;
    // The expected box and its answer must be queued before the call that opens it. The trailing
    // blank is part of the expected text.
    Guion()
        .EsperarMsgBox(ui::vbNo)
        .Texto(QStringLiteral("Falta generar el script de la consulta, desea generarlo antes de grabar? "))
        .Estilo(ui::vbYesNo)
        .Titulo(QStringLiteral("Atencion"));
    int cancelar = 0;
    // The end of the program arrives as an exception, so the checks after it prove that saving,
    // clearing the key and hiding the form all happen before the exit.
    EXPECT_THROW(f.Form_Unload(cancelar), ui::ProgramaTerminado);
    EXPECT_TRUE(f.llamadas.isEmpty());
    EXPECT_EQ(cancelar, 0);
    // What is saved is the divider's top, 4440, not the grid's 4500.
    EXPECT_EQ(Ini(QStringLiteral("Posicion_ADMIN")), "4440");
    EXPECT_EQ(Ini(QStringLiteral("Mostrar Treeview")), vb::CStr(vb::Variant(false)));
    EXPECT_TRUE(gClaveValidada.isEmpty());
    EXPECT_TRUE(f.isHidden());
}

TEST_F(Distribucion, CerrarGeneraElScriptConSiYTermina)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    f.picNivel_MouseDown(1, 0, 0, 0);
    f.picNivel_MouseUp(1, 0, 0, 1000);
    f.m_scriptPendiente = true;
    Guion().EsperarMsgBox(ui::vbYes);
    EXPECT_THROW(f.UtilVex1_click(QStringLiteral("CERRAR")), ui::ProgramaTerminado);
    // Answering yes runs CmdSQL once before the exit; with no, the list of calls stays empty.
    EXPECT_EQ(f.llamadas, QStringList({"CmdSQL|"}));
    // The drag takes the grid to 4500 + 1000 = 5500, and the divider rests 60 above it.
    EXPECT_EQ(Ini(QStringLiteral("Posicion_ADMIN")), "5440");
}

TEST_F(Distribucion, ArbolVisibleYSolapas)
{
    FrmDervolaPrueba& f = Distribuido(15000, 9000);
    f.Treev_Estado(false);
    EXPECT_TRUE(f.TreeV->isHidden());
    EXPECT_FALSE(f.ArbolVisible());
    EXPECT_EQ(f.Twips(f.UtilVex1).Left, 0);
    EXPECT_EQ(f.Twips(f.Frame1).Left, 0);
    f.Treev_Estado(true);
    EXPECT_FALSE(f.TreeV->isHidden());
    EXPECT_TRUE(f.ArbolVisible());
    // The toolbar goes 100 beyond the tree's width of 6000, while Frame1 starts right at that
    // width.
    EXPECT_EQ(f.Twips(f.UtilVex1).Left, 6100);
    // El marco de la cabecera lo vuelve a ubicar la distribución del formulario maximizado.
    EXPECT_EQ(f.Twips(f.Frame1).Left, f.Twips(f.TreeV).Width);
    EXPECT_GT(f.TreeV->CantidadNodos(), 1);

    // Solapas: la 1 muestra el editor; la 2 vuelve el asistente a "Campos"; dejar la 3 con el
    // nombre en blanco no pregunta nada.
    f.SSTab2->setCurrentIndex(2);
    // SSTab2 was moved to page 2 first, so its later return to 0 can be noticed.
    f.SSTab1->setCurrentIndex(1);
    // isHidden is used because the form itself is never shown: isVisible would be false for every
    // child.
    EXPECT_FALSE(f.txtscript->isHidden());
    f.SSTab1->setCurrentIndex(2);
    EXPECT_TRUE(f.txtscript->isHidden());
    EXPECT_EQ(f.SSTab2->currentIndex(), 0);
    f.SSTab1->setCurrentIndex(3);
    f.SSTab1->setCurrentIndex(0);
    EXPECT_TRUE(Guion().Cajas().empty());
}

} // namespace
