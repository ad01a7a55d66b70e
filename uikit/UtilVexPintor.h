#pragma once
// Ubicación y pintura de los ítems de la barra de comandos, aparte del
// almacén: trabaja sobre el estado (rectángulos en twips) y lo dibuja.
#include "uikit/UtilVexEstado.h"

#include <QIcon>

class QPainter;

namespace utilvex {

class UtilVexPintor
{
public:
    explicit UtilVexPintor(UtilVexEstado& estado) : e(estado) {}

    // Ubicación completa y pintura de todos los lugares (postergada en BeginUpdate).
    void OrganizarItems();
    void LayoutCaptionsOnly();
    double CaptionChipWidth(int i) const;
    void RepaintItem(int i);
    void PintarItem(int i);
    void PlaceItemParts(int i);
    void RefreshCaptionOnly(int i);
    bool ItemHasIcon(int i) const;
    // Ícono del tema de escritorio del ítem (nulo si tiene ícono de archivo o su clave no tiene).
    QIcon IconoTema(int i) const;
    // El ítem dibuja un ícono en su superficie: de archivo o del tema.
    bool IconoDibujado(int i) const;
    void DrawFileIcon(int i);
    void DrawThemeIcon(int i);
    // Ancho de la caja del ítem: W, o más si el título no entra entero en W.
    double AnchoItem(int i, double W) const;
    bool DrawPngWithGdiPlus(int i, const QString& archivo, double anchoTw, double altoTw);
    void DrawCheckMark(int i, long fondo);
    void DrawAttentionDot(int i, long fondo);
    // Dibuja la imagen escalada al lugar y tamaño dados (twips) sobre la superficie del ícono
    // del ítem; nada si un tamaño en píxeles no es mayor que 0.
    void DrawScaledPicture(int i, const QImage& imagen, double x, double y, double ancho, double alto);
    // Título entero o acortado con "..." para el ancho dado (twips).
    QString FitCaption(int i, const QString& texto, double ancho) const;
    // Fuente de los títulos según RX500pr.INI.
    void ApplyCaptionFont();

    // Dibuja el control y sus lugares.
    void Renderizar(QPainter& p) const;

    // Ancho de un texto en twips con la fuente dada.
    static double AnchoTexto(const QFont& fuente, const QString& texto);

private:
    SuperficieVex& Destino(int i, bool& borde);

    UtilVexEstado& e;
};

} // namespace utilvex
