// Propiedades de la barra de comandos y su juego guardado.
#include "uikit/BolsaPropiedades.h"
#include "uikit/ModUtilVexBar.h"
#include "uikit/UtilVex.h"
#include "uikit/UtilVexColores.h"
#include "platform/ui/Conversiones.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversiones.h"

using namespace utilvex;

namespace {

// nombre carries the exact spelling used to build the stored property names, while clave is the
// upper-case key that finds the item. They are kept apart because the spelling differs:
// "consultar" gives "consultarEnabled" in the bag but looks up the item CONSULTAR.
struct NombreClave {
    const char* nombre;
    const char* clave;
};

// Nombres del juego guardado de banderas por clave, en el orden de grabación.
const NombreClave kNombresItems[] = {
    {"Nuevo", "NUEVO"},         {"Borrar", "BORRAR"},     {"Reporte", "REPORTE"},
    {"consultar", "CONSULTAR"}, {"Planilla", "PLANILLA"}, {"Cancelar", "CANCELAR"},
    {"Grabar", "GRABAR"},       {"Cerrar", "CERRAR"},     {"Cliente", "CLIENTE"},
    {"Pedido", "PEDIDO"},       {"Remito", "REMITO"},     {"Cajero", "CAJERO"},
    {"Caja", "CAJA"},           {"UnidadNegocio", "UNIDADNEGOCIO"}, {"Importar", "IMPORTAR"},
    {"ProcesarIA", "PROCESARIA"}, {"Pantalla", "PANTALLA"}, {"Impresora", "IMPRESORA"},
    {"Compartir", "COMPARTIR"}, {"Ajustes", "AJUSTES"},   {"Cambiar", "CAMBIAR"},
    {"Change", "CHANGE"},       {"Caus", "CAUS"},
};

} // namespace

// ---- Pares por clave ----

void UtilVex::EnsureDefaultItems()
{
    // Loads only when the bar has no items, so calling it again leaves existing items and their
    // flags alone. The accessors by key call it first, which lets them work before anything else
    // has filled the bar.
    if (e.mCount <= 0)
        LoadDefaultItems();
}

vb::Variant UtilVex::LeerPar(const QString& clave, bool enabled)
{
    // The bool picks which of the two flags is read: true for enabled, false for visible. The
    // items must exist before the key is looked up.
    EnsureDefaultItems();
    return enabled ? ItemEnabled(clave) : ItemVisible(clave);
}

void UtilVex::FijarPar(const QString& nombre, const QString& clave, bool enabled, const vb::Variant& valor)
{
    EnsureDefaultItems();
    // The conversion comes before any change to the item, so a value that raises the error leaves
    // the flag as it was and nothing is reported.
    const bool b = vb::CBool(valor); // un valor que no convierte lanza el error 13
    if (enabled)
        SetItemEnabled(clave, b);
    else
        SetItemVisible(clave, b);
    // The report takes the property name as the caller knows it, not the item key, because two
    // names can share one key.
    Reportar(nombre);
}

// Each use generates a getter and a setter for Enabled and another pair for Visible. Nombre is
// pasted into the method name and turned into text for the report, while CLAVE selects the item.
// With Caja and "CAJA", writing CajaVisible(false) hides the item CAJA and reports "CajaVisible".
#define UTILVEX_PAR(Nombre, CLAVE)                                                                                  \
    vb::Variant UtilVex::Nombre##Enabled() { return LeerPar(QStringLiteral(CLAVE), true); }                       \
    void UtilVex::Nombre##Enabled(const vb::Variant& v) { FijarPar(QStringLiteral(#Nombre "Enabled"), QStringLiteral(CLAVE), true, v); } \
    vb::Variant UtilVex::Nombre##Visible() { return LeerPar(QStringLiteral(CLAVE), false); }                      \
    void UtilVex::Nombre##Visible(const vb::Variant& v) { FijarPar(QStringLiteral(#Nombre "Visible"), QStringLiteral(CLAVE), false, v); }

// Consulta and consultar below share the key CONSULTAR, so both act on the same item and differ
// only in the name reported. The saved set stores that item under consultar alone.
UTILVEX_PAR(Nuevo, "NUEVO")
UTILVEX_PAR(Borrar, "BORRAR")
UTILVEX_PAR(Reporte, "REPORTE")
UTILVEX_PAR(Consulta, "CONSULTAR")
UTILVEX_PAR(consultar, "CONSULTAR")
UTILVEX_PAR(Planilla, "PLANILLA")
UTILVEX_PAR(Cancelar, "CANCELAR")
UTILVEX_PAR(Grabar, "GRABAR")
UTILVEX_PAR(Cerrar, "CERRAR")
UTILVEX_PAR(Cliente, "CLIENTE")
UTILVEX_PAR(Pedido, "PEDIDO")
UTILVEX_PAR(Remito, "REMITO")
UTILVEX_PAR(Cajero, "CAJERO")
UTILVEX_PAR(Caja, "CAJA")
UTILVEX_PAR(UnidadNegocio, "UNIDADNEGOCIO")
UTILVEX_PAR(Importar, "IMPORTAR")
UTILVEX_PAR(ProcesarIA, "PROCESARIA")
UTILVEX_PAR(Pantalla, "PANTALLA")
UTILVEX_PAR(Impresora, "IMPRESORA")
UTILVEX_PAR(Compartir, "COMPARTIR")
UTILVEX_PAR(Ajustes, "AJUSTES")
UTILVEX_PAR(Cambiar, "CAMBIAR")
UTILVEX_PAR(Change, "CHANGE")
UTILVEX_PAR(Caus, "CAUS")

#undef UTILVEX_PAR

// ---- Otras propiedades ----

void UtilVex::Enabled(const vb::Variant& valor)
{
    e.mBarEnabled = vb::CBool(valor);
    // A disabled bar keeps no item under the pointer, so the hover index goes back to -1 before
    // the layout runs.
    if (!e.mBarEnabled)
        e.mHover = -1;
    OrganizarItems();
    Reportar(QStringLiteral("Enabled"));
}

void UtilVex::ShowCaptions(bool valor)
{
    e.ShowCaptions = valor;
    OrganizarItems();
    Reportar(QStringLiteral("ShowCaptions"));
}

// Another name for the field behind ShowCaptions and ConTitulo. The three differ in the name they
// report, and ConTitulo also converts a Variant, which can raise an error before the field
// changes.
void UtilVex::MostrarTitulo(bool valor)
{
    e.ShowCaptions = valor;
    OrganizarItems();
    Reportar(QStringLiteral("MostrarTitulo"));
}

void UtilVex::ConTitulo(const vb::Variant& valor)
{
    e.ShowCaptions = vb::CBool(valor);
    OrganizarItems();
    Reportar(QStringLiteral("ConTitulo"));
}

void UtilVex::SoloTitulo(bool valor)
{
    e.SoloTitulo = valor;
    OrganizarItems();
    Reportar(QStringLiteral("SoloTitulo"));
}

void UtilVex::Horizontal(bool valor)
{
    e.Horizontal = valor;
    // Choosing an orientation by hand, whether true or false, switches the automatic one off.
    // Setting AutoOrientacion back to true later leaves the value of Horizontal as it is.
    e.AutoOrientacion = false;
    OrganizarItems();
    Reportar(QStringLiteral("Horizontal"));
}

void UtilVex::ModoHorizontal(bool valor)
{
    e.Horizontal = valor;
    e.AutoOrientacion = false;
    OrganizarItems();
    Reportar(QStringLiteral("ModoHorizontal"));
}

void UtilVex::AutoOrientacion(bool valor)
{
    e.AutoOrientacion = valor;
    OrganizarItems();
    Reportar(QStringLiteral("AutoOrientacion"));
}

void UtilVex::ItemHeight(double valor)
{
    // Heights under 480 are raised to it: 300 is stored as 480, while 520 stays 520.
    e.ItemHeight = valor < 480 ? 480 : valor;
    OrganizarItems();
    Reportar(QStringLiteral("ItemHeight"));
}

void UtilVex::ItemGap(double valor)
{
    // Negative gaps are accepted, but only down to -300, so -450 is stored as -300. ButtonGap and
    // the load apply the same limit to this field.
    e.ItemGap = valor < -300 ? -300 : valor;
    OrganizarItems();
    Reportar(QStringLiteral("ItemGap"));
}

void UtilVex::ButtonGap(double valor)
{
    e.ItemGap = valor < -300 ? -300 : valor;
    OrganizarItems();
    Reportar(QStringLiteral("ButtonGap"));
}

void UtilVex::SeparacionBotones(double valor)
{
    // Going through ButtonGap reuses its limit and its layout, and it means one assignment reports
    // two names: first ButtonGap, then SeparacionBotones. TopBotones and TamanoIcono chain to
    // their base property in the same way.
    ButtonGap(valor);
    Reportar(QStringLiteral("SeparacionBotones"));
}

void UtilVex::TopOffset(double valor)
{
    e.TopOffset = valor;
    OrganizarItems();
    Reportar(QStringLiteral("TopOffset"));
}

void UtilVex::TopBotones(double valor)
{
    TopOffset(valor);
    Reportar(QStringLiteral("TopBotones"));
}

void UtilVex::GroupGap(double valor)
{
    // Unlike the gap between items, the gap between groups cannot be negative; -50 becomes 0.
    e.GroupGap = valor < 0 ? 0 : valor;
    OrganizarItems();
    Reportar(QStringLiteral("GroupGap"));
}

void UtilVex::GroupBreakAfterTag(const QString& valor)
{
    // Trimmed and put in upper case to match the style of the item keys: " grabar " is stored as
    // "GRABAR". GroupBreakTag writes the same field with the same treatment.
    e.GroupBreakAfterTag = valor.trimmed().toUpper();
    OrganizarItems();
    Reportar(QStringLiteral("GroupBreakAfterTag"));
}

void UtilVex::GroupBreakTag(const QString& valor)
{
    e.GroupBreakAfterTag = valor.trimmed().toUpper();
    OrganizarItems();
    Reportar(QStringLiteral("GroupBreakTag"));
}

void UtilVex::IconSize(double valor)
{
    // Zero or a negative size is dropped without a layout or a report, whereas IconPx replaces
    // such a value with 42.
    if (valor <= 0)
        return;
    e.IconSize = valor;
    const int px = TwipsToPixels(valor);
    // The pixel size is derived from the twips and must fit in a short. A size that comes out as 0
    // pixels becomes 42, and one of 40000 pixels is cut to 32767. IconSize keeps the twips as
    // given in both cases.
    e.IconPx = static_cast<short>(px <= 0 ? 42 : std::min(px, 32767));
    OrganizarItems();
    Reportar(QStringLiteral("IconSize"));
}

void UtilVex::IconPx(short valor)
{
    e.IconPx = valor <= 0 ? 42 : valor;
    // Here the pixels rule and the twips are derived from them, the reverse of IconSize. Both
    // fields have to change together, since they describe the same icon.
    e.IconSize = PixelsToTwips(e.IconPx);
    OrganizarItems();
    Reportar(QStringLiteral("IconPx"));
}

void UtilVex::TamanoIcono(short valor)
{
    IconPx(valor);
    Reportar(QStringLiteral("TamanoIcono"));
}

void UtilVex::ImageFolder(const QString& valor)
{
    e.ImageFolder = AgregarBarra(valor);
    // The icons are reloaded because the folder they come from has changed.
    RefreshIcons();
    Reportar(QStringLiteral("ImageFolder"));
}

void UtilVex::DebugMode(bool valor)
{
    e.DebugMode = valor;
    Reportar(QStringLiteral("DebugMode"));
}

void UtilVex::ContextUserName(const QString& valor)
{
    // The name is trimmed and stored before AplicarContexto runs, so that call already finds the
    // new value. ContextDbName follows the same order.
    e.ContextUserName = valor.trimmed();
    AplicarContexto();
    Reportar(QStringLiteral("ContextUserName"));
}

void UtilVex::ContextDbName(const QString& valor)
{
    e.ContextDbName = valor.trimmed();
    AplicarContexto();
    Reportar(QStringLiteral("ContextDbName"));
}

void UtilVex::EstiloVSCode(bool valor)
{
    e.mVSCodeLook = valor;
    // Turning the style on passes along the current caption setting and icon size. Turning it off
    // only clears the flag and lays the bar out again; no earlier settings are put back here.
    if (valor)
        AplicarEstiloVSCode(e.ShowCaptions, e.IconPx);
    OrganizarItems();
    Reportar(QStringLiteral("EstiloVSCode"));
}

void UtilVex::Estilo(short valor)
{
    // The number is normalized before it is applied, so ApplyColorStyle receives the result of
    // NormalizeStyle and not the raw value.
    ApplyColorStyle(NormalizeStyle(valor));
    Reportar(QStringLiteral("Estilo"));
}

// The argument has no name because its value is not used: assigning any number reapplies the
// context and reports the change.
void UtilVex::Theme(short)
{
    AplicarContexto();
    Reportar(QStringLiteral("Theme"));
}

void UtilVex::NormalBackColor(long valor)
{
    e.NormalBackColor = valor;
    // fondoControl is derived from the effective normal colour, so it is recalculated after the
    // new colour is stored and before the items are painted.
    e.fondoControl = e.EffectiveNormalBack();
    OrganizarItems();
    Reportar(QStringLiteral("NormalBackColor"));
}

void UtilVex::ActiveBackColor(long valor)
{
    e.ActiveBackColor = valor;
    OrganizarItems();
    Reportar(QStringLiteral("ActiveBackColor"));
}

void UtilVex::ActiveBarColor(long valor)
{
    e.ActiveBarColor = valor;
    OrganizarItems();
    Reportar(QStringLiteral("ActiveBarColor"));
}

void UtilVex::ImpresoraCheckable(bool valor)
{
    e.ImpresoraCheckable = valor;
    // An item that cannot be checked must not stay checked, so the mark is cleared along with the
    // ability. Turning it on again does not bring the earlier mark back.
    if (!valor)
        e.ImpresoraChecked = false;
    OrganizarItems();
    Reportar(QStringLiteral("ImpresoraCheckable"));
}

void UtilVex::ImpresoraChecked(bool valor)
{
    // Without ImpresoraCheckable the assignment is ignored, with no layout and no report. Code
    // that sets both has to set ImpresoraCheckable first.
    if (!e.ImpresoraCheckable)
        return;
    e.ImpresoraChecked = valor;
    OrganizarItems();
    Reportar(QStringLiteral("ImpresoraChecked"));
}

void UtilVex::CompartirCheckable(bool valor)
{
    e.CompartirCheckable = valor;
    if (!valor)
        e.CompartirChecked = false;
    OrganizarItems();
    Reportar(QStringLiteral("CompartirCheckable"));
}

void UtilVex::CompartirChecked(bool valor)
{
    // The same rule as for Impresora, with more effect on a new control: CompartirCheckable starts
    // as false, so a mark is ignored until it is turned on.
    if (!e.CompartirCheckable)
        return;
    e.CompartirChecked = valor;
    OrganizarItems();
    Reportar(QStringLiteral("CompartirChecked"));
}

// ---- Ciclo de vida ----

void UtilVex::UserControl_InitProperties()
{
    // Room for the items is reserved before anything else. The starting values go straight into
    // the fields instead of through the setters, which avoids a layout and a report for each one.
    e.EnsureCapacity(18);
    e.ItemHeight = 520;
    e.ItemGap = 0;
    e.TopOffset = 10;
    e.GroupGap = 0;
    e.GroupBreakAfterTag.clear();
    e.IconPx = 42;
    // Derived from the same 42 as IconPx so that the two sizes agree from the start.
    e.IconSize = PixelsToTwips(42);
    e.ShowCaptions = true;
    e.SoloTitulo = false;
    e.Horizontal = false;
    e.AutoOrientacion = true;
    e.mActive = e.mHover = -1;
    AplicarContexto();
    e.ImageFolder.clear();
    e.DebugMode = false;
    e.mVSCodeLook = false;
    e.mBarEnabled = true;
    e.ImpresoraCheckable = true;
    e.ImpresoraChecked = false;
    e.CompartirCheckable = false;
    e.CompartirChecked = false;
    // Loads the default items unconditionally, unlike EnsureDefaultItems, which does nothing when
    // the bar already has some.
    LoadDefaultItems();
}

void UtilVex::UserControl_WriteProperties(BolsaPropiedades& b) const
{
    using vb::Variant;
    b.WriteProperty(QStringLiteral("Enabled"), e.mBarEnabled, Variant(true));
    // Fields with several property names are written once under each name, with the same value and
    // the same default. Keep the groups in step when adding a name, because the load reads the
    // alternatives in turn and lets one override another.
    b.WriteProperty(QStringLiteral("ShowCaptions"), e.ShowCaptions, Variant(true));
    b.WriteProperty(QStringLiteral("SoloTitulo"), e.SoloTitulo, Variant(false));
    b.WriteProperty(QStringLiteral("MostrarTitulo"), e.ShowCaptions, Variant(true));
    b.WriteProperty(QStringLiteral("ConTitulo"), e.ShowCaptions, Variant(true));
    b.WriteProperty(QStringLiteral("Horizontal"), e.Horizontal, Variant(false));
    b.WriteProperty(QStringLiteral("ModoHorizontal"), e.Horizontal, Variant(false));
    b.WriteProperty(QStringLiteral("AutoOrientacion"), e.AutoOrientacion, Variant(true));
    b.WriteProperty(QStringLiteral("ItemHeight"), static_cast<float>(e.ItemHeight), Variant(520));
    b.WriteProperty(QStringLiteral("ItemGap"), static_cast<float>(e.ItemGap), Variant(0));
    b.WriteProperty(QStringLiteral("ButtonGap"), static_cast<float>(e.ItemGap), Variant(0));
    b.WriteProperty(QStringLiteral("SeparacionBotones"), static_cast<float>(e.ItemGap), Variant(0));
    b.WriteProperty(QStringLiteral("TopOffset"), static_cast<float>(e.TopOffset), Variant(10));
    b.WriteProperty(QStringLiteral("TopBotones"), static_cast<float>(e.TopOffset), Variant(10));
    b.WriteProperty(QStringLiteral("GroupGap"), static_cast<float>(e.GroupGap), Variant(0));
    b.WriteProperty(QStringLiteral("GroupBreakAfterTag"), e.GroupBreakAfterTag, Variant(QString()));
    b.WriteProperty(QStringLiteral("GroupBreakTag"), e.GroupBreakAfterTag, Variant(QString()));
    b.WriteProperty(QStringLiteral("IconSize"), static_cast<float>(e.IconSize), Variant(480));
    b.WriteProperty(QStringLiteral("IconPx"), e.IconPx, Variant(32));
    b.WriteProperty(QStringLiteral("TamanoIcono"), e.IconPx, Variant(32));
    b.WriteProperty(QStringLiteral("Estilo"), e.mStyle, Variant(2));
    b.WriteProperty(QStringLiteral("Theme"), e.mStyle, Variant(2));
    b.WriteProperty(QStringLiteral("NormalBackColor"), static_cast<int>(e.NormalBackColor), Variant(0x343434));
    b.WriteProperty(QStringLiteral("ActiveBackColor"), static_cast<int>(e.ActiveBackColor), Variant(0x404040));
    b.WriteProperty(QStringLiteral("ActiveBarColor"), static_cast<int>(e.ActiveBarColor), Variant(0xFFFFFF));
    b.WriteProperty(QStringLiteral("ImageFolder"), e.ImageFolder, Variant(QString()));
    b.WriteProperty(QStringLiteral("ContextUserName"), e.ContextUserName, Variant(QString()));
    b.WriteProperty(QStringLiteral("ContextDbName"), e.ContextDbName, Variant(QString()));
    b.WriteProperty(QStringLiteral("DebugMode"), e.DebugMode, Variant(false));
    b.WriteProperty(QStringLiteral("EstiloVSCode"), e.mVSCodeLook, Variant(false));
    b.WriteProperty(QStringLiteral("ImpresoraCheckable"), e.ImpresoraCheckable, Variant(true));
    b.WriteProperty(QStringLiteral("ImpresoraChecked"), e.ImpresoraChecked, Variant(false));
    b.WriteProperty(QStringLiteral("CompartirCheckable"), e.CompartirCheckable, Variant(false));
    b.WriteProperty(QStringLiteral("CompartirChecked"), e.CompartirChecked, Variant(false));
    // Two entries per item, such as "NuevoEnabled" and "NuevoVisible", written without a default
    // value. The load builds its names from this same table, so changing a name here loses the
    // match with sets already saved.
    for (const NombreClave& n : kNombresItems) {
        const QString nombre = QString::fromLatin1(n.nombre);
        const QString clave = QString::fromLatin1(n.clave);
        b.WriteProperty(nombre + QStringLiteral("Enabled"), ItemEnabled(clave));
        b.WriteProperty(nombre + QStringLiteral("Visible"), ItemVisible(clave));
    }
}

void UtilVex::UserControl_ReadProperties(const BolsaPropiedades& b)
{
    using vb::Variant;
    // Opens a deferred update: the item setters and the layout further down do not repaint the bar
    // piece by piece while it is half loaded.
    BeginUpdate();
    e.mBarEnabled = vb::CBool(b.ReadProperty(QStringLiteral("Enabled"), true));
    e.ShowCaptions = vb::CBool(b.ReadProperty(QStringLiteral("ShowCaptions"), true));
    e.SoloTitulo = vb::CBool(b.ReadProperty(QStringLiteral("SoloTitulo"), false));
    // Each alternative name is read with the value so far as its default, so an absent name
    // changes nothing and the last one present wins. With ShowCaptions true, no MostrarTitulo and
    // ConTitulo false, the result is false. Horizontal and ModoHorizontal work alike.
    e.ShowCaptions = vb::CBool(b.ReadProperty(QStringLiteral("MostrarTitulo"), e.ShowCaptions));
    e.ShowCaptions = vb::CBool(b.ReadProperty(QStringLiteral("ConTitulo"), e.ShowCaptions));
    e.Horizontal = vb::CBool(b.ReadProperty(QStringLiteral("Horizontal"), false));
    e.Horizontal = vb::CBool(b.ReadProperty(QStringLiteral("ModoHorizontal"), e.Horizontal));
    e.AutoOrientacion = vb::CBool(b.ReadProperty(QStringLiteral("AutoOrientacion"), true));
    e.ItemHeight = vb::CSng(b.ReadProperty(QStringLiteral("ItemHeight"), 520));

    const double g = vb::CSng(b.ReadProperty(QStringLiteral("ItemGap"), 30));
    // 32767 stands for "not stored" here. ButtonGap is tried first, then SeparacionBotones, and
    // ItemGap counts only when both are absent. ItemGap in turn uses 30 as its mark and turns it
    // into 0: a stored 45 stays 45, but 30 gives 0.
    double bg = vb::CSng(b.ReadProperty(QStringLiteral("ButtonGap"), 32767));
    if (bg == 32767)
        bg = vb::CSng(b.ReadProperty(QStringLiteral("SeparacionBotones"), 32767));
    if (bg != 32767)
        e.ItemGap = bg;
    else
        e.ItemGap = g == 30 ? 0 : g;
    if (e.ItemGap < -300)
        e.ItemGap = -300;

    // Here the alternative name is only a fallback: TopBotones 25 without TopOffset gives 25, but
    // a TopOffset of 40 wins over it. GroupBreakTag stands behind GroupBreakAfterTag in the same
    // way.
    const double top = vb::CSng(b.ReadProperty(QStringLiteral("TopBotones"), 10));
    e.TopOffset = vb::CSng(b.ReadProperty(QStringLiteral("TopOffset"), top));
    e.GroupGap = vb::CSng(b.ReadProperty(QStringLiteral("GroupGap"), 0));
    const QString corte = vb::CStr(b.ReadProperty(QStringLiteral("GroupBreakTag"), QString()));
    e.GroupBreakAfterTag = vb::CStr(b.ReadProperty(QStringLiteral("GroupBreakAfterTag"), corte)).trimmed().toUpper();

    e.IconSize = vb::CSng(b.ReadProperty(QStringLiteral("IconSize"), 480));
    // The icon size is settled in three steps, each the default of the next: IconSize in pixels,
    // then IconPx, then TamanoIcono. With IconSize 480, IconPx 24 and no TamanoIcono, the result
    // is 24.
    const short px = vb::CInt(b.ReadProperty(QStringLiteral("IconPx"), TwipsToPixels(e.IconSize)));
    short tam = vb::CInt(b.ReadProperty(QStringLiteral("TamanoIcono"), px));
    if (tam < 1)
        tam = 42;
    e.IconPx = tam;
    // The twips are recalculated from the final pixels, replacing the IconSize just read, so the
    // two fields cannot disagree after a load.
    e.IconSize = PixelsToTwips(e.IconPx);

    AplicarContexto();
    e.fondoControl = e.EffectiveNormalBack();

    QString sistema = LeerIni(QStringLiteral("rx500pr.ini"), QStringLiteral("KiroGestion"), QStringLiteral("PathSistema"),
                              vb::App::Path()).trimmed();
    // The program folder is already the default when the key is absent; this covers a key that
    // exists but is blank.
    if (sistema.isEmpty())
        sistema = vb::App::Path();
    sistema.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The image folder is built from the system path on each load, so an ImageFolder stored in the
    // bag is not read back. The backslashes were replaced first, so a path written in Windows
    // style works too.
    e.ImageFolder = AgregarBarra(sistema) + QStringLiteral("img_menu/");

    e.ContextUserName = vb::CStr(b.ReadProperty(QStringLiteral("ContextUserName"), QString())).trimmed();
    e.ContextDbName = vb::CStr(b.ReadProperty(QStringLiteral("ContextDbName"), QString())).trimmed();
    e.DebugMode = vb::CBool(b.ReadProperty(QStringLiteral("DebugMode"), false));
    e.mVSCodeLook = vb::CBool(b.ReadProperty(QStringLiteral("EstiloVSCode"), false));
    e.ImpresoraCheckable = vb::CBool(b.ReadProperty(QStringLiteral("ImpresoraCheckable"), true));
    e.ImpresoraChecked = vb::CBool(b.ReadProperty(QStringLiteral("ImpresoraChecked"), false));
    e.CompartirCheckable = vb::CBool(b.ReadProperty(QStringLiteral("CompartirCheckable"), false));
    e.CompartirChecked = vb::CBool(b.ReadProperty(QStringLiteral("CompartirChecked"), false));
    // Runs after the captions and the icon size have been read, because it takes both as
    // arguments.
    if (e.mVSCodeLook)
        AplicarEstiloVSCode(e.ShowCaptions, e.IconPx);

    // The items have to exist before the loop, since each one's current flag is the default for
    // its stored value. A name missing from the bag therefore leaves that item unchanged.
    EnsureDefaultItems();
    for (const NombreClave& n : kNombresItems) {
        const QString nombre = QString::fromLatin1(n.nombre);
        const QString clave = QString::fromLatin1(n.clave);
        SetItemEnabled(clave, vb::CBool(b.ReadProperty(nombre + QStringLiteral("Enabled"), ItemEnabled(clave))));
        SetItemVisible(clave, vb::CBool(b.ReadProperty(nombre + QStringLiteral("Visible"), ItemVisible(clave))));
    }
    OrganizarItems();
    EndUpdate();
    // Comes after the deferred update has closed, once the image folder and the icon size are
    // final.
    RefreshIcons();
}
