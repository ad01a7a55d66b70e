#pragma once
// Estado de la barra de comandos: almacén de ítems por clave, lugares de los
// ítems (sus cinco superficies como rectángulos en twips) y propiedades.
#include "platform/ui/Conversiones.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

namespace utilvex {

// Un ítem del almacén (un lugar de cada arreglo paralelo).
struct ItemVex {
    QString mTag;
    QString mCaption;
    QString mToolTip;
    QString mIconFile;
    QString mIconOverFile;
    QString mIconDisFile;
    QString mDrawnIconFile;
    int mDrawnTint = -1;
    bool mVisible = false;
    bool mEnabled = true;
    int mBadge = 0;
    bool mAttention = false;
    long mAttentionColor = 0x4040DC; // RGB(220,64,64)
    bool mCheckable = false;
    bool mChecked = false;
    QImage mFilePicture;
    bool mHasFileIcon = false;
};

// Dibujo persistente sobre una superficie; coordenadas en twips relativas a ella,
// salvo la imagen, ubicada en pixeles.
struct TrazoVex {
    enum Tipo { Relleno, Contorno, Linea, Circulo, Imagen };
    Tipo tipo = Relleno;
    QRectF rect;      // Relleno, Contorno; Circulo: caja del círculo
    QLineF linea;     // Linea
    long color = 0;
    QImage imagen;    // Imagen
    QRect destinoPx;  // Imagen
};

struct SuperficieVex {
    QRectF r;         // twips, sobre el control
    bool visible = false;
    bool enabled = true;
    long fondo = 0;
    bool opaco = true;
    std::vector<TrazoVex> dibujo;
    // Cambiar el fondo borra lo dibujado, como en un PictureBox con dibujo persistente.
    void FijarFondo(long color)
    {
        fondo = color;
        dibujo.clear();
    }
    // Ancho y alto interiores (sin el borde).
    double AnchoInterior(bool borde) const { return r.width() - (borde ? 30.0 : 0.0); }
    double AltoInterior(bool borde) const { return r.height() - (borde ? 30.0 : 0.0); }
};

struct EtiquetaVex : SuperficieVex {
    QString texto;
    long color = 0xFFFFFF;
    QFont fuente;
    bool ajuste = false;
    Qt::Alignment alineacion = Qt::AlignHCenter | Qt::AlignTop;
};

// Lugar de un ítem: PicItem, ImgIcon, LblText, LblBadge, LblBar.
struct LugarVex {
    SuperficieVex caja;   // PicItem
    bool cajaBorde = false;
    QString tag;          // Tag de PicItem: el título del último juego cargado
    QImage imagenCaja;    // imagen propia de la caja (la incorporada)
    SuperficieVex icono;  // ImgIcon
    EtiquetaVex texto;    // LblText
    EtiquetaVex insignia; // LblBadge
    SuperficieVex barra;  // LblBar
    QString toolTip;
};

struct UtilVexEstado {
    UtilVexEstado();

    // Almacén.
    std::vector<ItemVex> items;
    short mCount = 0;
    short mUpper = 0;
    short mActive = -1;
    short mHover = -1;
    short mUpdateDepth = 0;
    bool mLayoutPending = false;

    // Lugares.
    std::vector<LugarVex> lugares;
    short mLoadedUpper = -1;
    std::array<QImage, 19> mBuiltinPictures;
    bool mBuiltinsTaken = false;
    double mBaseFontSize = 0;    // tamaño base de los títulos
    Qt::Alignment mAlineacion{}; // alineación de los títulos
    QFont mFuentePlantilla;      // fuente de LblText(0)

    // Propiedades.
    double ItemHeight = 520;
    double ItemGap = 0;
    double TopOffset = 10;
    double GroupGap = 0;
    QString GroupBreakAfterTag;
    double IconSize = 630;
    short IconPx = 42;
    bool ShowCaptions = true;
    bool SoloTitulo = false;
    bool Horizontal = false;
    bool AutoOrientacion = true;
    long NormalBackColor = 0x2A2A2A;
    long ActiveBackColor = 0x3B3B3B;
    long ActiveBarColor = 0xCCCCCC;
    QString ImageFolder;
    bool DebugMode = false;
    QString ContextUserName;
    QString ContextDbName;
    short mStyle = 2;
    bool mBarEnabled = true;
    bool mVSCodeLook = false;
    bool ImpresoraCheckable = true;
    bool ImpresoraChecked = false;
    bool CompartirCheckable = false;
    bool CompartirChecked = false;

    // Superficie del control (twips) y su dibujo.
    QSizeF superficie;
    long fondoControl = 0x2A2A2A;
    std::vector<TrazoVex> dibujoControl;
    // Carpeta del módulo que contiene el control (la del ejecutable).
    QString moduleFolder;

    // Clave buscada sin blancos alrededor y sin distinguir mayúsculas; -1 si no está.
    int FindItem(const QString& clave) const;
    // Asegura el índice n en el almacén (crece u -> 2u + 1; error 6 pasando 32.767).
    void EnsureCapacity(int n);
    void ClearSlot(int i);
    // Crea y reinicia los lugares hasta n (nunca los descarga).
    void LoadItemPlaces(int n);
    bool ItemCheckableAt(int i) const;
    bool ItemCheckedAt(int i) const;
    void SetItemCheckedAt(int i, bool valor);
    bool EnUso(int i) const { return i >= 0 && i < mCount; }
    bool EfectivamenteHabilitado(int i) const;
    int CountVisibleItems() const;
    long EffectiveNormalBack() const;
    long EffectiveActiveBack() const;
    long HoverBackColor() const;
    long PaletteNormalColor() const;
    long PaletteActiveColor() const;
};

// Píxeles a twips con el factor de la pantalla, y twips a píxeles redondeando al par.
inline double PixelsToTwips(double pixeles) { return ui::PixelesATwips(pixeles); }
inline int TwipsToPixels(double twips) { return ui::TwipsAPixeles(twips); }

// Número de imagen incorporada de la clave (0 a 18) o -1.
int BuiltinIconIndex(const QString& clave);

} // namespace utilvex
