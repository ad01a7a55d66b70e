/*
 * Keeps the bar's items and their on-screen places in two vectors that grow together and share one
 * index. mCount bounds the slots in use and mUpper the last allocated one. Keys are compared
 * without regard to case. The check state of two special keys lives in properties instead of in
 * the item, and the accessors here hide that difference.
 */
#include "uikit/UtilVexEstado.h"

#include "uikit/UtilVexColores.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace utilvex {

UtilVexEstado::UtilVexEstado()
{
    mFuentePlantilla = QFont(QStringLiteral("Segoe UI"));
    mFuentePlantilla.setPointSizeF(8.25);
}

int BuiltinIconIndex(const QString& clave)
{
    // The table is in capitals and contains() is case sensitive, so the key has to be normalised
    // first: " caja " becomes CAJA and yields 11.
    const QString k = clave.trimmed().toUpper();
    static const std::vector<std::pair<int, QStringList>> tabla = {
        {0, {"NUEVO"}},
        {1, {"BORRAR"}},
        {2, {"REPORTE"}},
        {3, {"CONSULTAR"}},
        {4, {"PLANILLA"}},
        {5, {"CANCELAR"}},
        {6, {"GRABAR"}},
        {7, {"CERRAR"}},
        {8, {"CLIENTE"}},
        {9, {"PEDIDO"}},
        {10, {"REMITO"}},
        {11, {"CAJERO", "CAJA"}},
        {12, {"UNIDADNEGOCIO", "UNIDAD DE NEGOCIO", "CAMBIAR", "CHANGE"}},
        {13, {"IMPORTAR"}},
        {14, {"PROCESARIA", "PROCESAR IA", "PROCESAR CON IA", "PROCESAR CON I.A."}},
        {15, {"PANTALLA"}},
        {16, {"IMPRESORA"}},
        {17, {"COMPARTIR"}},
        {18, {"AJUSTES"}},
    };
    for (const auto& [numero, claves] : tabla) {
        if (claves.contains(k))
            return numero;
    }
    return -1;
}

int UtilVexEstado::FindItem(const QString& clave) const
{
    const QString objetivo = clave.trimmed().toUpper();
    // Without this exit a blank key would match the first slot whose tag is empty.
    if (objetivo.isEmpty())
        return -1;
    for (int i = 0; i < mCount; ++i) {
        // The first match wins if a key is repeated. Only the searched key is trimmed, so stored
        // tags must already be free of outer blanks.
        if (items[i].mTag.toUpper() == objetivo)
            return i;
    }
    return -1;
}

void UtilVexEstado::EnsureCapacity(int n)
{
    if (n < 0)
        return;
    // First allocation: at least indices 0 to 18, and exactly n when n is larger. assign()
    // discards whatever the vector held.
    if (mUpper <= 0) {
        const int u = std::max(18, n);
        if (u > 32767)
            vb::Err_Raise(vb::vbErrDesbordamiento);
        items.assign(u + 1, ItemVex{});
        mUpper = static_cast<short>(u);
        LoadItemPlaces(mUpper);
        return;
    }
    if (n <= mUpper)
        return;
    int u = mUpper;
    while (u < n) {
        // Asking for 40 with an upper index of 18 goes 18, 37, 75. From 18 the last step that fits
        // is 19455, so growing to 19456 already raises the error.
        u = 2 * u + 1;
        // Índices de 16 bits: el paso que pasa 32.767 desborda y el almacén queda como estaba.
        if (u > 32767)
            vb::Err_Raise(vb::vbErrDesbordamiento);
    }
    const int anterior = mUpper;
    items.resize(u + 1);
    mUpper = static_cast<short>(u);
    LoadItemPlaces(mUpper);
    for (int i = anterior + 1; i <= u; ++i)
        ClearSlot(i);
}

void UtilVexEstado::ClearSlot(int i)
{
    if (i >= 0 && i < static_cast<int>(items.size()))
        items[i] = ItemVex{};
}

void UtilVexEstado::LoadItemPlaces(int n)
{
    if (n < 0)
        n = 18;
    // An equal n is not skipped: asking again for the current upper index resets the places.
    if (n < mLoadedUpper)
        return;
    if (static_cast<int>(lugares.size()) < n + 1)
        lugares.resize(n + 1);
    // Starts at 0, so growing the store also hides the places already in use, and they must be
    // laid out again. Texts, pictures and drawings are left alone.
    for (int i = 0; i <= n; ++i) {
        LugarVex& l = lugares[i];
        l.caja.visible = false;
        l.cajaBorde = false;
        l.barra.visible = false;
        l.texto.visible = false;
        l.texto.ajuste = false;
        l.texto.fuente = mFuentePlantilla;
        l.insignia.visible = false;
        l.insignia.opaco = true;
        l.insignia.alineacion = Qt::AlignCenter;
        l.icono.visible = false;
    }
    // Set only while it has no value, so a base size already chosen survives later growth.
    if (mBaseFontSize <= 0)
        mBaseFontSize = mFuentePlantilla.pointSizeF();
    if (mAlineacion == Qt::Alignment{})
        mAlineacion = Qt::AlignHCenter;
    mLoadedUpper = static_cast<short>(n);
}

bool UtilVexEstado::ItemCheckableAt(int i) const
{
    if (!EnUso(i))
        return false;
    const QString k = items[i].mTag.toUpper();
    if (k == QLatin1String("IMPRESORA"))
        return ImpresoraCheckable;
    if (k == QLatin1String("COMPARTIR"))
        return CompartirCheckable;
    return items[i].mCheckable;
}

bool UtilVexEstado::ItemCheckedAt(int i) const
{
    if (!EnUso(i))
        return false;
    const QString k = items[i].mTag.toUpper();
    if (k == QLatin1String("IMPRESORA"))
        return ImpresoraChecked;
    if (k == QLatin1String("COMPARTIR"))
        return CompartirChecked;
    return items[i].mChecked;
}

void UtilVexEstado::SetItemCheckedAt(int i, bool valor)
{
    if (!EnUso(i))
        return;
    const QString k = items[i].mTag.toUpper();
    if (k == QLatin1String("IMPRESORA"))
        ImpresoraChecked = valor;
    else if (k == QLatin1String("COMPARTIR"))
        CompartirChecked = valor;
    else
        items[i].mChecked = valor;
}

bool UtilVexEstado::EfectivamenteHabilitado(int i) const
{
    // Bounded by the allocated slots and not by mCount, unlike the check accessors above.
    return i >= 0 && i < static_cast<int>(items.size()) && items[i].mEnabled && mBarEnabled;
}

int UtilVexEstado::CountVisibleItems() const
{
    int n = 0;
    for (int i = 0; i < mCount; ++i)
        n += items[i].mVisible ? 1 : 0;
    return n;
}

long UtilVexEstado::PaletteNormalColor() const { return PaletaDeEstilo(mStyle).Normal; }
long UtilVexEstado::PaletteActiveColor() const { return PaletaDeEstilo(mStyle).Activo; }
// The qualifier is required: inside the class the member of the same name hides the free function.
long UtilVexEstado::EffectiveNormalBack() const { return utilvex::EffectiveNormalBack(NormalBackColor, SoloTitulo, mStyle); }
long UtilVexEstado::EffectiveActiveBack() const
{
    return utilvex::EffectiveActiveBack(NormalBackColor, ActiveBackColor, SoloTitulo, mStyle);
}
long UtilVexEstado::HoverBackColor() const { return utilvex::HoverBackColor(NormalBackColor, SoloTitulo, mStyle); }

} // namespace utilvex
