// Barra de comandos: propiedades con sus topes y sinónimos, y el juego guardado.
#include "EntornoBarra.h"
#include "uikit/BolsaPropiedades.h"
#include "uikit/UtilVex.h"
#include "uikit/UtilVexIconos.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QThread>

// Each case gets a fresh bar, initialised as a new control, plus a list of the property names it
// announces. Values are set through one property and read back through the same one, a synonym or
// the item state, which shows the limits and the links between them. The saved-set cases carry a
// BolsaPropiedades into a second bar, whose result depends on the entries present and on
// RX500pr.INI. The last two cases leave the bar aside and exercise the image loader with files
// written on the spot.
class PropiedadesBarra : public EntornoBarra
{
protected:
    void SetUp() override
    {
        EntornoBarra::SetUp();
        barra = std::make_unique<UtilVex>();
        barra->UserControl_InitProperties();
        // Hooked after UserControl_InitProperties, so names announced while initialising never
        // reach reportadas.
        barra->Evento_PropertyChanged = [this](const QString& n) { reportadas << n; };
    }
    void TearDown() override
    {
        // The bar goes first, while the environment that the base class set up still exists.
        barra.reset();
        EntornoBarra::TearDown();
    }
    std::unique_ptr<UtilVex> barra;
    QStringList reportadas;
};

TEST_F(PropiedadesBarra, ValoresDeUnaInstanciaNueva)
{
    EXPECT_EQ(barra->ItemHeight(), 520);
    EXPECT_EQ(barra->ItemGap(), 0);
    EXPECT_EQ(barra->TopOffset(), 10);
    EXPECT_EQ(barra->IconPx(), 42);
    // IconSize is the same measure as IconPx at 15 units per pixel: 42 * 15 = 630.
    EXPECT_EQ(barra->IconSize(), 630);
    EXPECT_TRUE(barra->ShowCaptions());
    EXPECT_TRUE(barra->AutoOrientacion());
    EXPECT_TRUE(barra->ImpresoraCheckable());
    EXPECT_FALSE(barra->CompartirCheckable());
    EXPECT_TRUE(vb::CBool(barra->Enabled()));
    EXPECT_EQ(barra->Estado().mCount, 19);
    // Sin RX500pr.INI la biblioteca responde 0: paleta 1.
    EXPECT_EQ(barra->Estilo(), 1);
}

TEST_F(PropiedadesBarra, TopesYSinonimos)
{
    // Out-of-range values are moved to the nearest limit, not rejected: 300 rises to 480, a gap of
    // -500 stops at -300 and a group gap of -10 becomes 0.
    barra->ItemHeight(300);
    EXPECT_EQ(barra->ItemHeight(), 480);
    barra->ItemGap(-500);
    EXPECT_EQ(barra->ItemGap(), -300);
    barra->GroupGap(-10);
    EXPECT_EQ(barra->GroupGap(), 0);
    reportadas.clear();
    // A zero IconSize is ignored without any notice, whereas a zero IconPx further down brings
    // back the default 42.
    barra->IconSize(0);
    EXPECT_TRUE(reportadas.isEmpty());
    EXPECT_EQ(barra->IconPx(), 42);
    barra->IconSize(300);
    EXPECT_EQ(barra->IconPx(), 20);
    EXPECT_EQ(barra->IconSize(), 300);
    barra->IconPx(0);
    EXPECT_EQ(barra->IconPx(), 42);
    EXPECT_EQ(barra->IconSize(), 630);
    reportadas.clear();
    barra->TamanoIcono(10);
    barra->SeparacionBotones(45);
    barra->TopBotones(70);
    // A synonym announces the main property first and then its own name, so one assignment gives
    // two notices. The main name for the separation is ButtonGap, although ItemGap reads the same
    // value.
    EXPECT_EQ(reportadas, QStringList({"IconPx", "TamanoIcono", "ButtonGap", "SeparacionBotones", "TopOffset", "TopBotones"}));
    EXPECT_EQ(barra->ItemGap(), 45);
    EXPECT_EQ(barra->TopOffset(), 70);
    barra->GroupBreakTag(" grabar ");
    EXPECT_EQ(barra->GroupBreakAfterTag(), "GRABAR");
    // Choosing an orientation by hand switches off the automatic one, which a new instance has on.
    barra->Horizontal(true);
    EXPECT_FALSE(barra->AutoOrientacion());
    barra->ImpresoraCheckable(false);
    // An item that is not checkable refuses the check, so the checkable property has to be set
    // before the checked one.
    barra->ImpresoraChecked(true);
    EXPECT_FALSE(barra->ImpresoraChecked());
    barra->CompartirCheckable(true);
    barra->CompartirChecked(true);
    EXPECT_TRUE(barra->ItemChecked("COMPARTIR"));
}

TEST_F(PropiedadesBarra, ParesPorClave)
{
    EXPECT_FALSE(vb::CBool(barra->CajaEnabled()));
    barra->CajaEnabled(true);
    EXPECT_FALSE(vb::CBool(barra->CajaEnabled()));
    barra->ConsultaEnabled(false);
    EXPECT_FALSE(vb::CBool(barra->consultarEnabled()));
    barra->PlanillaVisible(vb::Variant("Verdadero"));
    EXPECT_TRUE(barra->ItemVisible("PLANILLA"));
    try {
        // Text that cannot be read as a Boolean raises error 13 before the item changes, so GRABAR
        // is still enabled afterwards.
        barra->GrabarEnabled(vb::Variant("quizas"));
        FAIL() << "sin error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.Number(), 13);
    }
    EXPECT_TRUE(barra->ItemEnabled("GRABAR"));
    barra->ClearItems();
    EXPECT_TRUE(vb::CBool(barra->NuevoEnabled()));
    // After ClearItems and one property read the bar holds 19 items, as many as a new instance.
    EXPECT_EQ(barra->Estado().mCount, 19);
    EXPECT_THROW(barra->Enabled(vb::Variant("x")), vb::VbError);
}

TEST_F(PropiedadesBarra, ThemeContraEstilo)
{
    Escribir("RX500pr.INI", "[OPERADOR1Styles]\r\nStyles=2\r\n[OTROStyles]\r\nStyles=0\r\n");
    barra->Estilo(1);
    EXPECT_EQ(barra->Estilo(), 1);
    EXPECT_EQ(barra->NormalBackColor(), 0xCC8A60);
    // 9 is not kept as a style; what comes back is 2, the Styles value stored under
    // OPERADOR1Styles.
    barra->Estilo(9);
    EXPECT_EQ(barra->Estilo(), 2);
    barra->Theme(1);
    EXPECT_EQ(barra->Theme(), 3);
    // The name is trimmed, and changing it brings in that user's own section: Styles=0 for OTRO
    // reads as style 1.
    barra->ContextUserName(" otro ");
    EXPECT_EQ(barra->ContextUserName(), "otro");
    EXPECT_EQ(barra->Estilo(), 1);
}

TEST_F(PropiedadesBarra, JuegoGuardadoIdaYVuelta)
{
    Escribir("RX500pr.INI", "[KiroGestion]\r\nPathSistema=C:\\Kiro\r\n");
    barra->ItemHeight(600);
    barra->ButtonGap(45);
    barra->TopOffset(25);
    barra->GroupGap(100);
    barra->GroupBreakAfterTag("borrar");
    barra->IconPx(24);
    barra->SoloTitulo(true);
    barra->ContextDbName("empresa1");
    barra->CompartirCheckable(true);
    barra->SetItemEnabled("GRABAR", false);
    barra->SetItemVisible("PLANILLA", true);
    BolsaPropiedades bolsa;
    barra->UserControl_WriteProperties(bolsa);
    EXPECT_FALSE(bolsa.Contiene("Enabled"));
    EXPECT_EQ(vb::CLng(bolsa.ReadProperty("itemheight")), 600);
    // The terms add up to 66 names, so a change in the set of saved properties must be matched
    // here.
    EXPECT_EQ(bolsa.Nombres().count(), 1 + 4 + 3 + 2 + 2 + 2 + 1 + 1 + 1 + 46 + 3);

    UtilVex otra;
    otra.UserControl_ReadProperties(bolsa);
    EXPECT_EQ(otra.ItemHeight(), 600);
    EXPECT_EQ(otra.ItemGap(), 45);
    EXPECT_EQ(otra.TopOffset(), 25);
    EXPECT_EQ(otra.GroupGap(), 100);
    EXPECT_EQ(otra.GroupBreakAfterTag(), "BORRAR");
    EXPECT_EQ(otra.IconPx(), 24);
    EXPECT_EQ(otra.IconSize(), 360);
    EXPECT_TRUE(otra.SoloTitulo());
    EXPECT_EQ(otra.ContextDbName(), "empresa1");
    EXPECT_TRUE(otra.CompartirCheckable());
    EXPECT_FALSE(otra.ItemEnabled("GRABAR"));
    EXPECT_TRUE(otra.ItemVisible("PLANILLA"));
    EXPECT_FALSE(otra.ItemVisible("CLIENTE"));
    // The folder comes from PathSistema in the INI file, not from the bag, with its backslashes
    // turned into slashes.
    EXPECT_EQ(otra.ImageFolder(), "C:/Kiro/img_menu/");
    EXPECT_EQ(otra.Estado().mUpdateDepth, 0);
}

TEST_F(PropiedadesBarra, EntradasDeSeparacionYTamano)
{
    struct Caso {
        std::vector<std::pair<QString, vb::Variant>> entradas;
        double gap;
    };
    // A saved ItemGap of 30 on its own counts as 0, but it stands when ButtonGap is saved too; 12
    // is kept as it is. The lower limit of -300 also holds for values that come from the bag.
    const Caso casos[] = {
        {{{"ItemGap", 30}}, 0},
        {{{"ItemGap", 30}, {"ButtonGap", 30}}, 30},
        {{{"SeparacionBotones", -500}}, -300},
        {{{"itemgap", 12}}, 12},
        {{}, 0},
    };
    for (const Caso& c : casos) {
        BolsaPropiedades bolsa;
        for (const auto& [n, v] : c.entradas)
            bolsa.WriteProperty(n, v);
        UtilVex otra;
        otra.UserControl_ReadProperties(bolsa);
        EXPECT_EQ(otra.ItemGap(), c.gap);
    }
    BolsaPropiedades vacia;
    UtilVex otra;
    otra.UserControl_ReadProperties(vacia);
    // A missing icon size gives 32 pixels, not the 42 of a new instance; a stored zero, tried
    // below, does give 42.
    EXPECT_EQ(otra.IconPx(), 32);
    EXPECT_EQ(otra.IconSize(), 480);
    EXPECT_EQ(otra.ImageFolder(), dir.path() + "/img_menu/");
    BolsaPropiedades cero;
    cero.WriteProperty("IconPx", 0);
    otra.UserControl_ReadProperties(cero);
    EXPECT_EQ(otra.IconPx(), 42);
    EXPECT_EQ(otra.IconSize(), 630);
}

TEST_F(PropiedadesBarra, ImagenGuardadaSeRenuevaAlCambiarElArchivo)
{
    EscribirPng("img/a.png", 4, 4, Qt::red);
    EXPECT_EQ(utilvex::ImagenDeArchivo(Ruta("img/a.png")).pixelColor(0, 0), QColor(Qt::red));
    QThread::msleep(20);
    EscribirPng("img/a.png", 6, 6, Qt::blue);
    QFile f(Ruta("img/a.png"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The modification time is pushed five seconds ahead so that it differs from the first file's
    // even where the file system keeps coarse times. Opening with ReadWrite leaves the PNG content
    // intact.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    const QImage nueva = utilvex::ImagenDeArchivo(Ruta("img/a.png"));
    EXPECT_EQ(nueva.width(), 6);
    EXPECT_EQ(nueva.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(PropiedadesBarra, ImagenDemasiadoGrandeNoSeDecodifica)
{
    EscribirPng("img/ancha.png", 5000, 1, Qt::red);
    EscribirPng("img/justa.png", 4096, 1, Qt::red);
    // A refused image and a missing file give the same null result; a width of 4096 is still
    // accepted.
    EXPECT_TRUE(utilvex::ImagenDeArchivo(Ruta("img/ancha.png")).isNull());
    EXPECT_EQ(utilvex::ImagenDeArchivo(Ruta("img/justa.png")).width(), 4096);
    EXPECT_TRUE(utilvex::ImagenDeArchivo(Ruta("img/falta.png")).isNull());
}
