#pragma once
// Modelo de controles VB sobre los widgets: el tipo VB de un widget (la
// propiedad dinámica "TipoVb" manda) y los colores y aspectos de VB
// (BackColor, ForeColor, BackStyle, Appearance, BorderStyle, Style).
// Los colores son OLE_COLOR de VB: &HBBGGRR.
#include <QColor>
#include <QString>

class QWidget;

namespace ui {

// "Form", "TextBox", "CheckBox", "OptionButton", "CommandButton", "ComboBox",
// "ListBox", "Label", "Frame", "SSTab", "PictureBox"...; "" para otro widget.
QString TipoVb(const QWidget* w);

QColor ColorVb(long color);       // &HBBGGRR a QColor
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

} // namespace ui
