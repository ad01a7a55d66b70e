/*
 * Lays out the items of a command bar and paints them with Qt. OrganizarItems gives each visible
 * item a box in twips, PintarItem then sets its colours, fonts and visibility, and PlaceItemParts
 * places the caption, badge and icon around the box and queues the marks. All of this is kept in
 * the shared state e as surfaces, labels and lists of strokes, and only Renderizar touches a
 * QPainter, replaying that state in pixels. A change to an item therefore shows only after
 * OrganizarItems or RepaintItem has refreshed its slot and Renderizar has run again. When
 * SoloTitulo is set, boxes and icons stay hidden and LayoutCaptionsOnly arranges the captions in
 * rows.
 */
#include "uikit/UtilVexPintor.h"

#include "uikit/ModUtilVexBar.h"
#include "uikit/UtilVexColores.h"
#include "uikit/UtilVexIconos.h"
#include "platform/ui/Conversiones.h"

#include <QFileInfo>
#include <QPixmap>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace utilvex {

namespace {

const QChar kNbsp(0x00A0);

// Applied after FitCaption has already cut the text to one line. With plain spaces, a label that
// has word wrap on could still break there and push part of the caption out of its rectangle.
QString SinCortes(QString s)
{
    s.replace(QLatin1Char(' '), kNbsp);
    return s;
}

QColor Color(long bgr) { return ui::ColorBGR(bgr); }

// Rectangles in the state are in twips relative to the control or to their surface, so they pass
// through here before painting. The exception is destinoPx of an image stroke, which is already in
// pixels.
QRect Px(const QRectF& r) { return ui::RectTwips(r.x(), r.y(), r.width(), r.height()); }

} // namespace

// Qt measures in pixels, and the result goes back to twips so that it can be compared with the box
// widths.
double UtilVexPintor::AnchoTexto(const QFont& fuente, const QString& texto)
{
    return PixelsToTwips(QFontMetricsF(fuente).horizontalAdvance(texto));
}

// Returns the caption on one line, cut from the end and closed with "..." when it is wider than
// ancho (twips). A blank caption gives an empty string. It measures with the slot's current font,
// so PintarItem has to set the size first.
QString UtilVexPintor::FitCaption(int i, const QString& texto, double ancho) const
{
    QString s = texto.trimmed();
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (s.trimmed().isEmpty())
        return {};
    // An index without a slot is measured with the template font instead of failing.
    const QFont fuente = (i >= 0 && i < static_cast<int>(e.lugares.size())) ? e.lugares[i].texto.fuente : e.mFuentePlantilla;
    if (AnchoTexto(fuente, s) <= ancho)
        return s;
    // Drops one character per turn: "Guardar..." is tried first, then "Guarda...", and so on until
    // one fits.
    for (qsizetype n = s.size(); n >= 1; --n) {
        const QString candidato = s.left(n) + QStringLiteral("...");
        if (AnchoTexto(fuente, candidato) <= ancho)
            return candidato;
    }
    // Not even one letter fits. The dots are returned although they may themselves be wider than
    // ancho, and the label's clip in Renderizar trims them.
    return QStringLiteral("...");
}

// Reads the font family from the ini section formed by user, database and "Font", and sets it on
// the template and the loaded slots. Sizes stay as they were. Captions are not measured again
// here, so widths and cuts follow the new family only after the next OrganizarItems.
void UtilVexPintor::ApplyCaptionFont()
{
    try {
        const QString seccion = UsuarioContexto(e.ContextUserName) + QLatin1Char('_') + BaseContexto(e.ContextDbName)
            + QStringLiteral("Font");
        QString nombre = LeerIni(QStringLiteral("rx500pr.ini"), seccion, QStringLiteral("Font"), QStringLiteral("Segoe UI")).trimmed();
        // The default passed to LeerIni does not cover a value made only of spaces, which
        // trimmed() leaves empty.
        if (nombre.isEmpty())
            nombre = QStringLiteral("Segoe UI");
        e.mFuentePlantilla.setFamily(nombre);
        for (int i = 0; i <= e.mLoadedUpper && i < static_cast<int>(e.lugares.size()); ++i)
            e.lugares[i].texto.fuente.setFamily(nombre);
    } catch (...) {
    }
}

// Also true for an item that only has a built-in picture index. IconoDibujado is false for such an
// item, so it gets the smaller font and no border, yet its caption still goes inside the box.
bool UtilVexPintor::ItemHasIcon(int i) const
{
    if (!e.EnUso(i))
        return false;
    return e.items[i].mHasFileIcon || BuiltinIconIndex(e.items[i].mTag) != -1 || !IconoTema(i).isNull();
}

// A file icon takes precedence: with one loaded this returns a null icon, and the theme is not
// consulted.
QIcon UtilVexPintor::IconoTema(int i) const
{
    if (!e.EnUso(i) || e.items[i].mHasFileIcon)
        return {};
    return IconoTemaDeClave(e.items[i].mTag);
}

// Decides whether the icon surface is used. PlaceItemParts, Destino and AnchoItem all rely on it,
// so they agree on whether the caption sits below the box or inside it.
bool UtilVexPintor::IconoDibujado(int i) const
{
    return e.EnUso(i) && (e.items[i].mHasFileIcon || !IconoTema(i).isNull());
}

// Returns W, or a larger width when the caption would not fit in it. A box is never made narrower
// than W.
double UtilVexPintor::AnchoItem(int i, double W) const
{
    if (!e.EnUso(i) || i >= static_cast<int>(e.lugares.size()))
        return W;
    const bool conIcono = ItemHasIcon(i);
    // Con ícono, el título va debajo de la caja y sólo si se muestran los títulos.
    if (IconoDibujado(i) && !e.ShowCaptions)
        return W;
    QFont fuente = e.lugares[i].texto.fuente;
    double base = e.mBaseFontSize;
    if (base <= 0)
        base = e.lugares[0].texto.fuente.pointSizeF();
    // Must follow the same size rule as PintarItem (base with icon, base + 2 without). Otherwise
    // the width is computed for one font and the caption cut with another.
    fuente.setPointSizeF(conIcono ? base : base + 2);
    QString s = e.items[i].mCaption.trimmed();
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Si FitCaption lo dejaría entero, W; si no, el ancho del título con su margen y un pixel
    // de cada lado para el redondeo a pixeles.
    const double texto = AnchoTexto(fuente, s);
    if (texto + 20 <= W)
        return W;
    // Rounds up to whole pixels. At 15 twips per pixel, a text of 1000 with W = 540 gives 1000 +
    // 20 + 30 = 1050, exactly 70 pixels, and FitCaption then receives 1030 and leaves the text
    // whole.
    return std::ceil((texto + 20 + 2 * ui::TwipsPorPixel) / ui::TwipsPorPixel) * ui::TwipsPorPixel;
}

// Recomputes the position of every loaded slot. Inside an update block it only records that a
// layout is pending.
void UtilVexPintor::OrganizarItems()
{
    if (e.mUpdateDepth >= 1) {
        e.mLayoutPending = true;
        return;
    }
    e.fondoControl = e.EffectiveNormalBack();
    e.dibujoControl.clear();
    if (e.SoloTitulo) {
        LayoutCaptionsOnly();
        return;
    }
    const double sw = e.superficie.width();
    const double sh = e.superficie.height();
    double W = e.lugares.empty() ? 0 : e.lugares[0].caja.r.width();
    if (W <= 0)
        W = 540;
    // The height comes from ItemHeight, then from the first slot's box, and finally from 480, so H
    // is positive from here on.
    double H = e.ItemHeight;
    if (H <= 0)
        H = e.lugares.empty() ? 0 : e.lugares[0].caja.r.height();
    if (H <= 0)
        H = 480;
    // In automatic mode a square surface counts as horizontal.
    const bool horizontal = e.AutoOrientacion ? sw >= sh : e.Horizontal;

    // A surface deeper than the band of items (975 twips high, or 1020 wide when vertical) has the
    // rest filled with the hover colour. Renderizar paints this list before the items, so they
    // stay on top.
    if (horizontal && sh > 975)
        e.dibujoControl.push_back({TrazoVex::Relleno, QRectF(QPointF(0, 975), QPointF(sw, sh)), {}, e.HoverBackColor(), {}, {}});
    else if (!horizontal && sw > 1020)
        e.dibujoControl.push_back({TrazoVex::Relleno, QRectF(QPointF(1020, 0), QPointF(sw, sh)), {}, e.HoverBackColor(), {}, {}});

    double x = 120;
    const double T = e.TopOffset - 60;
    double y = e.TopOffset + 80;
    double S = e.ItemGap;
    // In a vertical bar with captions, each step leaves 400 twips for the caption below the box
    // plus a gap g of 0 to 20, shrunk when space is short. With sh = 3700, TopOffset = 0, H = 480
    // and n = 4, 40 twips are left over, so g = 40 / 3, about 13. With sh = 3000 the remainder is
    // negative and g = 0.
    if (!horizontal && e.ShowCaptions) {
        const int n = e.CountVisibleItems();
        double g = 20;
        // With a single item there is no gap to share out, and n - 1 would be a division by zero.
        if (n > 1) {
            const double g2 = (sh - 60 - (e.TopOffset + 80) - n * H - n * 400.0) / (n - 1);
            if (g2 < g)
                g = g2;
            if (g < 0)
                g = 0;
        }
        S = 400 + g + e.ItemGap;
    }
    const QString corte = e.GroupBreakAfterTag.trimmed().toUpper();

    for (int i = 0; i <= e.mLoadedUpper && i < static_cast<int>(e.lugares.size()); ++i) {
        LugarVex& l = e.lugares[i];
        if (i < e.mCount && e.items[i].mVisible) {
            const double Wi = AnchoItem(i, W);
            if (horizontal) {
                l.caja.r = QRectF(x, T, Wi, H);
                l.barra.r = QRectF(x, T, 60, H);
            } else {
                l.caja.r = QRectF(120, y, Wi, H);
                l.barra.r = QRectF(120, y, 60, H);
            }
            // The order matters: the box is set first, then PintarItem fixes font and background,
            // and PlaceItemParts measures and draws with all three.
            PintarItem(i);
            PlaceItemParts(i);
            if (horizontal)
                x += Wi + 120 + e.ItemGap;
            else
                y += H + S;
            // The extra gap follows the visible item whose tag matches, ignoring case. If that
            // item is hidden this branch is not reached and no gap is added.
            if (e.GroupGap > 0 && !corte.isEmpty() && e.items[i].mTag.toUpper() == corte) {
                if (horizontal)
                    x += e.GroupGap;
                else
                    y += e.GroupGap;
            }
        } else {
            // Covers hidden items and slots loaded beyond mCount. They take no space, since x and
            // y do not advance.
            l.caja.visible = l.barra.visible = l.texto.visible = l.insignia.visible = l.icono.visible = false;
        }
    }
}

double UtilVexPintor::CaptionChipWidth(int i) const
{
    if (i < 0 || i >= static_cast<int>(e.lugares.size()) || i >= static_cast<int>(e.items.size()))
        return 780;
    // Leaves 420 twips around the text with a minimum of 780: a text of 300 gives 780, one of 600
    // gives 1020.
    return std::max(AnchoTexto(e.lugares[i].texto.fuente, e.items[i].mCaption) + 420, 780.0);
}

// Places the captions from left to right and starts a new row when the next one would pass the
// right limit R.
void UtilVexPintor::LayoutCaptionsOnly()
{
    const double b = std::max(e.ItemGap + 90, 15.0);
    double a = e.ItemHeight / 2;
    if (a <= 0)
        a = 300;
    // The row height is half of ItemHeight kept between 255 and 420: 480 gives 240 and becomes
    // 255, while 1000 gives 500 and becomes 420. An ItemHeight of zero gives 300.
    a = std::clamp(a, 255.0, 420.0);
    const double R = std::max(e.superficie.width() - 90, 690.0);
    double x = 90;
    double y = 45;
    for (int i = 0; i <= e.mLoadedUpper && i < static_cast<int>(e.lugares.size()); ++i) {
        LugarVex& l = e.lugares[i];
        if (i < e.mCount && e.items[i].mVisible) {
            // Goes before CaptionChipWidth, which measures with the font size set here.
            PintarItem(i);
            double w = CaptionChipWidth(i);
            if (w > R - 90)
                w = R - 90;
            // The x > 90 test keeps the first caption of a row in place, so a wide one does not
            // leave an empty row above it. With a surface of 1000, R is 910: a caption of 780 ends
            // at 870 and the next one moves down.
            if (x > 90 && x + w > R) {
                x = 90;
                y += a + 30;
            }
            l.caja.r = QRectF(x, y, w, a);
            l.texto.r = QRectF(x, y, w, a);
            l.texto.ajuste = false;
            l.texto.texto = SinCortes(FitCaption(i, e.items[i].mCaption, l.texto.r.width() - 30));
            l.texto.visible = true;
            l.barra.visible = l.insignia.visible = l.caja.visible = false;
            x += w + b;
        } else {
            l.caja.visible = l.barra.visible = l.texto.visible = l.insignia.visible = false;
        }
        l.icono.visible = false;
    }
}

// Refreshes one item without moving its neighbours. The width is not recomputed, so a longer
// caption is cut to the present box until OrganizarItems runs.
void UtilVexPintor::RepaintItem(int i)
{
    if (!e.EnUso(i) || !e.items[i].mVisible || i >= static_cast<int>(e.lugares.size()))
        return;
    PintarItem(i);
    PlaceItemParts(i);
}

// Copies the item's state into its slot: colours, font, badge text and visibility. It does not
// position anything; that is left to PlaceItemParts or LayoutCaptionsOnly.
void UtilVexPintor::PintarItem(int i)
{
    if (i < 0 || i >= static_cast<int>(e.lugares.size()) || i >= static_cast<int>(e.items.size()))
        return;
    const ItemVex& it = e.items[i];
    LugarVex& l = e.lugares[i];
    bool activo = i == e.mActive;
    bool hover = i == e.mHover;
    const bool habilitado = e.EfectivamenteHabilitado(i);
    const bool marcable = e.ItemCheckableAt(i);
    const bool icono = ItemHasIcon(i) && !e.SoloTitulo;
    const long N = e.EffectiveNormalBack();
    const long A = e.EffectiveActiveBack();
    // A checkable item shows its state with the check mark, so it ignores the active and hover
    // colours.
    if (marcable)
        activo = hover = false;
    long B = (activo || hover) ? A : N;
    // In style 5 only the active item changes its background, and hovering leaves the normal
    // colour.
    if (e.mStyle == 5) {
        if (activo)
            B = ShiftColor(N, -20);
        else if (hover)
            B = N;
    }
    // Comes last so that being disabled overrides the active and hover backgrounds.
    if (!habilitado)
        B = ShiftColor(N, -6);

    l.caja.FijarFondo(B);
    l.barra.FijarFondo(e.ActiveBarColor);
    l.barra.visible = false;
    l.toolTip = it.mToolTip;

    double base = e.mBaseFontSize;
    if (base <= 0)
        base = e.lugares[0].texto.fuente.pointSizeF();
    l.texto.opaco = true;
    l.texto.fondo = B;
    l.texto.fuente.setPointSizeF(base);
    l.texto.alineacion = e.mAlineacion;
    if (habilitado)
        l.texto.color = activo ? 0xFAFAFA : 0xFFFFFF;
    else
        l.texto.color = e.SoloTitulo ? 0x9B9B9B : 0x8A8A8A;
    l.texto.fuente.setBold(false);
    l.texto.fuente.setItalic(false);
    // icono is false for every item when SoloTitulo is set, so those captions also use base + 2
    // and are centred.
    if (!icono) {
        l.texto.fuente.setPointSizeF(base + 2);
        l.texto.alineacion = Qt::AlignHCenter;
    }

    // A count of 7 shows "7", 100 or more shows "99+", and zero or less leaves the text empty.
    if (it.mBadge >= 100)
        l.insignia.texto = QStringLiteral("99+");
    else if (it.mBadge >= 1)
        l.insignia.texto = QString::number(it.mBadge);
    else
        l.insignia.texto.clear();
    if (it.mAttention && it.mBadge > 0) {
        l.insignia.opaco = true;
        l.insignia.fondo = it.mAttentionColor;
        l.insignia.r.setSize(QSizeF(240, 225));
    } else if (it.mAttention) {
        l.insignia.opaco = false;
        l.insignia.texto = QString(QChar(0x2022));
        l.insignia.fuente = QFont(QStringLiteral("Arial"));
        l.insignia.fuente.setBold(true);
        l.insignia.fuente.setPointSizeF(16);
        l.insignia.r.setSize(QSizeF(210, 210));
    } else {
        l.insignia.opaco = true;
        l.insignia.fondo = 0xD77800;
        l.insignia.fuente = QFont(QStringLiteral("MS Sans Serif"));
        l.insignia.fuente.setPointSizeF(8.25);
        l.insignia.r.setSize(QSizeF(240, 225));
    }

    l.caja.visible = it.mVisible;
    l.caja.enabled = habilitado;
    l.cajaBorde = !icono;
    l.insignia.enabled = habilitado;
    l.insignia.color = habilitado ? 0xFFFFFF : 0x787878;
    l.icono.FijarFondo(B);
    l.icono.enabled = habilitado;
    if (e.SoloTitulo) {
        l.caja.visible = l.icono.visible = l.barra.visible = false;
    } else {
        l.icono.visible = it.mVisible && IconoDibujado(i);
    }
}

// Recuts the caption to the rectangle LayoutCaptionsOnly gave it, with the same margin of 30. The
// index is not checked here; PlaceItemParts has done so before calling.
void UtilVexPintor::RefreshCaptionOnly(int i)
{
    LugarVex& l = e.lugares[i];
    l.texto.ajuste = false;
    l.texto.texto = SinCortes(FitCaption(i, e.items[i].mCaption, l.texto.r.width() - 30));
    l.texto.visible = e.items[i].mVisible;
    l.barra.visible = l.insignia.visible = l.caja.visible = l.icono.visible = false;
}

// Derives everything from the box rectangle, so caja.r must already be set. It moves neither the
// box nor the other items.
void UtilVexPintor::PlaceItemParts(int i)
{
    if (i < 0 || i >= static_cast<int>(e.lugares.size()) || i >= static_cast<int>(e.items.size()))
        return;
    if (e.SoloTitulo) {
        RefreshCaptionOnly(i);
        return;
    }
    const ItemVex& it = e.items[i];
    LugarVex& l = e.lugares[i];
    const double L = l.caja.r.x(), T = l.caja.r.y(), W = l.caja.r.width(), H = l.caja.r.height();
    // Height for one line of text plus 45, with the 400 that OrganizarItems reserves per row as
    // the minimum.
    const double c = std::max(PixelsToTwips(QFontMetricsF(l.texto.fuente).size(Qt::TextSingleLine, QStringLiteral("Ag")).height()) + 45, 400.0);
    const bool dibujado = IconoDibujado(i);
    if (!dibujado) {
        l.texto.r = QRectF(L, T, W, H);
        // Sobre la caja el fondo del título es el de la caja: sólo se dibuja el texto,
        // así la marca y el punto de aviso de la caja quedan a la vista.
        l.texto.opaco = false;
        l.texto.ajuste = true;
        l.texto.alineacion = Qt::AlignHCenter;
        l.texto.texto = SinCortes(FitCaption(i, it.mCaption, l.texto.r.width() - 20));
        l.texto.visible = true;
    } else {
        l.texto.r = QRectF(L, T + H + 10, W, c);
        l.texto.ajuste = false;
        l.texto.texto = SinCortes(FitCaption(i, it.mCaption, l.texto.r.width() - 20));
        l.texto.visible = e.ShowCaptions;
    }
    // Sits to the left of the box and runs down to the end of the caption: for a box at x = 120 it
    // covers 40 to 100.
    l.barra.r = QRectF(L - 80, T, 60, l.texto.r.bottom() - T);
    if (it.mAttention && it.mBadge <= 0)
        l.insignia.r = QRectF(L + W - 210, T + 60, 180, 180);
    else
        l.insignia.r = QRectF(L + W - 315, T + 75, 240, 225);
    // The label appears only with a positive count. An alert without a count is drawn by
    // DrawAttentionDot as strokes on the surface.
    l.insignia.visible = it.mBadge > 0;
    // The icon surface covers the box exactly, which is why Destino sends the marks to it when it
    // is in use.
    l.icono.r = QRectF(L, T, W, H);
    // The icon goes before the marks because the icon methods clear the surface's stroke list, and
    // a check or dot queued earlier would be lost.
    if (it.mHasFileIcon)
        DrawFileIcon(i);
    else if (dibujado)
        DrawThemeIcon(i);
    DrawCheckMark(i, l.caja.fondo);
    DrawAttentionDot(i, l.caja.fondo);
}

// Picks the surface that ends up on top, so the marks are not hidden under the icon. borde reports
// whether that surface has a border, which the caller needs for its inner width.
SuperficieVex& UtilVexPintor::Destino(int i, bool& borde)
{
    LugarVex& l = e.lugares[i];
    if (IconoDibujado(i)) {
        borde = false;
        return l.icono;
    }
    borde = l.cajaBorde;
    return l.caja;
}

void UtilVexPintor::DrawCheckMark(int i, long B)
{
    if (!e.ItemCheckableAt(i))
        return;
    bool borde = false;
    SuperficieVex& s = Destino(i, borde);
    // Aligns the 230-twip square to the right with a margin of 14, equal to the top one. In a
    // narrow box X0 stops at 0.
    const double X0 = std::max(s.AnchoInterior(borde) - 244, 0.0);
    const double Y0 = 14;
    auto linea = [&](double x1, double y1, double x2, double y2, long color) {
        s.dibujo.push_back({TrazoVex::Linea, {}, QLineF(X0 + x1, Y0 + y1, X0 + x2, Y0 + y2), color, {}, {}});
    };
    // Clears the square and 4 twips around it with the background, so the icon does not show
    // through the mark.
    s.dibujo.push_back({TrazoVex::Relleno, QRectF(QPointF(X0 - 4, 10), QPointF(X0 + 234, 248)), {}, B, {}, {}});
    s.dibujo.push_back({TrazoVex::Contorno, QRectF(QPointF(X0, Y0), QPointF(X0 + 230, Y0 + 230)), {}, 0xEEEEEE, {}, {}});
    if (e.ItemCheckedAt(i)) {
        // The shadow is queued first, and the white strokes run one twip to either side of it,
        // painted over it.
        const long sombra = ShiftColor(B, -55);
        linea(45, 127, 85, 167, sombra);
        linea(85, 167, 179, 61, sombra);
        linea(44, 126, 84, 166, 0xFFFFFF);
        linea(84, 166, 178, 60, 0xFFFFFF);
        linea(46, 128, 86, 168, 0xFFFFFF);
        linea(86, 168, 180, 62, 0xFFFFFF);
    } else {
        // An unchecked item still shows a faint tick in a shade derived from the background.
        const long tenue = ShiftColor(B, 34);
        linea(44, 126, 84, 166, tenue);
        linea(84, 166, 178, 60, tenue);
    }
}

void UtilVexPintor::DrawAttentionDot(int i, long B)
{
    const ItemVex& it = e.items[i];
    // With a positive count the badge already carries the alert colour, so no dot is added.
    if (!it.mAttention || it.mBadge > 0)
        return;
    bool borde = false;
    SuperficieVex& s = Destino(i, borde);
    // The centre is 98 from the right edge and the radius 70, which leaves 28 free, the same as at
    // the top. The minimum of 70 keeps the circle from crossing the left edge.
    const double x = std::max(s.AnchoInterior(borde) - 98, 70.0);
    const double y = 98;
    const double r = 70;
    s.dibujo.push_back({TrazoVex::Circulo, QRectF(x + 10 - r, y + 10 - r, 2 * r, 2 * r), {}, ShiftColor(B, -45), {}, {}});
    s.dibujo.push_back({TrazoVex::Circulo, QRectF(x - r, y - r, 2 * r, 2 * r), {}, it.mAttentionColor, {}, {}});
}

// Tries sources in order: the file for the current state, then mIconFile, and if that cannot be
// read, the picture already loaded in mFilePicture. If all fail, the stroke list stays as it was.
void UtilVexPintor::DrawFileIcon(int i)
{
    const ItemVex& it = e.items[i];
    if (!it.mHasFileIcon)
        return;
    const int s = e.IconPx;
    QString archivo = IconPathForState(e, i);
    if (archivo.isEmpty())
        archivo = it.mIconFile;
    if (archivo.isEmpty())
        return;
    if (archivo.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        if (DrawPngWithGdiPlus(i, archivo, PixelsToTwips(s), PixelsToTwips(s)))
            return;
    }
    QImage imagen = LoadPictureFile(archivo);
    if (imagen.isNull())
        imagen = it.mFilePicture;
    if (imagen.isNull())
        return;
    SuperficieVex& sup = e.lugares[i].icono;
    double pw = PixelsToTwips(imagen.width());
    double ph = PixelsToTwips(imagen.height());
    if (pw <= 0 || ph <= 0)
        return;
    double tw = PixelsToTwips(s);
    double th = tw;
    // An IconPx of zero or less means the whole surface is available.
    if (tw <= 0)
        tw = sup.r.width();
    if (th <= 0)
        th = sup.r.height();
    // Only shrinks, keeping proportions: an image of 48 x 24 pixels with IconPx 32 becomes 32 x
    // 16, and a smaller one keeps its size.
    if (pw > tw || ph > th) {
        const double r = std::min(tw / pw, th / ph);
        pw *= r;
        ph *= r;
    }
    const double x = std::max((sup.r.width() - pw) / 2, 0.0);
    const double y = std::max((sup.r.height() - ph) / 2, 0.0);
    sup.dibujo.clear();
    sup.dibujo.push_back({TrazoVex::Imagen, {}, {}, 0, imagen, ui::RectTwips(x, y, pw, ph)});
}

void UtilVexPintor::DrawThemeIcon(int i)
{
    const QIcon icono = IconoTema(i);
    if (icono.isNull())
        return;
    SuperficieVex& sup = e.lugares[i].icono;
    const int sw = TwipsToPixels(sup.r.width());
    const int sh = TwipsToPixels(sup.r.height());
    // IconPx, sin pasar de la caja (dos pixeles de aire de cada lado).
    const int lado = std::min<int>(e.IconPx, std::min(sw, sh) - 4);
    if (lado < 1)
        return;
    // The ratio 1.0 makes the pixmap's size count in real pixels, the unit of destinoPx.
    QImage imagen = icono.pixmap(QSize(lado, lado), 1.0).toImage();
    if (imagen.isNull())
        return;
    // Apagado, en gris y más tenue, como la variante "dis" de un archivo.
    if (!e.EfectivamenteHabilitado(i)) {
        // In ARGB32 each pixel is a QRgb whose colour is not multiplied by alpha, so the loop can
        // change both separately. An opaque pixel ends with alpha 255 * 3 / 5 = 153.
        imagen = imagen.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < imagen.height(); ++y) {
            auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
            for (int x = 0; x < imagen.width(); ++x) {
                const int gris = qGray(fila[x]);
                fila[x] = qRgba(gris, gris, gris, qAlpha(fila[x]) * 3 / 5);
            }
        }
    }
    // QIcon may deliver a pixmap smaller than requested. It is centred at its own size instead of
    // being stretched.
    const int dw = std::min(imagen.width(), lado);
    const int dh = std::min(imagen.height(), lado);
    sup.dibujo.clear();
    sup.dibujo.push_back({TrazoVex::Imagen, {}, {}, 0, imagen,
                          QRect(std::max((sw - dw) / 2, 0), std::max((sh - dh) / 2, 0), dw, dh)});
}

// Queues the image centred on the icon surface and returns true. On false the strokes are
// untouched, so DrawFileIcon can go on with its other sources.
bool UtilVexPintor::DrawPngWithGdiPlus(int i, const QString& archivo, double anchoTw, double altoTw)
{
    if (i < 0 || i > e.mUpper || i >= static_cast<int>(e.lugares.size()) || !QFileInfo(archivo).isFile())
        return false;
    const QImage imagen = ImagenDeArchivo(archivo);
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return false;
    SuperficieVex& sup = e.lugares[i].icono;
    const int sw = TwipsToPixels(sup.r.width());
    const int sh = TwipsToPixels(sup.r.height());
    int tw = TwipsToPixels(anchoTw);
    int th = TwipsToPixels(altoTw);
    if (tw < 1)
        tw = sw;
    if (th < 1)
        th = sh;
    int dw = imagen.width();
    int dh = imagen.height();
    if (tw < imagen.width() || th < imagen.height()) {
        // Fits the width first and corrects if the height still exceeds the limit: 64 x 128 into
        // 32 x 32 gives 0.5, but 64 is too tall, so 0.25 is used and the result is 16 x 32.
        double r = static_cast<double>(tw) / imagen.width();
        if (imagen.height() * r > th)
            r = static_cast<double>(th) / imagen.height();
        // The minimum of 1 keeps a very thin image from rounding down to nothing.
        dw = std::max(1, static_cast<int>(std::lround(imagen.width() * r)));
        dh = std::max(1, static_cast<int>(std::lround(imagen.height() * r)));
    }
    const int x = std::max((sw - dw) / 2, 0);
    const int y = std::max((sh - dh) / 2, 0);
    sup.dibujo.clear();
    sup.dibujo.push_back({TrazoVex::Imagen, {}, {}, 0, imagen, QRect(x, y, dw, dh)});
    return true;
}

// Stretches the image to the given rectangle without keeping proportions, and adds it to the
// existing strokes instead of replacing them.
void UtilVexPintor::DrawScaledPicture(int i, const QImage& imagen, double x, double y, double ancho, double alto)
{
    if (i < 0 || i >= static_cast<int>(e.lugares.size()) || imagen.isNull())
        return;
    const QRect destino(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(ancho), TwipsToPixels(alto));
    if (destino.width() <= 0 || destino.height() <= 0 || imagen.width() <= 0 || imagen.height() <= 0)
        return;
    e.lugares[i].icono.dibujo.push_back({TrazoVex::Imagen, {}, {}, 0, imagen, destino});
}

// Paints the stored state without changing it, so it can run as often as needed between layouts.
void UtilVexPintor::Renderizar(QPainter& p) const
{
    const QRect todo = Px(QRectF(QPointF(0, 0), e.superficie));
    p.fillRect(todo, Color(e.fondoControl));

    // Replays strokes relative to origen and clipped to recorte. The save and restore pair keeps
    // the clip, pen and render hints from reaching the next element.
    auto dibujar = [&p](const std::vector<TrazoVex>& dibujo, QPoint origen, const QRect& recorte) {
        p.save();
        p.setClipRect(recorte);
        for (const TrazoVex& t : dibujo) {
            const QColor color = Color(t.color);
            switch (t.tipo) {
            case TrazoVex::Relleno:
                p.fillRect(Px(t.rect).translated(origen), color);
                break;
            case TrazoVex::Contorno: {
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(QPen(color, 1));
                p.setBrush(Qt::NoBrush);
                const QPoint a(TwipsToPixels(t.rect.left()), TwipsToPixels(t.rect.top()));
                const QPoint b(TwipsToPixels(t.rect.right()), TwipsToPixels(t.rect.bottom()));
                // drawRect with a 1-pixel pen covers one pixel more than the size, so from 10 to
                // 25 the size is 15 and the last line falls on pixel 25.
                p.drawRect(QRect(a + origen, QSize(b.x() - a.x(), b.y() - a.y())));
                break;
            }
            case TrazoVex::Linea:
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(QPen(color, 1));
                p.drawLine(QPoint(TwipsToPixels(t.linea.x1()), TwipsToPixels(t.linea.y1())) + origen,
                           QPoint(TwipsToPixels(t.linea.x2()), TwipsToPixels(t.linea.y2())) + origen);
                break;
            case TrazoVex::Circulo: {
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(QPen(color, 1));
                p.setBrush(color);
                const QPointF centro(origen.x() + TwipsToPixels(t.rect.center().x()),
                                     origen.y() + TwipsToPixels(t.rect.center().y()));
                // The centre is converted to whole pixels but the radius keeps its fraction, which
                // antialiasing can show.
                const double radio = t.rect.width() / 2 / ui::TwipsPorPixel;
                p.drawEllipse(centro, radio, radio);
                break;
            }
            case TrazoVex::Imagen:
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(t.destinoPx.translated(origen), t.imagen);
                break;
            }
        }
        p.restore();
    };

    dibujar(e.dibujoControl, QPoint(0, 0), todo);

    auto superficie = [&](const SuperficieVex& s, bool borde, const QImage& imagen) {
        const QRect r = Px(s.r);
        if (s.opaco)
            p.fillRect(r, Color(s.fondo));
        if (!imagen.isNull())
            p.drawImage(r.topLeft(), imagen);
        if (borde) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(Qt::NoBrush);
            // One pixel is taken off because drawRect would otherwise place the right and bottom
            // lines outside the surface.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.restore();
        }
        // With a border, the strokes start one pixel further in and are clipped there, so they
        // cannot paint over it.
        const QRect interior = borde ? r.adjusted(1, 1, -1, -1) : r;
        dibujar(s.dibujo, interior.topLeft(), interior);
    };
    auto etiqueta = [&](const EtiquetaVex& t) {
        const QRect r = Px(t.r);
        if (t.opaco)
            p.fillRect(r, Color(t.fondo));
        p.save();
        p.setClipRect(r);
        p.setFont(t.fuente);
        p.setPen(Color(t.color));
        int banderas = static_cast<int>(t.alineacion);
        if (t.ajuste)
            banderas |= Qt::TextWordWrap;
        p.drawText(r, banderas, t.texto);
        p.restore();
    };

    // The order sets what covers what: the icon surface over the box, then the caption, the badge
    // and the bar.
    for (int i = 0; i <= e.mLoadedUpper && i < static_cast<int>(e.lugares.size()); ++i) {
        const LugarVex& l = e.lugares[i];
        if (l.caja.visible)
            superficie(l.caja, l.cajaBorde, l.imagenCaja);
        if (l.icono.visible)
            superficie(l.icono, false, QImage());
        if (l.texto.visible)
            etiqueta(l.texto);
        if (l.insignia.visible)
            etiqueta(l.insignia);
        if (l.barra.visible)
            p.fillRect(Px(l.barra.r), Color(l.barra.fondo));
    }
}

} // namespace utilvex
