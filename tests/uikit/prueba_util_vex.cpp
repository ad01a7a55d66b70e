// Barra de comandos: almacén de ítems por clave, teclas de función y eventos.
#include "EntornoBarra.h"
#include "uikit/UtilVex.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QTest>

namespace {

// Both handlers append to one list, so a test sees not just which events fired but their order,
// such as CheckClick before click.
struct Registro {
    QStringList eventos;
    // The handlers capture this, so the record must stay at its address for as long as the bar can
    // raise events.
    void Conectar(UtilVex& barra)
    {
        barra.Evento_click = [this](QString& clave) {
            eventos << "click:" + clave;
            // The click key arrives by reference. Overwriting it here lets a later check prove
            // that the change does not reach the stored mTag.
            clave = "CAMBIADA";
        };
        barra.Evento_CheckClick = [this](const QString& clave, bool marcado) {
            eventos << "CheckClick:" + clave + (marcado ? ":1" : ":0");
        };
    }
};

// Stops at mCount because the store also holds unused slots beyond it. The result keeps item
// order, so comparing lists also checks the order.
QStringList Visibles(const UtilVex& barra)
{
    QStringList claves;
    const auto& e = barra.Estado();
    for (int i = 0; i < e.mCount; ++i)
        if (e.items[i].mVisible)
            claves << e.items[i].mTag;
    return claves;
}

// The layout is kept in twips while QTest clicks in pixels, hence the conversion before taking the
// centre.
QPoint CentroCaja(const UtilVex& barra, int i)
{
    const QRectF r = barra.Estado().lugares[i].caja.r;
    return ui::RectTwips(r.x(), r.y(), r.width(), r.height()).center();
}

} // namespace

class BarraComandos : public EntornoBarra
{
protected:
    void SetUp() override
    {
        EntornoBarra::SetUp();
        barra = std::make_unique<UtilVex>();
        // The bar is sized before its properties are initialised, and it is taller than wide.
        barra->resize(60, 600);
        barra->UserControl_InitProperties();
        registro.Conectar(*barra);
    }
    void TearDown() override
    {
        // The bar goes before the base environment is taken down, and before registro, whose
        // address its handlers hold.
        barra.reset();
        EntornoBarra::TearDown();
    }
    std::unique_ptr<UtilVex> barra;
    Registro registro;
};

TEST_F(BarraComandos, JuegoEstandar)
{
    const auto& e = barra->Estado();
    EXPECT_EQ(e.mCount, 19);
    // mCount is a number of items and mUpper is the last slot index, so 19 items fill slots 0 to
    // 18 exactly.
    EXPECT_EQ(e.mUpper, 18);
    EXPECT_EQ(Visibles(*barra),
              QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
    // The loop covers hidden items too: being hidden does not make an item disabled.
    for (int i = 0; i < e.mCount; ++i)
        EXPECT_TRUE(e.items[i].mEnabled) << i;
    EXPECT_EQ(e.items[14].mCaption, "Procesar con I.A.");
    EXPECT_EQ(e.items[14].mToolTip, "Procesar con inteligencia artificial");
    EXPECT_EQ(e.items[5].mToolTip, "Cancelar edicion en curso");
    EXPECT_EQ(e.items[11].mTag, "CAJERO");
    EXPECT_EQ(e.items[11].mCaption, "Caja");
}

TEST_F(BarraComandos, AgregarActualizaPorClaveYElClicLlevaLaClave)
{
    barra->SetItemEnabled("NUEVO", true);
    // The key is matched trimmed and without regard to case, so this rewrites slot 0 and the count
    // stays at 19. The stored tag is the trimmed text as given, and the empty third argument
    // leaves the caption as tooltip.
    ASSERT_TRUE(barra->AddItem(" nuevo ", "Alta", ""));
    const auto& e = barra->Estado();
    EXPECT_EQ(e.mCount, 19);
    EXPECT_EQ(e.items[0].mTag, "nuevo");
    EXPECT_EQ(e.items[0].mCaption, "Alta");
    EXPECT_EQ(e.items[0].mToolTip, "Alta");
    EXPECT_TRUE(e.items[0].mVisible);
    EXPECT_TRUE(e.items[0].mEnabled);

    barra->show();
    const QPoint p = CentroCaja(*barra, 0);
    QTest::mouseClick(barra.get(), Qt::LeftButton, {}, p);
    // The event carries the key in upper case although the slot holds "nuevo".
    EXPECT_EQ(registro.eventos, QStringList({"click:NUEVO"}));
    EXPECT_EQ(e.items[0].mTag, "nuevo");
    EXPECT_EQ(e.mActive, 0);
}

TEST_F(BarraComandos, CrecimientoYLimpieza)
{
    auto& e = barra->Estado();
    // The twentieth item does not fit in 19 slots. The store doubles to 38, so the last index
    // becomes 37.
    ASSERT_TRUE(barra->AddItem("VEINTE", "Veinte"));
    EXPECT_EQ(e.mCount, 20);
    EXPECT_EQ(e.mUpper, 37);
    EXPECT_EQ(e.mLoadedUpper, 37);
    // Slot 37 holds no item yet, but growth has already given it its defaults: hidden, with the
    // standard attention colour.
    EXPECT_FALSE(e.items[37].mVisible);
    EXPECT_EQ(e.items[37].mAttentionColor, 0x4040DC);

    EXPECT_FALSE(barra->AddItem("   ", "x"));
    EXPECT_EQ(e.mCount, 20);

    // Clearing resets the count but keeps the 38 slots, and the next item starts again at slot 0.
    barra->ClearItems();
    EXPECT_EQ(e.mCount, 0);
    EXPECT_EQ(e.mUpper, 37);
    ASSERT_TRUE(barra->AddItem("OTRO", "Otro"));
    EXPECT_EQ(e.items[0].mTag, "OTRO");
    EXPECT_EQ(barra->Estado().FindItem(" otro"), 0);
}

TEST_F(BarraComandos, DesbordaPasando32767YElAlmacenQuedaComoEstaba)
{
    utilvex::UtilVexEstado e;
    e.EnsureCapacity(18);
    // 19 slots doubled ten times are 19456, so the last index is exactly 19455. The next doubling
    // would need index 38911, which is past 32767.
    e.EnsureCapacity(19455);
    EXPECT_EQ(e.mUpper, 19455);
    e.items[5].mTag = "X";
    try {
        e.EnsureCapacity(19456);
        FAIL() << "sin error";
    } catch (const vb::VbError& error) {
        // Number 6 is the Visual Basic overflow error.
        EXPECT_EQ(error.Number(), 6);
    }
    // The failed growth must leave index, size and contents as they were.
    EXPECT_EQ(e.mUpper, 19455);
    EXPECT_EQ(e.items.size(), 19456u);
    EXPECT_EQ(e.items[5].mTag, "X");
}

TEST_F(BarraComandos, OperacionesDeItems)
{
    // A negative badge count is stored as 0.
    barra->SetItemBadge("nuevo", -3);
    EXPECT_EQ(barra->Estado().items[0].mBadge, 0);
    barra->SetItemAttention("NUEVO", true);
    EXPECT_TRUE(barra->ItemAviso("nuevo"));
    EXPECT_EQ(barra->Estado().items[0].mAttentionColor, 0x4040DC);
    barra->SetItemAviso("NUEVO", true, 0x00FF00);
    EXPECT_EQ(barra->Estado().items[0].mAttentionColor, 0x00FF00);
    EXPECT_FALSE(barra->SetItemIcon("NUEVO", "/tmp/x.png"));
    EXPECT_FALSE(barra->ItemVisible("NOEXISTE"));
    EXPECT_FALSE(barra->ItemEnabled(""));

    // Checking an item that is not checkable has no effect, and removing the checkable state later
    // also clears the check.
    barra->SetItemChecked("GRABAR", true);
    EXPECT_FALSE(barra->ItemChecked("GRABAR"));
    barra->SetItemCheckable("GRABAR", true);
    barra->SetItemChecked("GRABAR", true);
    EXPECT_TRUE(barra->ItemChecked("GRABAR"));
    barra->SetItemCheckable("GRABAR", false);
    EXPECT_FALSE(barra->ItemChecked("GRABAR"));

    // For this key the checkable state lives in the bar's ImpresoraCheckable property, and the
    // flag of slot 16 stays false either way.
    barra->SetItemCheckable("IMPRESORA", false);
    EXPECT_FALSE(barra->ImpresoraCheckable());
    EXPECT_FALSE(barra->Estado().items[16].mCheckable);
    barra->SetItemCheckable("impresora", true);
    EXPECT_TRUE(barra->ImpresoraCheckable());
    EXPECT_FALSE(barra->Estado().items[16].mCheckable);
    // With the items gone the key is not found, so the call below must leave the bar's property
    // false.
    barra->ClearItems();
    barra->ImpresoraCheckable(false);
    barra->SetItemCheckable("IMPRESORA", true);
    EXPECT_FALSE(barra->ImpresoraCheckable());
}

TEST_F(BarraComandos, ActivoOcultoYDeshabilitado)
{
    barra->SetActive("GRABAR");
    EXPECT_EQ(barra->Estado().mActive, 6);
    // Hiding the active item leaves none active (-1), and a hidden item cannot be activated.
    // Disabling the active item clears it in the same way.
    barra->SetItemVisible("GRABAR", false);
    EXPECT_EQ(barra->Estado().mActive, -1);
    barra->SetActive("GRABAR");
    EXPECT_EQ(barra->Estado().mActive, -1);
    barra->SetActive("BORRAR");
    barra->SetItemEnabled("BORRAR", false);
    EXPECT_EQ(barra->Estado().mActive, -1);
}

TEST_F(BarraComandos, TeclasDeFuncion)
{
    struct Caso {
        // Words separated by blanks, each ending in a mark that is cut off to get the key: '-'
        // hides the item, '+' shows it, and otherwise it is disabled. "BARRA!" disables the whole
        // bar.
        const char* preparar;
        short tecla;
        QStringList eventos;
    };
    // Escape (27) clicks CANCELAR and falls back to CERRAR when CANCELAR is hidden. F5 (116) is
    // stopped by a disabled item but not by a disabled bar, and F6 (117) needs PLANILLA to be
    // shown first.
    const Caso casos[] = {
        {"", 27, {"click:CANCELAR"}},
        {"CANCELAR-", 27, {"click:CERRAR"}},
        {"CANCELAR- CERRAR-", 27, {}},
        {"CANCELAR! CERRAR", 27, {"click:CERRAR"}},
        {"", 113, {"click:GRABAR"}},
        {"", 114, {"click:NUEVO"}},
        {"", 115, {"click:REPORTE"}},
        {"", 116, {"click:CONSULTAR"}},
        {"CONSULTAR!", 116, {}},
        {"BARRA!", 116, {"click:CONSULTAR"}},
        {"", 117, {}},
        {"PLANILLA+", 117, {"click:PLANILLA"}},
        {"", 121, {"click:BORRAR"}},
        {"", 112, {}},
    };
    for (const Caso& c : casos) {
        // Reloading the items and enabling the bar undoes the previous case, so each row starts
        // from the same state.
        barra->LoadDefaultItems();
        barra->Enabled(true);
        for (const QString& paso : QString::fromUtf8(c.preparar).split(' ', Qt::SkipEmptyParts)) {
            const QString clave = paso.chopped(1);
            if (paso.endsWith('-'))
                barra->SetItemVisible(clave, false);
            else if (paso.endsWith('+'))
                barra->SetItemVisible(clave, true);
            else if (clave == "BARRA")
                barra->Enabled(false);
            else
                barra->SetItemEnabled(clave, false);
        }
        registro.eventos.clear();
        // A modifiable copy is passed so the check below can show that the key code comes back
        // unchanged.
        short tecla = c.tecla;
        barra->KeyAnalisis(tecla);
        EXPECT_EQ(tecla, c.tecla);
        EXPECT_EQ(registro.eventos, c.eventos) << c.preparar << " " << c.tecla;
        // A click by key does not mark the item active, unlike a mouse click.
        EXPECT_EQ(barra->Estado().mActive, -1);
    }
}

TEST_F(BarraComandos, ErrorDelManejador)
{
    // An error raised in the handler leaves KeyAnalisis but is held back by ClickItem, which still
    // makes the item active.
    barra->Evento_click = [](QString&) { vb::Err_Raise(5); };
    short f5 = 116;
    EXPECT_THROW(barra->KeyAnalisis(f5), vb::VbError);
    EXPECT_NO_THROW(barra->ClickItem(3));
    EXPECT_EQ(barra->Estado().mActive, 3);
}

TEST_F(BarraComandos, ClicEnItemMarcableYClicesIgnorados)
{
    barra->show();
    ASSERT_TRUE(barra->AddItem("FILTRO", "Filtro", "", true));
    const int i = barra->Estado().FindItem("FILTRO");
    QTest::mouseClick(barra.get(), Qt::LeftButton, {}, CentroCaja(*barra, i));
    // The check is toggled first, so CheckClick already carries the new value when it precedes
    // click.
    EXPECT_EQ(registro.eventos, QStringList({"CheckClick:FILTRO:1", "click:FILTRO"}));
    EXPECT_TRUE(barra->ItemChecked("FILTRO"));

    registro.eventos.clear();
    barra->SetItemEnabled("FILTRO", false);
    barra->ClickItem(i);
    barra->SetItemEnabled("FILTRO", true);
    barra->Enabled(false);
    barra->ClickItem(i);
    barra->Enabled(true);
    barra->ClickItem(4); // PLANILLA, oculto
    // Index 40 is beyond even the last slot, 37.
    barra->ClickItem(40);
    EXPECT_TRUE(registro.eventos.isEmpty());

    barra->ClickItem(i);
    // The value goes back to 0, which shows that the ignored clicks did not toggle the check
    // either.
    EXPECT_EQ(registro.eventos, QStringList({"CheckClick:FILTRO:0", "click:FILTRO"}));
}

TEST_F(BarraComandos, JuegosDeReportesYMuestra)
{
    barra->LoadDefaultItemsReportes();
    const auto& e = barra->Estado();
    EXPECT_EQ(e.mCount, 5);
    EXPECT_EQ(Visibles(*barra), QStringList({"PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR", "CERRAR"}));
    // Los títulos de los reportes no pasan al juego estándar.
    barra->LoadDefaultItems();
    EXPECT_EQ(e.items[0].mCaption, "Nuevo");
    EXPECT_EQ(e.items[3].mCaption, "Consultar");

    barra->LoadVSCodeSample();
    EXPECT_EQ(Visibles(*barra), QStringList({"FILES", "SEARCH", "GIT", "RUN", "EXT", "AI"}));
    EXPECT_EQ(e.items[2].mCaption, "Source");
    EXPECT_EQ(e.items[2].mToolTip, "Control de codigo");
}

TEST_F(BarraComandos, ActualizacionPostergada)
{
    auto& e = barra->Estado();
    barra->BeginUpdate();
    // Calls nest: the first EndUpdate only lowers the depth from 2 to 1, and the pending layout
    // runs when the second brings it to 0.
    barra->BeginUpdate();
    barra->SetItemVisible("PLANILLA", true);
    EXPECT_TRUE(e.mLayoutPending);
    EXPECT_FALSE(e.lugares[4].caja.visible);
    barra->EndUpdate();
    EXPECT_FALSE(e.lugares[4].caja.visible);
    barra->EndUpdate();
    EXPECT_FALSE(e.mLayoutPending);
    EXPECT_TRUE(e.lugares[4].caja.visible);
    // An EndUpdate without its BeginUpdate must not take the depth below zero.
    barra->EndUpdate();
    EXPECT_EQ(e.mUpdateDepth, 0);
}
