// Barra de comandos: colores, ubicación en twips y pintura (píxeles de grab()).
#include "EntornoBarra.h"
#include "uikit/BolsaPropiedades.h"
#include "uikit/UtilVex.h"
#include "uikit/UtilVexColores.h"
#include "uikit/UtilVexIconos.h"
#include "uikit/UtilVexPintor.h"
#include "platform/ui/Conversiones.h"

#include <QTest>

using namespace utilvex;

namespace {

// Red sits in the lowest byte, the reverse of the usual RRGGBB notation: Bgr(96, 138, 204) is
// 0xCC8A60.
long Bgr(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Estado con los ítems dados, todos visibles y habilitados, sin ventana.
UtilVexEstado EstadoCon(const QStringList& claves, QSizeF superficie)
{
    UtilVexEstado e;
    // EnsureCapacity takes a last index, not a size. 18 gives at least the 19 slots of the
    // standard set, and a longer list gets one slot to spare.
    e.EnsureCapacity(std::max<int>(18, claves.size()));
    for (const QString& c : claves) {
        // The item is written straight into the store, without AddItem, so nothing is laid out
        // until the test calls the painter.
        ItemVex& it = e.items[e.mCount++];
        it.mTag = c;
        it.mCaption = c.left(1) + c.mid(1).toLower();
        it.mVisible = true;
    }
    e.superficie = superficie;
    return e;
}

// The painter works in twips and captured images in pixels; sampling positions go through the same
// conversion.
QRect Px(const QRectF& r) { return ui::RectTwips(r.x(), r.y(), r.width(), r.height()); }

QColor Pixel(const QImage& imagen, QPoint p) { return imagen.pixelColor(p); }

// Píxeles casi blancos (el texto de una insignia) dentro de un rectángulo.
int PixelesClaros(const QImage& imagen, const QRect& r)
{
    // All three channels must exceed 200, so neither the blue (0, 120, 215) nor the red (220, 64,
    // 64) badge background is counted, only its text.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (const QColor c = imagen.pixelColor(x, y); c.red() > 200 && c.green() > 200 && c.blue() > 200)
                ++n;
    return n;
}

// La misma región de dos imágenes, píxel a píxel.
bool RegionIgual(const QImage& a, const QImage& b, const QRect& r)
{
    // Copying the region first makes the comparison ignore everything outside it.
    return a.copy(r) == b.copy(r);
}

} // namespace

TEST(ColoresBarra, Ayudas)
{
    // The limit lies between the greys 204 and 205.
    EXPECT_FALSE(IsLightColor(Bgr(204, 204, 204)));
    EXPECT_TRUE(IsLightColor(Bgr(205, 205, 205)));
    // Each channel shifts on its own and stops at 0 or 255: 250 + 28 becomes 255, while 10 and 128
    // give 38 and 156.
    EXPECT_EQ(ShiftColor(Bgr(250, 10, 128), 28), Bgr(255, 38, 156));
    EXPECT_EQ(ShiftColor(Bgr(10, 10, 10), -16), Bgr(0, 0, 0));
    EXPECT_EQ(ClampByte(-1), 0);
    EXPECT_EQ(ClampByte(256), 255);
    // The hover colour is the normal one lightened by 28: 42 + 28 = 70 in each channel.
    EXPECT_EQ(HoverBackColor(PaletaDeEstilo(2).Normal, false, 2), Bgr(70, 70, 70));
    // With the flag set, white gives way to the normal colour of the palette; without it, white is
    // kept.
    EXPECT_EQ(EffectiveNormalBack(0xFFFFFF, true, 1), Bgr(96, 138, 204));
    EXPECT_EQ(EffectiveNormalBack(0xFFFFFF, false, 1), 0xFFFFFF);
    // Without the flag the active item looks like a normal one. With it, a white normal background
    // brings in the active colour of the palette, and a dark one keeps the active colour passed
    // in.
    EXPECT_EQ(EffectiveActiveBack(0x2A2A2A, 0x3B3B3B, false, 2), 0x2A2A2A);
    EXPECT_EQ(EffectiveActiveBack(0xFFFFFF, 0x3B3B3B, true, 4), PaletaDeEstilo(4).Activo);
    EXPECT_EQ(EffectiveActiveBack(0x2A2A2A, 0x3B3B3B, true, 2), 0x3B3B3B);
    // De las paletas, sólo son claras las barras de la 5 y del aspecto oscuro.
    for (int s = 1; s <= 5; ++s) {
        const Paleta p = PaletaDeEstilo(s);
        EXPECT_FALSE(IsLightColor(p.Normal) || IsLightColor(p.Activo)) << s;
        // Only the bar colour of palette 5 may count as light; item backgrounds must stay dark in
        // every palette.
        EXPECT_EQ(IsLightColor(p.Barra), s == 5) << s;
    }
    EXPECT_TRUE(IsLightColor(kPaletaVSCode.Barra));
    EXPECT_EQ(PaletaDeEstilo(1).Normal, 0xCC8A60);
    EXPECT_EQ(PaletaDeEstilo(3).Activo, 0x697D82);
    EXPECT_EQ(PaletaDeEstilo(4).Barra, 0x964B23);
}

class PinturaBarra : public EntornoBarra
{
};

TEST_F(PinturaBarra, EstilosFueraDeRangoYAspectoOscuro)
{
    UtilVex barra;
    barra.UserControl_InitProperties();
    // A style outside 1 to 5 falls back to style 2 instead of being stored.
    for (short s : {0, 6, -1}) {
        barra.ApplyColorStyle(s);
        EXPECT_EQ(barra.Estilo(), 2);
        EXPECT_EQ(barra.NormalBackColor(), 0x2A2A2A);
    }
    barra.Estilo(1);
    EXPECT_EQ(barra.ActiveBackColor(), 0xAA4E14);
    barra.AplicarEstiloVSCode(false, 24);
    EXPECT_EQ(barra.IconPx(), 42);
    EXPECT_EQ(barra.ItemHeight(), 600);
    EXPECT_FALSE(barra.ShowCaptions());
    // The dark look replaces the colours but leaves the style number at 1, so Estilo alone does
    // not tell which colours are in use.
    EXPECT_EQ(barra.Estilo(), 1);
    EXPECT_EQ(barra.NormalBackColor(), 0x343434);
    EXPECT_TRUE(barra.EstiloVSCode());
}

TEST_F(PinturaBarra, AcortarTitulos)
{
    UtilVexEstado e = EstadoCon({"PROCESARIA"}, {3000, 900});
    UtilVexPintor pintor(e);
    const QFont fuente = e.lugares[0].texto.fuente;
    // The limit is the exact width of the expected result. The next assertion shows that keeping
    // the blank before the dots would not fit, so the blank has to be dropped.
    const double ancho = UtilVexPintor::AnchoTexto(fuente, "Procesar...");
    ASSERT_GT(UtilVexPintor::AnchoTexto(fuente, "Procesar ..."), ancho);
    EXPECT_EQ(pintor.FitCaption(0, "Procesar con I.A.", ancho), "Procesar...");
    EXPECT_EQ(pintor.FitCaption(0, "   ", 5000), "");
    // The dots are the shortest result for a caption with text, even when they do not fit in the
    // width.
    EXPECT_EQ(pintor.FitCaption(0, "Procesar", 1), "...");
    // Outer blanks are trimmed, and carriage return and line feed each become a blank, hence the
    // two between the words.
    EXPECT_EQ(pintor.FitCaption(0, " Uno\r\nDos ", 5000), "Uno  Dos");
}

TEST_F(PinturaBarra, BandaYTiraHorizontal)
{
    // The strip takes 975 twips. A height of 1000 leaves 25 to cover with a band, and a height of
    // 975 leaves nothing to draw.
    for (const double alto : {1000.0, 975.0}) {
        UtilVexEstado e = EstadoCon({"NUEVO", "BORRAR", "REPORTE"}, {6000, alto});
        e.GroupGap = 300;
        // The group tag is compared trimmed and without regard to case, so it matches BORRAR and
        // the gap falls after the second item.
        e.GroupBreakAfterTag = " borrar ";
        UtilVexPintor(e).OrganizarItems();
        if (alto == 1000) {
            ASSERT_EQ(e.dibujoControl.size(), 1u);
            EXPECT_EQ(e.dibujoControl[0].rect, QRectF(0, 975, 6000, 25));
            EXPECT_EQ(e.dibujoControl[0].color, Bgr(70, 70, 70));
        } else {
            EXPECT_TRUE(e.dibujoControl.empty());
        }
        // Boxes are 540 wide with 120 between them: the second starts at 120 + 540 + 120 = 780 and
        // the third at 1440, plus the group gap of 300.
        EXPECT_EQ(e.lugares[0].caja.r, QRectF(120, -50, 540, 520));
        EXPECT_EQ(e.lugares[1].caja.r, QRectF(780, -50, 540, 520));
        // "Reporte" no entra en 540: la caja se ensancha hasta que entra entero.
        const double ancho = e.lugares[2].caja.r.width();
        EXPECT_GT(ancho, 540);
        EXPECT_EQ(e.lugares[2].caja.r, QRectF(1440 + 300, -50, ancho, 520));
        EXPECT_EQ(e.lugares[2].texto.texto, "Reporte");
        // Con el ícono del tema el título va debajo de la caja y la barra llega a su borde de abajo.
        EXPECT_EQ(e.lugares[0].texto.r.top(), 480);
        // The bar starts at -50, so its height is the bottom of the title plus 50.
        EXPECT_EQ(e.lugares[0].barra.r, QRectF(40, -50, 60, e.lugares[0].texto.r.bottom() + 50));
        // Slots beyond the last item exist but must not show a box.
        EXPECT_FALSE(e.lugares[3].caja.visible);
    }
}

TEST_F(PinturaBarra, TiraVerticalConDemasiadosItems)
{
    QStringList claves;
    for (int i = 0; i < 10; ++i)
        claves << QString("ITEM%1").arg(i);
    // A surface taller than wide gives a vertical strip. Ten items at 920 each need far more than
    // 3000, so the spacing falls to its minimum and the last boxes lie outside the surface.
    UtilVexEstado e = EstadoCon(claves, {1500, 3000});
    UtilVexPintor(e).OrganizarItems();
    // Separación extra 0: paso = alto + 400. Sin ícono el título va sobre la caja, dos puntos
    // más grande: la caja se ensancha lo que pide para entrar entero.
    const double ancho = e.lugares[0].caja.r.width();
    EXPECT_GT(ancho, 540);
    for (int i = 0; i < 10; ++i) {
        // The step is 520 + 400 = 920, and all boxes share one width.
        EXPECT_EQ(e.lugares[i].caja.r, QRectF(120, 90 + i * 920, ancho, 520)) << i;
        EXPECT_EQ(e.lugares[i].texto.texto, QString("Item%1").arg(i));
    }
    ASSERT_EQ(e.dibujoControl.size(), 1u);
    // The band covers the surface to the right of the strip: 1020 + 480 = 1500. The 900 wide
    // surface below has nothing to cover.
    EXPECT_EQ(e.dibujoControl[0].rect, QRectF(1020, 0, 480, 3000));

    UtilVexEstado pocos = EstadoCon({"A", "B"}, {900, 6000});
    UtilVexPintor(pocos).OrganizarItems();
    // With room to spare, the gap grows from 400 to 420, so the second box starts at 1030 instead
    // of 1010.
    EXPECT_EQ(pocos.lugares[1].caja.r.y(), 90 + 520 + 420);
    EXPECT_TRUE(pocos.dibujoControl.empty());
}

TEST_F(PinturaBarra, FichasDeTitulosQueSaltanDeFila)
{
    UtilVexEstado e = EstadoCon({"A", "B", "C", "D", "E"}, {3000, 2000});
    e.SoloTitulo = true;
    // Far too wide for any row, to force the cut with dots.
    e.items[4].mCaption = QString(200, 'W');
    UtilVexPintor pintor(e);
    pintor.OrganizarItems();
    // Short titles get the minimum tab width of 780. With 90 between tabs they start at 90, 960
    // and 1830; a fourth would end at 2700 + 780 = 3480, past 3000, so it opens a new row.
    EXPECT_EQ(e.lugares[0].texto.r, QRectF(90, 45, 780, 260));
    EXPECT_EQ(e.lugares[1].texto.r, QRectF(960, 45, 780, 260));
    EXPECT_EQ(e.lugares[2].texto.r, QRectF(1830, 45, 780, 260));
    EXPECT_EQ(e.lugares[3].texto.r, QRectF(90, 45 + 260 + 30, 780, 260));
    // Más ancho que el límite de la fila menos 90: se corta y lleva "...".
    EXPECT_EQ(e.lugares[4].texto.r, QRectF(90, 45 + 2 * 290, 2820, 260));
    EXPECT_TRUE(e.lugares[4].texto.texto.endsWith("..."));
    EXPECT_FALSE(e.lugares[4].caja.visible);
    EXPECT_FALSE(e.lugares[4].icono.visible);
    EXPECT_EQ(e.lugares[0].texto.color, 0xFFFFFF);
    e.items[1].mCaption = "Dos palabras";
    pintor.OrganizarItems();
    // Blanks become non-breaking spaces so the title stays on one line. The text drawn therefore
    // differs from mCaption, and comparisons must allow for it.
    EXPECT_EQ(e.lugares[1].texto.texto, QString("Dos") + QChar(0xA0) + "palabras");
}

class GrabBarra : public EntornoBarra
{
protected:
    void SetUp() override
    {
        EntornoBarra::SetUp();
        barra = std::make_unique<UtilVex>();
        // Emptied before the properties are initialised, so that the search for icons ends in the
        // folder of the test environment.
        barra->Estado().moduleFolder = "";
        barra->resize(400, 60);
        barra->UserControl_InitProperties();
        // Style, height and offset are fixed because the tests below compare exact pixels, such as
        // the grey 42 of a normal background in style 2.
        barra->Estilo(2);
        barra->ItemHeight(600);
        barra->TopOffset(210);
        barra->show();
    }
    void TearDown() override
    {
        // The widget must be gone before the environment it was created in is taken down.
        barra.reset();
        EntornoBarra::TearDown();
    }
    // grab() paints the widget again, so each call shows the current state without waiting for the
    // event loop.
    QImage Grab() const { return barra->grab().toImage(); }
    QRect Caja(int i) const { return Px(barra->Estado().lugares[i].caja.r); }
    std::unique_ptr<UtilVex> barra;
};

TEST_F(GrabBarra, FondosPorEstado)
{
    // Esquina inferior izquierda de la caja de NUEVO, lejos del título.
    const QPoint p = Caja(0).bottomLeft() + QPoint(2, -2);
    EXPECT_EQ(Pixel(Grab(), p), QColor(42, 42, 42));
    barra->SetItemEnabled("NUEVO", false);
    EXPECT_EQ(Pixel(Grab(), p), QColor(36, 36, 36));
    barra->SetItemEnabled("NUEVO", true);
    barra->Estilo(5);
    barra->SetActive("NUEVO");
    // In style 5 the active item is darker (102) than a normal one (122).
    EXPECT_EQ(Pixel(Grab(), p), QColor(102, 102, 102));
    EXPECT_EQ(Pixel(Grab(), Caja(1).bottomLeft() + QPoint(2, -2)), QColor(122, 122, 122));
    EXPECT_EQ(barra->Estado().lugares[0].texto.color, Bgr(250, 250, 250));
}

TEST_F(GrabBarra, InsigniaYPuntoDeAviso)
{
    // Kept as the reference for checking that removing the badge leaves no trace.
    const QImage sinInsignia = Grab();
    barra->SetItemBadge("NUEVO", 150);
    // A reference into the layout list, so it follows later changes. It is not used after AddItem
    // below, which makes the store grow and may move its elements.
    const auto& l = barra->Estado().lugares[0];
    EXPECT_EQ(l.insignia.texto, "99+");
    EXPECT_TRUE(l.insignia.visible);
    const QRect zona = Px(l.insignia.r);
    const QPoint esquina = zona.topLeft() + QPoint(1, 1);
    // One pixel inside the corner gives the badge background without touching the digits.
    EXPECT_EQ(Pixel(Grab(), esquina), QColor(0, 120, 215));
    EXPECT_GT(PixelesClaros(Grab(), zona), 0);
    // 99 is the last count shown as a number; from 100 on the text is "99+", and 0 leaves it empty
    // and hides the badge.
    for (const auto& [cuenta, texto] : std::vector<std::pair<int, QString>>{{5, "5"}, {99, "99"}, {100, "99+"}, {0, ""}}) {
        barra->SetItemBadge("NUEVO", cuenta);
        EXPECT_EQ(l.insignia.texto, texto) << cuenta;
    }
    EXPECT_FALSE(l.insignia.visible);
    // Sin insignia la caja vuelve a ser la de antes, título incluido.
    EXPECT_TRUE(RegionIgual(Grab(), sinInsignia, zona));

    // A key without a themed icon gives a box with a border, and the empty caption keeps text away
    // from the pixels sampled below.
    ASSERT_TRUE(barra->AddItem("AVISO", ""));
    barra->SetItemAttention("AVISO", true);
    const int i = barra->Estado().FindItem("AVISO");
    // Taken after AddItem, once the store has its new size.
    const auto& la = barra->Estado().lugares[i];
    ASSERT_TRUE(la.cajaBorde);
    // Drawing coordinates start inside the border, one pixel in from the corner of the box.
    const QPoint origen = Px(la.caja.r).topLeft() + QPoint(1, 1);
    // The dot is centred 98 twips below the top and 98 + 30 from the right edge, the 30 being the
    // border of one pixel on each side at 15 twips per pixel.
    const double cx = la.caja.r.width() - 30 - 98;
    const QPoint centro = origen + QPoint(ui::TwipsAPixeles(cx), ui::TwipsAPixeles(98));
    // The default attention colour 0x4040DC has its red in the low byte, so on screen it is (220,
    // 64, 64).
    EXPECT_EQ(Pixel(Grab(), centro), QColor(220, 64, 64));
    EXPECT_FALSE(la.insignia.visible);
    EXPECT_EQ(PixelesClaros(Grab(), Px(la.insignia.r)), 0);
    barra->SetItemBadge("AVISO", 3);
    // Con número, la insignia del color de aviso reemplaza al punto y lleva el número en blanco.
    EXPECT_TRUE(la.insignia.visible);
    EXPECT_EQ(Pixel(Grab(), Px(la.insignia.r).topLeft() + QPoint(1, 1)), QColor(220, 64, 64));
    EXPECT_GT(PixelesClaros(Grab(), Px(la.insignia.r)), 0);
}

TEST_F(GrabBarra, MarcaDeItemMarcable)
{
    ASSERT_TRUE(barra->AddItem("MARCA", "", "", true));
    const int i = barra->Estado().FindItem("MARCA");
    const auto& l = barra->Estado().lugares[i];
    const QPoint origen = Px(l.caja.r).topLeft() + QPoint(1, 1);
    // Left edge of the check mark, measured from the right side of the box; the sample is taken 14
    // + 115 = 129 twips down that edge.
    const double x0 = l.caja.r.width() - 30 - 244;
    const QPoint borde = origen + QPoint(ui::TwipsAPixeles(x0), ui::TwipsAPixeles(14 + 115));
    EXPECT_EQ(Pixel(Grab(), borde), QColor(238, 238, 238));
    // Counted before checking, so the test depends only on the strokes that the check adds.
    const std::size_t trazosSinMarcar = l.caja.dibujo.size();
    barra->SetItemChecked("MARCA", true);
    // Checking adds four strokes on top of the empty mark and leaves its outline as it was.
    EXPECT_EQ(l.caja.dibujo.size(), trazosSinMarcar + 4);
    EXPECT_EQ(l.caja.dibujo.back().color, 0xFFFFFF);
    EXPECT_EQ(Pixel(Grab(), borde), QColor(238, 238, 238));
    // Un marcable nunca toma el aspecto activo.
    barra->Estilo(5);
    barra->SetActive("MARCA");
    // 0x7A7A7A is the normal grey 122 of style 5; the active one would be 102.
    EXPECT_EQ(l.caja.fondo, 0x7A7A7A);
}

TEST_F(GrabBarra, IconosPngPorEstado)
{
    EscribirPng("img/NUEVO.png", 100, 50, Qt::red);
    // Written in lower case on purpose: the file for a state must be found for the key NUEVO
    // whatever its case.
    EscribirPng("img/nuevo_over.png", 10, 10, Qt::green);
    EscribirPng("img/BORRAR.png", 10, 10, Qt::blue);
    Escribir("img/REPORTE.png", "esto no es un png");
    barra->IconPx(20);
    // Setting the folder makes the bar look for the icon of each item, so the files are written
    // first.
    barra->ImageFolder(Ruta("img"));
    const auto& e = barra->Estado();
    EXPECT_TRUE(e.items[0].mHasFileIcon);
    EXPECT_TRUE(e.items[2].mHasFileIcon); // no se decodifica, pero cuenta como ícono de archivo
    EXPECT_FALSE(e.items[3].mHasFileIcon);

    // Más grande que IconPx: se achica (20 x 10) y se centra.
    const QRect icono = Px(e.lugares[0].icono.r);
    // Computed from the size instead of QRect::center(), which falls one pixel short when the
    // width or height is even.
    const QPoint centro = icono.topLeft() + QPoint(icono.width() / 2, icono.height() / 2);
    const QImage normal = Grab();
    EXPECT_EQ(Pixel(normal, centro), QColor(255, 0, 0));
    // The 100 x 50 picture becomes 20 x 10, that is 10 pixels to each side and 5 up and down.
    // Hence 9 to the right is still red, while 11 to the right or 6 down is background.
    EXPECT_EQ(Pixel(normal, centro + QPoint(11, 0)), QColor(42, 42, 42));
    EXPECT_EQ(Pixel(normal, centro + QPoint(9, 0)), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(normal, centro + QPoint(0, 6)), QColor(42, 42, 42));
    // Más chico: a su tamaño, centrado.
    const QRect icono1 = Px(e.lugares[1].icono.r);
    const QPoint centro1 = icono1.topLeft() + QPoint(icono1.width() / 2, icono1.height() / 2);
    EXPECT_EQ(Pixel(normal, centro1), QColor(0, 0, 255));
    // 10 x 10 is smaller than IconPx and is not enlarged, so 6 pixels from the centre is already
    // background.
    EXPECT_EQ(Pixel(normal, centro1 + QPoint(6, 0)), QColor(42, 42, 42));
    // El PNG ilegible no dibuja nada.
    const QRect icono2 = Px(e.lugares[2].icono.r);
    EXPECT_EQ(Pixel(normal, icono2.center()), QColor(42, 42, 42));

    // Hovering switches to the "over" picture, and leaving restores the normal one.
    barra->SetHoverItem(0);
    EXPECT_EQ(Pixel(Grab(), centro), QColor(0, 255, 0));
    barra->SetHoverItem(-1);
    // There is no picture for the disabled state, so the normal one is still used.
    barra->SetItemEnabled("NUEVO", false);
    EXPECT_EQ(Pixel(Grab(), centro), QColor(255, 0, 0));
}

TEST_F(GrabBarra, IconoDelTemaSoloDondeLaCarpetaNoTieneArchivo)
{
    EscribirPng("img/NUEVO.png", 10, 10, Qt::red);
    barra->IconPx(20);
    barra->ImageFolder(Ruta("img"));
    ASSERT_TRUE(barra->AddItem("SINICONO", "Otro"));
    const auto& e = barra->Estado();
    // The index is looked up because the new item goes after the standard set.
    const int otro = e.FindItem("SINICONO");
    // El archivo de la carpeta manda sobre el tema.
    const QRect icono = Px(e.lugares[0].icono.r);
    EXPECT_TRUE(e.items[0].mHasFileIcon);
    EXPECT_EQ(Pixel(Grab(), icono.center()), QColor(255, 0, 0));
    // Sin archivo: el ícono del tema, dentro de su caja, y el título debajo.
    const auto& borrar = e.lugares[1];
    EXPECT_FALSE(e.items[1].mHasFileIcon);
    EXPECT_TRUE(borrar.icono.visible);
    // One drawing at the size given by IconPx, which shows that the themed icon follows the same
    // setting as file icons.
    ASSERT_EQ(borrar.icono.dibujo.size(), 1u);
    EXPECT_EQ(borrar.icono.dibujo[0].destinoPx.size(), QSize(20, 20));
    EXPECT_GT(borrar.texto.r.top(), borrar.caja.r.bottom());
    EXPECT_FALSE(borrar.cajaBorde);
    // Una clave sin nombre en el tema sigue como antes: caja con borde y el título sobre ella.
    EXPECT_TRUE(UtilVexPintor(barra->Estado()).IconoTema(otro).isNull());
    EXPECT_FALSE(e.lugares[otro].icono.visible);
    EXPECT_TRUE(e.lugares[otro].cajaBorde);
    // Without an icon the title takes the whole box instead of the space below it.
    EXPECT_EQ(e.lugares[otro].texto.r, e.lugares[otro].caja.r);
}

TEST_F(GrabBarra, CarpetaDeIconos)
{
    // A separate state, so the search runs without the folder settings of the bar.
    UtilVexEstado e;
    e.moduleFolder = "";
    // Nada encontrado: la carpeta del programa existe y es la carpeta.
    EXPECT_EQ(BuscarCarpetaIconos(e), dir.path() + "/");
    QDir().mkpath(Ruta("Images/IMG_MENU"));
    // Once this subfolder exists it is preferred to the program folder.
    EXPECT_EQ(BuscarCarpetaIconos(e), Ruta("Images/IMG_MENU") + "/");
    QDir().mkpath(Ruta("propia"));
    e.ImageFolder = Ruta("propia");
    // A folder set by hand goes before the one found automatically.
    EXPECT_EQ(BuscarCarpetaIconos(e), Ruta("propia") + "/");
    e.ImageFolder.clear();
    qputenv("DERVOLA_HOME", QFile::encodeName(Ruta("no_existe")));
    // The environment variable wins over the subfolder found earlier, and its path is returned
    // even though the folder does not exist.
    EXPECT_EQ(BuscarCarpetaIconos(e), Ruta("no_existe") + "/img_menu/");

    EscribirPng("con blancos/MI CLAVE.png", 4, 4, Qt::red);
    EXPECT_EQ(IconFilePath(Ruta("con blancos/"), "MI CLAVE"), Ruta("con blancos/MI CLAVE.png"));
    // A key that climbs out of the folder yields no path, although the file it points to exists.
    EXPECT_EQ(IconFilePath(Ruta("con blancos/"), "../con blancos/MI CLAVE"), "");
    // With no file for the requested state the result is empty, so the caller can fall back to the
    // normal picture.
    EXPECT_EQ(IconStateFilePath(Ruta("con blancos/"), "MI CLAVE", "OVER"), "");
}

TEST_F(GrabBarra, TextosDeDiagnostico)
{
    QStringList textos;
    // The receiver holds a reference to the local list, so it has to be removed before the test
    // ends.
    FijarReceptorDebug([&](const QString& t) { textos << t; });
    EscribirPng("img/NUEVO.png", 4, 4, Qt::red);
    barra->ImageFolder(Ruta("img"));
    FijarReceptorDebug({});
    EXPECT_TRUE(textos.contains("Tag=NUEVO PNG cargado: " + Ruta("img/NUEVO.png")));
    EXPECT_TRUE(textos.contains("Tag=BORRAR sin PNG. Se usa icono base."));
    auto& e = barra->Estado();
    textos.clear();
    FijarReceptorDebug([&](const QString& t) { textos << t; });
    // From here on LoadItemIcon is called directly with a path set by hand, one slot for each
    // outcome: missing file, unreadable file and good file.
    e.items[1].mIconFile = Ruta("img/falta.png");
    LoadItemIcon(e, 1);
    Escribir("img/malo.bmp", "xx");
    e.items[2].mIconFile = Ruta("img/malo.bmp");
    LoadItemIcon(e, 2);
    EscribirPng("img/bueno.bmp", 4, 4, Qt::red);
    e.items[3].mIconFile = Ruta("img/bueno.bmp");
    LoadItemIcon(e, 3);
    FijarReceptorDebug({});
    // The whole list is compared, so each load must give exactly one message, in call order.
    EXPECT_EQ(textos, QStringList({"Tag=BORRAR PNG inexistente: " + Ruta("img/falta.png") + " | Se usa icono base.",
                                   "Tag=REPORTE ERROR al cargar PNG: " + Ruta("img/malo.bmp") + " | Se usa icono base.",
                                   "Tag=CONSULTAR cargado: " + Ruta("img/bueno.bmp")}));
    EXPECT_TRUE(e.items[3].mHasFileIcon);
    EXPECT_FALSE(e.items[3].mFilePicture.isNull());
    // An unreadable BMP does not count as a file icon, unlike the unreadable PNG in REPORTE.png,
    // because a BMP is decoded while loading.
    EXPECT_FALSE(e.items[2].mHasFileIcon);
}

TEST_F(GrabBarra, FuenteDeTitulosDelArchivoDeConfiguracion)
{
    // The section joins operator, database name and "Font". The database is set below as
    // "Empresa1", so its case must not matter, and the blanks around the value are trimmed.
    Escribir("RX500pr.INI", "[OPERADOR1_EMPRESA1Font]\r\nFont= DejaVu Serif \r\n");
    barra->ContextDbName("Empresa1");
    // The font is read again here; changing the file alone does not alter the titles.
    barra->ActualizarBotones();
    const auto& e = barra->Estado();
    // Goes up to mLoadedUpper instead of mCount, so that slots still without an item have the font
    // as well.
    for (int i = 0; i <= e.mLoadedUpper; ++i)
        ASSERT_EQ(e.lugares[i].texto.fuente.family(), "DejaVu Serif") << i;
    // An empty value counts as no font, so the titles return to Segoe UI.
    Escribir("RX500pr.INI", "[OPERADOR1_EMPRESA1Font]\r\nFont=\r\n");
    barra->ActualizarBotones();
    EXPECT_EQ(e.lugares[0].texto.fuente.family(), "Segoe UI");
}

TEST_F(GrabBarra, InsigniaDeUnItemOcultoNoMuestraNada)
{
    const auto& l = barra->Estado().lugares[4]; // PLANILLA, oculto
    // Badge and attention are stored while the item is hidden and must show as soon as it becomes
    // visible, with no need to set them again.
    barra->SetItemBadge("PLANILLA", 7);
    barra->SetItemAttention("PLANILLA", true);
    EXPECT_FALSE(l.texto.visible);
    EXPECT_FALSE(l.insignia.visible);
    EXPECT_FALSE(l.caja.visible);
    barra->SetItemVisible("PLANILLA", true);
    EXPECT_TRUE(l.insignia.visible);
    EXPECT_EQ(l.insignia.texto, "7");
    // With attention set, the badge takes the attention colour instead of its usual blue.
    EXPECT_EQ(l.insignia.fondo, 0x4040DC);
}

TEST_F(GrabBarra, MouseSobreFichasYPerdidaDeFoco)
{
    barra->SoloTitulo(true);
    const auto& e = barra->Estado();
    const QRect ficha1 = Px(e.lugares[1].texto.r);
    // Just inside the corner of the tab, away from the letters of the title.
    const QPoint esquina1 = ficha1.bottomLeft() + QPoint(1, -1);
    EXPECT_EQ(Pixel(Grab(), esquina1), QColor(42, 42, 42));
    QTest::mouseMove(barra.get(), ficha1.center());
    EXPECT_EQ(e.mHover, 1);
    // 59 is 0x3B, the hover grey of the tab, against 42 when idle.
    EXPECT_EQ(Pixel(Grab(), esquina1), QColor(59, 59, 59));
    QTest::mouseMove(barra.get(), Px(e.lugares[2].texto.r).center());
    EXPECT_EQ(e.mHover, 2);
    // Moving to another tab must also repaint the one left behind.
    EXPECT_EQ(Pixel(Grab(), esquina1), QColor(42, 42, 42));
    // The bottom right corner holds no tab, so the hover is cleared.
    QTest::mouseMove(barra.get(), QPoint(barra->width() - 2, barra->height() - 2));
    EXPECT_EQ(e.mHover, -1);

    barra->SetActive("BORRAR");
    EXPECT_EQ(e.mActive, 1);
    // Sent by hand so the test does not depend on the window system giving or taking the real
    // focus.
    QFocusEvent salida(QEvent::FocusOut);
    QCoreApplication::sendEvent(barra.get(), &salida);
    EXPECT_EQ(e.mActive, -1);
    EXPECT_EQ(e.mHover, -1);
}

// La barra de un formulario: juego guardado con ItemHeight 600 y dos ítems
// sin imagen incorporada agregados después, ya con la barra ubicada; sin carpeta
// de íconos, cada uno con el ícono del tema.
TEST_F(EntornoBarra, JuegoGuardadoEItemsAgregadosDespues)
{
    UtilVex barra;
    barra.Estado().moduleFolder = "";
    barra.resize(800, 48);
    // The bar is shown before it has its properties, so the items added later have to be placed in
    // a layout already on screen.
    barra.show();
    BolsaPropiedades bolsa;
    // Only two properties are saved; the rest must take their defaults when read.
    bolsa.WriteProperty("ItemHeight", vb::Variant(600));
    bolsa.WriteProperty("PlanillaVisible", vb::Variant(false));
    barra.UserControl_ReadProperties(bolsa);
    barra.AddItem("EJECUTAR", "Ejecutar Consulta", "F5 Ejecutar Consulta");
    barra.AddItem("EXCEL", "Exportar a Excel", "F11 Exportar a Excel");

    const auto& e = barra.Estado();
    const QStringList esperadas = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR",
                                   "EJECUTAR", "EXCEL"};
    QStringList ubicadas;
    // Expected left edge of the next box. It advances only for visible items, so hidden ones must
    // leave no gap.
    double x = 120;
    for (int i = 0; i < e.mCount; ++i) {
        const LugarVex& l = e.lugares[i];
        if (!e.items[i].mVisible) {
            EXPECT_FALSE(l.caja.visible) << i;
            continue;
        }
        ubicadas.append(e.items[i].mTag);
        SCOPED_TRACE(e.items[i].mTag.toStdString());
        // Cajas de 600 twips de alto, 50 por encima del borde, una tras otra con 120 entre ellas;
        // 540 de ancho, o lo que pida el título para entrar entero.
        const double ancho = l.caja.r.width();
        EXPECT_EQ(l.caja.r, QRectF(x, -50, ancho, 600));
        EXPECT_GE(ancho, 540);
        x += ancho + 120;
        // Ningún ícono de archivo: el del tema, en su superficie sobre la caja, y el título debajo.
        EXPECT_FALSE(e.items[i].mHasFileIcon);
        EXPECT_TRUE(l.icono.visible);
        EXPECT_FALSE(l.icono.dibujo.empty());
        EXPECT_FALSE(l.cajaBorde);
        // The title starts 10 twips below the box: -50 + 600 + 10 = 560.
        EXPECT_EQ(l.texto.r.topLeft(), QPointF(l.caja.r.x(), 560));
        EXPECT_EQ(l.texto.r.width(), ancho);
        EXPECT_EQ(l.texto.fuente.pointSizeF(), 8.25);
        // El título entero, medido con la misma fuente con la que se dibuja.
        EXPECT_EQ(QString(l.texto.texto).replace(QChar(0xA0), QLatin1Char(' ')), e.items[i].mCaption);
        // 20 twips of the width are margin, so the title has to fit in what remains.
        EXPECT_LE(UtilVexPintor::AnchoTexto(l.texto.fuente, e.items[i].mCaption), ancho - 20);
        if (e.items[i].mTag == "NUEVO")
            EXPECT_EQ(ancho, 540);
        if (e.items[i].mTag == "EJECUTAR")
            EXPECT_GT(ancho, 540);
    }
    EXPECT_EQ(ubicadas, esperadas);
}

TEST_F(GrabBarra, DibujoEscaladoDeUnaImagen)
{
    EscribirPng("img/NUEVO.png", 100, 50, Qt::red);
    barra->IconPx(20);
    barra->ImageFolder(Ruta("img"));
    const auto& icono = barra->Estado().lugares[0].icono;
    ASSERT_TRUE(icono.visible);
    // Dos píxeles, azul y verde, llevados a 300 x 150 twips (20 x 10 píxeles) desde (15, 30).
    QImage imagen(2, 1, QImage::Format_RGB32);
    imagen.setPixelColor(0, 0, Qt::blue);
    imagen.setPixelColor(1, 0, Qt::green);
    const std::size_t trazos = icono.dibujo.size();
    // At 15 twips per pixel, (15, 30, 300, 150) is pixel (1, 2) with a size of 20 x 10. The stroke
    // is added to the icon's list, on top of what was there.
    barra->Pintor().DrawScaledPicture(0, imagen, 15, 30, 300, 150);
    ASSERT_EQ(icono.dibujo.size(), trazos + 1);
    EXPECT_EQ(icono.dibujo.back().destinoPx, QRect(1, 2, 20, 10));
    // Corner of the scaled picture on screen: the corner of the icon plus the offset of (1, 2).
    const QPoint o = Px(icono.r).topLeft() + QPoint(1, 2);
    const QImage g = Grab();
    // Columns 3 and 16 lie well inside each half of the 20 pixels, away from the middle where
    // smoothing could blend the colours.
    EXPECT_EQ(Pixel(g, o + QPoint(3, 5)), QColor(0, 0, 255));
    EXPECT_EQ(Pixel(g, o + QPoint(16, 5)), QColor(0, 255, 0));
    // Column 22 and, below, row 11 are just outside the 20 x 10 area, where the background must
    // remain.
    EXPECT_EQ(Pixel(g, o + QPoint(22, 5)), QColor(42, 42, 42));
    EXPECT_EQ(Pixel(g, o + QPoint(3, 11)), QColor(42, 42, 42));
    // El ícono del archivo sigue en su lugar.
    const QRect r = Px(icono.r);
    EXPECT_EQ(Pixel(g, r.topLeft() + QPoint(r.width() / 2, r.height() / 2)), QColor(255, 0, 0));

    // Sin tamaño, sin imagen o fuera de los ítems: nada.
    barra->Pintor().DrawScaledPicture(0, imagen, 0, 0, 0, 150);
    barra->Pintor().DrawScaledPicture(0, imagen, 0, 0, 300, -15);
    barra->Pintor().DrawScaledPicture(0, QImage(), 0, 0, 300, 150);
    barra->Pintor().DrawScaledPicture(-1, imagen, 0, 0, 300, 150);
    // The number of slots is the first invalid index, which tests the upper limit just as -1 tests
    // the lower one.
    barra->Pintor().DrawScaledPicture(int(barra->Estado().lugares.size()), imagen, 0, 0, 300, 150);
    EXPECT_EQ(icono.dibujo.size(), trazos + 1);
}
