/*
 * A toolbar widget whose state lives in e and whose layout and drawing are done by m_pintor. Items
 * and places are parallel lists: index i in e.items describes the button shown at e.lugares[i].
 * Public methods find an item by its key, change e, and then call OrganizarItems when positions
 * may shift or RepaintItem when only the look changes. Mouse events turn a point into an index
 * with LugarEn and go on to SetHoverItem or ClickItem, while keys enter through KeyAnalisis; both
 * routes end in RaiseClick. In mActive, mHover and m_presionado, -1 means none.
 */
#include "uikit/UtilVex.h"

#include "uikit/BolsaPropiedades.h"
#include "uikit/ModUtilVexBar.h"
#include "uikit/UtilVexColores.h"
#include "uikit/UtilVexIconos.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

using namespace utilvex;

namespace {

struct ItemTabla {
    const char* clave;
    const char* titulo;
    const char* ayuda;
};

// Juego estándar, en el orden de los lugares.
const ItemTabla kJuegoEstandar[] = {
    {"NUEVO", "Nuevo", "Crear nuevo"},
    {"BORRAR", "Borrar", "Borrar actual"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"PLANILLA", "Planilla", "Abrir planilla"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
    {"GRABAR", "Grabar", "Grabar cambios"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

struct ItemReporte {
    ItemTabla item;
    // Index into e.mBuiltinPictures, needed because this set has its own order: CONSULTAR sits at
    // place 2 but uses picture 3. The numbers match the positions in kJuegoEstandar counted from
    // 0, so reordering that table affects them.
    int imagen;
};

const ItemReporte kJuegoReportes[] = {
    {{"PANTALLA", "Pantalla", "Enviar a pantalla"}, 15},
    {{"IMPRESORA", "Impresora", "Imprimir"}, 16},
    {{"CONSULTAR", "Consultar", "Consultar"}, 3},
    {{"COMPARTIR", "Compartir", "Compartir"}, 17},
    {{"CERRAR", "Cerrar", "Cerrar formulario"}, 7},
};

const ItemTabla kJuegoMuestra[] = {
    {"FILES", "Files", "Explorador"}, {"SEARCH", "Search", "Busqueda"},
    {"GIT", "Source", "Control de codigo"}, {"RUN", "Run", "Run y debug"},
    {"EXT", "Ext", "Extensiones"}, {"AI", "AI", "Asistente"},
};

// Teclas de función: código, clave y clave de reemplazo.
struct TeclaFuncion {
    short codigo;
    const char* clave;
    // Null when the key has no second choice; KeyAnalisis tests the pointer before converting it.
    const char* reemplazo;
};

const TeclaFuncion kTeclas[] = {
    {27, "CANCELAR", "CERRAR"}, {113, "GRABAR", nullptr}, {114, "NUEVO", nullptr},
    {115, "REPORTE", nullptr},  {116, "CONSULTAR", nullptr}, {117, "PLANILLA", nullptr},
    {121, "BORRAR", nullptr},
};


// Standard items outside this list are loaded too, but stay hidden until SetItemVisible shows
// them.
bool DefaultVisible(const QString& clave)
{
    static const QStringList visibles = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"};
    return visibles.contains(clave);
}

QString T(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

UtilVex::UtilVex(QWidget* parent) : QWidget(parent)
{
    setProperty("TipoVb", QStringLiteral("UtilVex"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // highlight anything.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so the painter has to cover the whole
    // surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the bar the focus, so that focusOutEvent can later remove the highlight.
    setFocusPolicy(Qt::ClickFocus);
    UserControl_Initialize();
}

void UtilVex::ActualizarSuperficie()
{
    // The layout works in twips, so the pixel size is converted here; this must run before
    // OrganizarItems whenever the size changes.
    e.superficie = QSizeF(PixelsToTwips(width()), PixelsToTwips(height()));
}

void UtilVex::UserControl_Initialize()
{
    ActualizarSuperficie();
    // The argument is the highest index, not a count: 18 makes room for the 19 items of the
    // standard set.
    e.EnsureCapacity(18);
    e.LoadItemPlaces(18);
    TakeBuiltinPictures(e);
    m_pintor.ApplyCaptionFont();
    OrganizarItems();
}

void UtilVex::OrganizarItems()
{
    m_pintor.OrganizarItems();
    update();
}

void UtilVex::RepaintItem(int i)
{
    // The index may be -1, since SetHoverItem and ClickItem pass the previous item even when there
    // was none.
    m_pintor.RepaintItem(i);
    update();
}

void UtilVex::Reportar(const QString& nombre)
{
    if (Evento_PropertyChanged)
        Evento_PropertyChanged(nombre);
    Q_EMIT PropertyChanged(nombre);
}

void UtilVex::RaiseClick(const QString& clave)
{
    // El manejador recibe una copia: lo que cambie en ella no vuelve al control.
    QString copia = clave;
    // The callback runs before the signal, so an exception thrown by it prevents the emission.
    // ClickItem discards such an exception, while KeyAnalisis lets it through.
    if (Evento_click)
        Evento_click(copia);
    Q_EMIT click(clave);
}

// ---- Ítems ----

void UtilVex::ClearItems()
{
    for (int i = 0; i <= e.mUpper && i < static_cast<int>(e.items.size()); ++i)
        e.ClearSlot(i);
    // Los títulos de los juegos cargados antes no pasan al próximo juego.
    for (LugarVex& l : e.lugares)
        l.tag.clear();
    e.mCount = 0;
    e.mActive = e.mHover = -1;
    OrganizarItems();
}

bool UtilVex::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable)
{
    const QString clave = BTag.trimmed();
    if (clave.isEmpty())
        return false;
    // A key that is already present is updated in place: it keeps its position and its enabled
    // state, but becomes visible again. A new one goes at the end, so with 3 items it takes index
    // 3 and the count becomes 4.
    int i = e.FindItem(clave);
    const bool nuevo = i < 0;
    if (nuevo) {
        e.EnsureCapacity(e.mCount);
        i = e.mCount;
        ++e.mCount;
    }
    // The reference is taken only after EnsureCapacity, which may have to grow the list.
    ItemVex& it = e.items[i];
    it.mTag = clave;
    if (i >= 0 && i <= e.mUpper && BuiltinIconIndex(clave) >= 0) {
        TakeBuiltinPictures(e);
        e.lugares[i].imagenCaja = e.mBuiltinPictures[BuiltinIconIndex(clave)];
    }
    it.mCaption = BCaption;
    it.mToolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    it.mVisible = true;
    if (nuevo)
        it.mEnabled = true;
    AsignarIconos(e, i, BuscarCarpetaIconos(e));
    OrganizarItems();
    // Runs last because it looks the item up by its key, which must already be stored. Passing
    // false also removes the mark of an item that existed before.
    SetItemCheckable(clave, bCheckable);
    return true;
}

bool UtilVex::SetItemIcon(const QString&, const QString&) { return false; }

void UtilVex::SetItemBadge(const QString& BTag, int nCount)
{
    const int i = e.FindItem(BTag);
    if (i < 0)
        return;
    e.items[i].mBadge = std::max(nCount, 0);
    RepaintItem(i);
}

void UtilVex::SetItemAttention(const QString& BTag, bool bAttention, long nColor)
{
    const int i = e.FindItem(BTag);
    if (i < 0)
        return;
    e.items[i].mAttention = bAttention;
    // -1 keeps the current colour, so the attention state can be switched without repeating it.
    if (nColor != -1)
        e.items[i].mAttentionColor = nColor;
    RepaintItem(i);
}

bool UtilVex::ItemAttention(const QString& BTag) const
{
    const int i = e.FindItem(BTag);
    return i >= 0 && e.items[i].mAttention;
}

void UtilVex::SetItemAviso(const QString& BTag, bool bAviso, long nColor) { SetItemAttention(BTag, bAviso, nColor); }
bool UtilVex::ItemAviso(const QString& BTag) const { return ItemAttention(BTag); }

void UtilVex::SetItemVisible(const QString& BTag, bool bVisible)
{
    const int i = e.FindItem(BTag);
    if (i < 0 || e.items[i].mVisible == bVisible)
        return;
    e.items[i].mVisible = bVisible;
    // A hidden item can't stay active; the others may move into its space, hence a full layout
    // instead of a repaint.
    if (!bVisible && i == e.mActive)
        e.mActive = -1;
    OrganizarItems();
}

bool UtilVex::ItemVisible(const QString& BTag) const
{
    const int i = e.FindItem(BTag);
    return i >= 0 && e.items[i].mVisible;
}

void UtilVex::SetItemEnabled(const QString& BTag, bool bEnabled)
{
    const int i = e.FindItem(BTag);
    if (i < 0 || e.items[i].mEnabled == bEnabled)
        return;
    e.items[i].mEnabled = bEnabled;
    // A disabled item loses both highlights at once, without waiting for the next mouse move.
    if (!bEnabled) {
        if (i == e.mActive)
            e.mActive = -1;
        if (i == e.mHover)
            e.mHover = -1;
    }
    RepaintItem(i);
}

bool UtilVex::ItemEnabled(const QString& BTag) const
{
    const int i = e.FindItem(BTag);
    return i >= 0 && e.items[i].mEnabled;
}

void UtilVex::SetActive(const QString& BTag)
{
    const int i = e.FindItem(BTag);
    // Unknown, hidden or disabled items leave the current active item as it is. No click is raised
    // here.
    if (i < 0 || !e.items[i].mVisible || !e.items[i].mEnabled)
        return;
    e.mActive = static_cast<short>(i);
    OrganizarItems();
}

bool UtilVex::IsShownAndEnabled(const QString& clave) const
{
    const int i = e.FindItem(clave);
    return i >= 0 && e.items[i].mVisible && e.items[i].mEnabled;
}

void UtilVex::KeyAnalisis(short& KeyCode)
{
    for (const TeclaFuncion& t : kTeclas) {
        if (t.codigo != KeyCode)
            continue;
        QString clave;
        // The first key wins if its item is visible and enabled; otherwise the second is tried.
        // Code 27 therefore raises CANCELAR while that item is available and CERRAR when it is
        // not. The click is raised directly, so no mark is toggled and the active item doesn't
        // change.
        if (IsShownAndEnabled(T(t.clave)))
            clave = T(t.clave);
        else if (t.reemplazo && IsShownAndEnabled(T(t.reemplazo)))
            clave = T(t.reemplazo);
        if (!clave.isEmpty())
            RaiseClick(clave.toUpper()); // un error del manejador llega a quien llama
        return;
    }
}

void UtilVex::AddDefaultItem(const QString& clave, const QString& titulo, const QString& ayuda)
{
    e.EnsureCapacity(e.mCount);
    const int i = e.mCount;
    ++e.mCount;
    // Read before the tag is overwritten at the end: a tag already stored in the place replaces
    // the standard title. LoadDefaultItems empties the existing tags first, so there the titles of
    // the table apply.
    const QString tag = e.lugares[i].tag.trimmed();
    ItemVex& it = e.items[i];
    it.mTag = clave;
    it.mCaption = tag.isEmpty() ? titulo : tag;
    it.mToolTip = ayuda;
    it.mVisible = DefaultVisible(clave);
    it.mEnabled = true;
    it.mBadge = 0;
    e.lugares[i].tag = titulo;
}

void UtilVex::LoadDefaultItems()
{
    ClearItems();
    for (const ItemTabla& t : kJuegoEstandar)
        AddDefaultItem(T(t.clave), T(t.titulo), T(t.ayuda));
    e.mActive = -1;
    OrganizarItems();
}

void UtilVex::LoadDefaultItemsReportes()
{
    TakeBuiltinPictures(e);
    // Goes through every slot, not just the first five, so items of a larger set loaded before
    // don't remain. The five are written directly by index, which relies on the capacity reserved
    // in UserControl_Initialize.
    for (int i = 0; i <= e.mUpper; ++i) {
        e.ClearSlot(i);
        if (i < 5) {
            const ItemReporte& r = kJuegoReportes[i];
            ItemVex& it = e.items[i];
            it.mTag = T(r.item.clave);
            it.mCaption = T(r.item.titulo);
            it.mToolTip = T(r.item.ayuda);
            it.mVisible = true;
            it.mEnabled = true;
            it.mBadge = 0;
            e.lugares[i].imagenCaja = e.mBuiltinPictures[r.imagen];
            e.lugares[i].tag = it.mCaption;
        }
    }
    e.mCount = 5;
    e.mActive = -1;
    e.mHover = -1;
    OrganizarItems();
}

void UtilVex::LoadVSCodeSample()
{
    ClearItems();
    // AddItem makes each item visible; AddDefaultItem would hide them all, as DefaultVisible lists
    // none of these keys.
    for (const ItemTabla& t : kJuegoMuestra)
        AddItem(T(t.clave), T(t.titulo), T(t.ayuda));
}

void UtilVex::LoadIconsFromFolder(const QString& zFolder)
{
    e.ImageFolder = AddBackslash(zFolder);
    RefreshIcons();
}

void UtilVex::RefreshIcons()
{
    // The folder is resolved once and used for all the items.
    const QString carpeta = BuscarCarpetaIconos(e);
    for (int i = 0; i < e.mCount; ++i)
        AsignarIconos(e, i, carpeta);
    OrganizarItems();
}

void UtilVex::SetItemCheckable(const QString& BTag, bool bCheckable)
{
    const int i = e.FindItem(BTag);
    if (i < 0)
        return;
    const QString k = e.items[i].mTag.toUpper();
    // These two keys keep their check state in fields of e instead of in the item. In each branch,
    // turning checking off also clears the mark, so it doesn't reappear if checking is turned on
    // again.
    if (k == QLatin1String("IMPRESORA")) {
        e.ImpresoraCheckable = bCheckable;
        if (!bCheckable)
            e.ImpresoraChecked = false;
    } else if (k == QLatin1String("COMPARTIR")) {
        e.CompartirCheckable = bCheckable;
        if (!bCheckable)
            e.CompartirChecked = false;
    } else {
        e.items[i].mCheckable = bCheckable;
        if (!bCheckable)
            e.items[i].mChecked = false;
    }
    RepaintItem(i);
}

bool UtilVex::ItemCheckable(const QString& BTag) const { return e.ItemCheckableAt(e.FindItem(BTag)); }

void UtilVex::SetItemChecked(const QString& BTag, bool bChecked)
{
    const int i = e.FindItem(BTag);
    // An item that isn't checkable ignores the request. A mark set from code raises no CheckClick,
    // so a handler can call this without triggering itself.
    if (i < 0 || !e.ItemCheckableAt(i))
        return;
    e.SetItemCheckedAt(i, bChecked);
    RepaintItem(i);
}

bool UtilVex::ItemChecked(const QString& BTag) const { return e.ItemCheckedAt(e.FindItem(BTag)); }

void UtilVex::BeginUpdate() { ++e.mUpdateDepth; }

void UtilVex::EndUpdate()
{
    // Calls nest: after two BeginUpdate, the first EndUpdate only lowers the depth to 1, and the
    // second reaches 0 and runs a pending layout. An extra EndUpdate has no effect.
    if (e.mUpdateDepth > 0)
        --e.mUpdateDepth;
    if (e.mUpdateDepth == 0 && e.mLayoutPending) {
        e.mLayoutPending = false;
        OrganizarItems();
    }
}

// ---- Mouse ----

int UtilVex::LugarEn(const QPoint& punto) const
{
    // Searches from the last place to the first, so the higher index wins where places overlap.
    // Any visible part counts as a hit, and its rectangle is converted from twips to compare it
    // with the pixel position. Enabled state is not considered here; ClickItem checks it.
    for (int i = std::min<int>(e.mLoadedUpper, static_cast<int>(e.lugares.size()) - 1); i >= 0; --i) {
        const LugarVex& l = e.lugares[i];
        for (const SuperficieVex* s : {static_cast<const SuperficieVex*>(&l.barra), static_cast<const SuperficieVex*>(&l.insignia),
                                        static_cast<const SuperficieVex*>(&l.texto), &l.icono, &l.caja}) {
            if (s->visible && ui::RectTwips(s->r.x(), s->r.y(), s->r.width(), s->r.height()).contains(punto))
                return i;
        }
    }
    return -1;
}

void UtilVex::SetHoverItem(int i)
{
    if (!e.mBarEnabled || i < -1 || i >= e.mCount)
        i = -1;
    // Moving within the same item ends here, which avoids a repaint for each mouse event.
    if (i == e.mHover)
        return;
    const int anterior = e.mHover;
    e.mHover = static_cast<short>(i);
    RepaintItem(anterior);
    RepaintItem(i);
}

void UtilVex::ClickItem(int i)
{
    if (!e.mBarEnabled || i < 0 || i >= e.mCount || !e.items[i].mVisible || !e.items[i].mEnabled)
        return;
    // The key is copied before any handler runs, so it remains valid even if a handler reloads the
    // items.
    const QString clave = e.items[i].mTag.toUpper();
    if (e.ItemCheckableAt(i)) {
        const bool marcado = !e.ItemCheckedAt(i);
        // The new mark is stored before notifying, so a handler that asks ItemChecked gets the new
        // value. CheckClick comes before click, and an exception in it doesn't prevent the click.
        e.SetItemCheckedAt(i, marcado);
        try {
            if (Evento_CheckClick)
                Evento_CheckClick(clave, marcado);
            Q_EMIT CheckClick(clave, marcado);
        } catch (...) {
        }
    }
    const int anterior = e.mActive;
    e.mActive = static_cast<short>(i);
    if (anterior != i)
        RepaintItem(anterior);
    RepaintItem(i);
    try {
        RaiseClick(clave);
    } catch (...) {
        // Un error del manejador del formulario se descarta en un clic del mouse.
    }
}

void UtilVex::mouseMoveEvent(QMouseEvent* evento)
{
    SetHoverItem(LugarEn(evento->position().toPoint()));
    QWidget::mouseMoveEvent(evento);
}

void UtilVex::mousePressEvent(QMouseEvent* evento)
{
    // Buttons other than the left one store -1, which no release can match.
    m_presionado = evento->button() == Qt::LeftButton ? LugarEn(evento->position().toPoint()) : -1;
    QWidget::mousePressEvent(evento);
}

void UtilVex::mouseReleaseEvent(QMouseEvent* evento)
{
    const int i = LugarEn(evento->position().toPoint());
    const bool mismo = evento->button() == Qt::LeftButton && i >= 0 && i == m_presionado;
    // Cleared before ClickItem, because a handler may run its own event loop and another release
    // must not repeat the click.
    m_presionado = -1;
    // The click needs press and release on the same place, so dragging off a button cancels it.
    if (mismo)
        ClickItem(i);
}

void UtilVex::focusOutEvent(QFocusEvent* evento)
{
    e.mActive = e.mHover = -1;
    OrganizarItems();
    QWidget::focusOutEvent(evento);
}

void UtilVex::resizeEvent(QResizeEvent* evento)
{
    // The surface is updated first; otherwise the layout would use the previous size.
    ActualizarSuperficie();
    OrganizarItems();
    QWidget::resizeEvent(evento);
}

void UtilVex::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_pintor.Renderizar(p);
}

bool UtilVex::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const int i = LugarEn(ayuda->pos());
        // The text comes from the place, not from the item's mToolTip. Over an empty area, or a
        // place without text, any help still showing is hidden.
        if (i >= 0 && !e.lugares[i].toolTip.isEmpty())
            QToolTip::showText(ayuda->globalPos(), e.lugares[i].toolTip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

// ---- Colores ----

void UtilVex::ApplyColorStyle(short nStyle)
{
    // A number outside 1 to 5 becomes 2, so PaletaDeEstilo gets only known styles.
    const short s = NormalizeStyle(nStyle);
    e.mStyle = s;
    const Paleta p = PaletaDeEstilo(s);
    e.NormalBackColor = p.Normal;
    e.ActiveBackColor = p.Activo;
    e.ActiveBarColor = p.Barra;
    e.fondoControl = e.EffectiveNormalBack();
    OrganizarItems();
}

void UtilVex::AplicarEstiloVSCode(bool MostrarTitulos, short)
{
    // Changes orientation, sizes and colours but not e.mStyle. A later ApplyColorStyle replaces
    // the colours and keeps the rest. The second parameter is unnamed and has no effect.
    e.mVSCodeLook = true;
    e.Horizontal = false;
    e.ShowCaptions = MostrarTitulos;
    e.IconPx = 42;
    e.IconSize = PixelsToTwips(42);
    e.ItemHeight = e.ShowCaptions ? 520 : 600;
    e.ItemGap = 0;
    e.NormalBackColor = kPaletaVSCode.Normal;
    e.ActiveBackColor = kPaletaVSCode.Activo;
    e.ActiveBarColor = kPaletaVSCode.Barra;
    OrganizarItems();
}

void UtilVex::ActualizarBotones()
{
    // Each step has its own try, so a failure in one doesn't stop the next. The last layout still
    // runs if RefreshIcons throws before reaching its own.
    try {
        m_pintor.ApplyCaptionFont();
    } catch (...) {
    }
    try {
        RefreshIcons();
    } catch (...) {
    }
    try {
        OrganizarItems();
    } catch (...) {
    }
}

void UtilVex::AplicarContexto()
{
    // Uses the names held in e at the time of the call, so they must be set beforehand and a later
    // change needs another call. Empty names resolve to those of the session.
    ApplyColorStyle(NormalizeStyle(StyleForContext(e.ContextUserName, e.ContextDbName)));
}
