#pragma once
// Modelo de controles VB sobre los widgets: el tipo VB de un widget (la
// propiedad dinámica "TipoVb" manda) y los colores y aspectos de VB
// (BackColor, ForeColor, BackStyle, Appearance, BorderStyle, Style).
// Los colores son OLE_COLOR de VB: &HBBGGRR.
#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace ui {

// "Form", "TextBox", "CheckBox", "OptionButton", "CommandButton", "ComboBox",
// "ListBox", "Label", "Frame", "SSTab", "PictureBox"...; "" para otro widget
// (las áreas con desplazamiento y las pilas de páginas no son marcos).
QString TipoVb(const QWidget* w);

// Controles del formulario, como la colección Controls: todos los que tienen
// tipo VB, en cualquier contenedor, en orden de creación dentro de cada
// contenedor (cada contenedor antes de lo que tiene dentro). No entra en las
// piezas internas de un control (la caja de texto de un combo, las barras de
// una grilla).
QList<QWidget*> ControlesDe(QWidget* formulario);
// El control de ese nombre (sin distinguir mayúsculas); nullptr si no hay.
QWidget* ControlPorNombre(QWidget* formulario, const QString& nombre);

// Colores de sistema: &H80000000 más el índice (&H8000000F cara de botón).
inline constexpr long kColorSistema = 0x80000000L;
QColor ColorVb(long color);       // &HBBGGRR (o color de sistema) a QColor
long ColorVbDe(const QColor& c);  // QColor a &HBBGGRR

long BackColor(const QWidget* w);
void EstablecerBackColor(QWidget* w, long color);
long ForeColor(const QWidget* w);
void EstablecerForeColor(QWidget* w, long color);

// BackStyle de una etiqueta: 0 transparente, 1 opaco (por omisión 1).
int BackStyle(const QWidget* w);
void EstablecerBackStyle(QWidget* w, int estilo);
// Appearance: 0 plano, 1 3D (por omisión 1).
int Appearance(const QWidget* w);
void EstablecerAppearance(QWidget* w, int apariencia);
// BorderStyle: 0 sin borde, 1 simple.
int BorderStyle(const QWidget* w);
void EstablecerBorderStyle(QWidget* w, int borde);
// Style de botones, casillas y opciones: 0 estándar, 1 gráfico.
int Style(const QWidget* w);
void EstablecerStyle(QWidget* w, int estilo);

// Otra propiedad de color del control (BackColorFixed, GridColor...): los
// miembros de la grilla MSHFlexGrid, la propiedad del control si la declara,
// si no una dinámica. -1 si no la tiene.
long ColorDe(const QWidget* w, const char* propiedad);
void EstablecerColor(QWidget* w, const char* propiedad, long color);

// Caption de etiquetas, botones, casillas, marcos y formularios.
QString Caption(const QWidget* w);
void EstablecerCaption(QWidget* w, const QString& texto);

} // namespace ui
