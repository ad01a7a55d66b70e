/*
 * Declares a command bar widget that is a thin shell around two members: a state object holding
 * items, places and properties, and a painter built on that state. The getters here return fields
 * of the state directly, while the setters and item methods are the way in for changes. Events
 * leave by two routes with the same content: std::function handlers the form assigns, and Qt
 * signals. Several properties are aliases of one field, so a value set through one name is read
 * back through the others.
 */
#pragma once
// Barra de comandos dibujada por el propio control: ítems por clave, teclas de
// función, eventos click y CheckClick, propiedades y juego guardado.
#include "uikit/UtilVexEstado.h"
#include "uikit/UtilVexPintor.h"
#include "platform/vb/Variant.h"

#include <QWidget>
#include <functional>

// A forward declaration is enough because the bag is used here only by reference; code that calls
// its members needs the full definition.
class BolsaPropiedades;

// Par Enabled/Visible de una clave.
#define UTILVEX_PAR_CLAVE(Nombre)                                   \
    vb::Variant Nombre##Enabled();                                  \
    void Nombre##Enabled(const vb::Variant& valor);                 \
    vb::Variant Nombre##Visible();                                  \
    void Nombre##Visible(const vb::Variant& valor);

// Getter and setter share a name and differ only in the argument, so Horizontal() reads and
// Horizontal(true) writes. Alias groups keep no copies of their own: ShowCaptions, MostrarTitulo
// and ConTitulo read one flag, and ItemGap, ButtonGap and SeparacionBotones read one distance.
// Keep a new alias on the same field or the names will drift apart.
class UtilVex : public QWidget
{
    Q_OBJECT

public:
    explicit UtilVex(QWidget* parent = nullptr);

    // Manejadores del formulario (llamados directamente; el de click recibe la clave por referencia).
    std::function<void(QString& BTag)> Evento_click;
    // Empty until the form assigns it, like the other two handlers. Calling an empty std::function
    // throws std::bad_function_call, so it has to be tested before each call.
    std::function<void(const QString& BTag, bool Checked)> Evento_CheckClick;
    // Aviso al formulario de una propiedad cambiada.
    std::function<void(const QString& nombre)> Evento_PropertyChanged;

    // Ítems.
    void ClearItems();
    bool AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip = {}, bool bCheckable = false);
    bool SetItemIcon(const QString& BTag, const QString& zFile);
    void SetItemBadge(const QString& BTag, int nCount);
    void SetItemAttention(const QString& BTag, bool bAttention, long nColor = -1);
    bool ItemAttention(const QString& BTag) const;
    void SetItemAviso(const QString& BTag, bool bAviso, long nColor = -1);
    bool ItemAviso(const QString& BTag) const;
    void SetItemVisible(const QString& BTag, bool bVisible);
    bool ItemVisible(const QString& BTag) const;
    void SetItemEnabled(const QString& BTag, bool bEnabled);
    bool ItemEnabled(const QString& BTag) const;
    void SetActive(const QString& BTag);
    // The code travels by reference, so the caller must pass a short variable and may find its
    // value changed on return.
    void KeyAnalisis(short& KeyCode);
    void LoadDefaultItems();
    void LoadDefaultItemsReportes();
    void LoadVSCodeSample();
    void LoadIconsFromFolder(const QString& zFolder);
    void RefreshIcons();
    void SetItemCheckable(const QString& BTag, bool bCheckable);
    bool ItemCheckable(const QString& BTag) const;
    void SetItemChecked(const QString& BTag, bool bChecked);
    bool ItemChecked(const QString& BTag) const;
    void BeginUpdate();
    void EndUpdate();

    // Colores.
    void ApplyColorStyle(short nStyle);
    void AplicarEstiloVSCode(bool MostrarTitulos = true, short TamIconoPx = 32);
    void ActualizarBotones();

    // Propiedades por clave.
    UTILVEX_PAR_CLAVE(Nuevo)
    UTILVEX_PAR_CLAVE(Borrar)
    UTILVEX_PAR_CLAVE(Reporte)
    UTILVEX_PAR_CLAVE(Consulta)
    UTILVEX_PAR_CLAVE(consultar)
    UTILVEX_PAR_CLAVE(Planilla)
    UTILVEX_PAR_CLAVE(Cancelar)
    UTILVEX_PAR_CLAVE(Grabar)
    UTILVEX_PAR_CLAVE(Cerrar)
    UTILVEX_PAR_CLAVE(Cliente)
    UTILVEX_PAR_CLAVE(Pedido)
    UTILVEX_PAR_CLAVE(Remito)
    UTILVEX_PAR_CLAVE(Cajero)
    UTILVEX_PAR_CLAVE(Caja)
    UTILVEX_PAR_CLAVE(UnidadNegocio)
    UTILVEX_PAR_CLAVE(Importar)
    UTILVEX_PAR_CLAVE(ProcesarIA)
    UTILVEX_PAR_CLAVE(Pantalla)
    UTILVEX_PAR_CLAVE(Impresora)
    UTILVEX_PAR_CLAVE(Compartir)
    UTILVEX_PAR_CLAVE(Ajustes)
    UTILVEX_PAR_CLAVE(Cambiar)
    UTILVEX_PAR_CLAVE(Change)
    UTILVEX_PAR_CLAVE(Caus)

    // Otras propiedades.
    vb::Variant Enabled() const { return e.mBarEnabled; }
    // The matching getter reads mBarEnabled, a flag for the whole bar.
    // UtilVexEstado::EfectivamenteHabilitado combines it with the item's own mEnabled, so
    // switching the bar off leaves the flags of the items intact.
    void Enabled(const vb::Variant& valor);
    bool ShowCaptions() const { return e.ShowCaptions; }
    void ShowCaptions(bool valor);
    bool MostrarTitulo() const { return e.ShowCaptions; }
    void MostrarTitulo(bool valor);
    vb::Variant ConTitulo() const { return e.ShowCaptions; }
    void ConTitulo(const vb::Variant& valor);
    // Also steers the colours: while it is false, EffectiveActiveBack returns the normal
    // background and ActiveBackColor has no effect on that result. While it is true, light
    // backgrounds are replaced by those of the current palette.
    bool SoloTitulo() const { return e.SoloTitulo; }
    void SoloTitulo(bool valor);
    bool Horizontal() const { return e.Horizontal; }
    void Horizontal(bool valor);
    bool ModoHorizontal() const { return e.Horizontal; }
    void ModoHorizontal(bool valor);
    bool AutoOrientacion() const { return e.AutoOrientacion; }
    void AutoOrientacion(bool valor);
    double ItemHeight() const { return e.ItemHeight; }
    void ItemHeight(double valor);
    double ItemGap() const { return e.ItemGap; }
    void ItemGap(double valor);
    double ButtonGap() const { return e.ItemGap; }
    void ButtonGap(double valor);
    double SeparacionBotones() const { return e.ItemGap; }
    void SeparacionBotones(double valor);
    double TopOffset() const { return e.TopOffset; }
    void TopOffset(double valor);
    double TopBotones() const { return e.TopOffset; }
    void TopBotones(double valor);
    double GroupGap() const { return e.GroupGap; }
    void GroupGap(double valor);
    QString GroupBreakAfterTag() const { return e.GroupBreakAfterTag; }
    void GroupBreakAfterTag(const QString& valor);
    QString GroupBreakTag() const { return e.GroupBreakAfterTag; }
    void GroupBreakTag(const QString& valor);
    // The starting values 630 here and 42 in IconPx agree at 15 twips per pixel, since 42 x 15 =
    // 630. They are separate fields, so changing one must not be assumed to change the other.
    double IconSize() const { return e.IconSize; }
    void IconSize(double valor);
    short IconPx() const { return e.IconPx; }
    void IconPx(short valor);
    short TamanoIcono() const { return e.IconPx; }
    void TamanoIcono(short valor);
    // BuscarCarpetaIconos tries this folder first and uses it as it stands if it exists; a blank
    // or missing folder sends the search on to the module folder.
    QString ImageFolder() const { return e.ImageFolder; }
    void ImageFolder(const QString& valor);
    bool DebugMode() const { return e.DebugMode; }
    void DebugMode(bool valor);
    QString ContextUserName() const { return e.ContextUserName; }
    void ContextUserName(const QString& valor);
    QString ContextDbName() const { return e.ContextDbName; }
    void ContextDbName(const QString& valor);
    bool EstiloVSCode() const { return e.mVSCodeLook; }
    void EstiloVSCode(bool valor);
    // Starts at 2. Numbers without a palette of their own are harmless, because PaletaDeEstilo
    // gives them the default one, the same as for 2.
    short Estilo() const { return e.mStyle; }
    void Estilo(short valor);
    short Theme() const { return e.mStyle; }
    // Vuelve a aplicar el estilo del contexto; el número dado no se usa.
    void Theme(short valor);
    // Returns the stored colour, which can differ from the effective one: with SoloTitulo on,
    // EffectiveNormalBack swaps a light colour for the palette's.
    long NormalBackColor() const { return e.NormalBackColor; }
    void NormalBackColor(long valor);
    long ActiveBackColor() const { return e.ActiveBackColor; }
    void ActiveBackColor(long valor);
    long ActiveBarColor() const { return e.ActiveBarColor; }
    void ActiveBarColor(long valor);
    bool ImpresoraCheckable() const { return e.ImpresoraCheckable; }
    void ImpresoraCheckable(bool valor);
    // Shares its value with the item whose key is IMPRESORA: ItemCheckedAt and SetItemCheckedAt
    // use this field instead of that item's mChecked. The value therefore exists even when the bar
    // has no such item. CompartirChecked works the same way for COMPARTIR.
    bool ImpresoraChecked() const { return e.ImpresoraChecked; }
    void ImpresoraChecked(bool valor);
    bool CompartirCheckable() const { return e.CompartirCheckable; }
    void CompartirCheckable(bool valor);
    bool CompartirChecked() const { return e.CompartirChecked; }
    void CompartirChecked(bool valor);

    // Ciclo de vida del control.
    void UserControl_InitProperties();
    void UserControl_WriteProperties(BolsaPropiedades& PropBag) const;
    void UserControl_ReadProperties(const BolsaPropiedades& PropBag);

    // Acceso al estado y al pintor (pruebas y formularios que inspeccionan la barra).
    const utilvex::UtilVexEstado& Estado() const { return e; }
    // Writing through this reference goes round the setters, so anything a setter does beyond
    // storing the value does not happen.
    utilvex::UtilVexEstado& Estado() { return e; }
    utilvex::UtilVexPintor& Pintor() { return m_pintor; }
    // Lugar bajo un punto en pixeles, o -1.
    int LugarEn(const QPoint& punto) const;
    void OrganizarItems();
    void SetHoverItem(int i);
    void ClickItem(int i);

Q_SIGNALS:
    void click(const QString& BTag);
    void CheckClick(const QString& BTag, bool Checked);
    void PropertyChanged(const QString& nombre);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void UserControl_Initialize();
    void RepaintItem(int i);
    void Reportar(const QString& nombre);
    void RaiseClick(const QString& clave);
    void AddDefaultItem(const QString& clave, const QString& titulo, const QString& ayuda);
    void EnsureDefaultItems();
    bool IsShownAndEnabled(const QString& clave) const;
    void AplicarContexto();
    vb::Variant LeerPar(const QString& clave, bool enabled);
    void FijarPar(const QString& nombre, const QString& clave, bool enabled, const vb::Variant& valor);
    void ActualizarSuperficie();

    utilvex::UtilVexEstado e;
    // Must stay declared after e: members are initialised in declaration order and destroyed in
    // reverse, so the state exists before the painter receives it and outlives it.
    utilvex::UtilVexPintor m_pintor{e};
    int m_presionado = -1;
};

#undef UTILVEX_PAR_CLAVE
