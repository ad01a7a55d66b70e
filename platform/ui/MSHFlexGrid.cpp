/*
 * Implements a VB-style grid on top of QTableWidget, keeping its own current cell, selected column
 * range, column widths in twips and alignments beside the Qt table. Property setters store the
 * value and then repaint, either cell by cell through PintarCelda or for the whole widget through
 * AplicarAspecto. Moves of the current cell made by code, arrow keys or mouse pass through MoverA,
 * which raises LeaveCell and EnterCell around the change. Qt input events are translated into VB
 * events, which call the handler functions when these are set. Colours come in as VB values and go
 * through ColorBGR before reaching Qt.
 */
#include "platform/ui/MSHFlexGrid.h"

#include "platform/ui/Conversiones.h"
#include "platform/ui/TeclasVb.h"
#include "platform/vb/VbError.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

constexpr long ColorCaraBoton = 0x8000000F;
constexpr long ColorTextoBoton = 0x80000012;
// Alineación propia de una celda (CellAlignment); sin ella manda la de la columna.
constexpr int RolAlineacion = Qt::UserRole + 1;

// Codes 0 to 8 pack two choices: the quotient by 3 picks the horizontal side and the remainder the
// vertical one. Code 7 gives 7 / 3 = 2 (right) and 7 % 3 = 1 (middle). Other codes, including the
// default 9, give left and middle.
Qt::Alignment AlineacionQt(int codigo)
{
    static const Qt::Alignment horizontales[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment verticales[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    if (codigo < 0 || codigo > 8)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return horizontales[codigo / 3] | verticales[codigo % 3];
}

// Pinta las líneas de las celdas fijas con GridColorFixed.
class DelegadoFijas : public QStyledItemDelegate
{
public:
    // The grid is also the Qt parent, so it deletes the delegate and m_grilla stays valid for the
    // delegate's life.
    explicit DelegadoFijas(MSHFlexGrid* grilla) : QStyledItemDelegate(grilla), m_grilla(grilla) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        // The base class paints first because its background would otherwise cover the lines.
        QStyledItemDelegate::paint(p, opcion, indice);
        if (!m_grilla->EsCeldaFija(indice.row(), indice.column()))
            return;
        p->save();
        p->setPen(ColorBGR(m_grilla->GridColorFixed()));
        // Only the right and bottom edges are drawn; the left and top ones come from the
        // neighbouring cells.
        const QRect r = opcion.rect;
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }

protected:
    // En VB una fila mide una línea de texto: arriba, al medio o abajo caen en la misma línea.
    // Aquí la fila es más alta, así que un texto de una línea va al medio y las celdas de la
    // fila quedan alineadas entre sí.
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        // The base call must come first: it fills text and displayAlignment from the model, and
        // both are read below. Only the vertical part is replaced, so the horizontal side chosen
        // by AlineacionQt survives.
        QStyledItemDelegate::initStyleOption(opcion, indice);
        if (!opcion->text.contains(QLatin1Char('\n')))
            opcion->displayAlignment = (opcion->displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    }

private:
    MSHFlexGrid* m_grilla;
};

} // namespace

// The table starts as 2 by 2, and the two vectors start with one entry per column to match. A
// width of -1 means none was set, and alignment 9 is the default.
MSHFlexGrid::MSHFlexGrid(QWidget* parent)
    : QTableWidget(2, 2, parent), m_fondoFijo(ColorCaraBoton), m_textoFijo(ColorTextoBoton),
      m_colorLineas(0xC0C0C0), m_colorLineasFijas(0x000000), m_anchos(2, -1), m_alineaciones(2, 9)
{
    setProperty("TipoVb", QStringLiteral("MSHFlexGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab y Shift+Tab pasan al control siguiente y al anterior, no a otra celda.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new DelegadoFijas(this));
    GridColor(m_colorLineas);
    CompletarCeldas();
}

// Callers index straight after this check, so they rely on Err_Raise not returning.
void MSHFlexGrid::ValidarFila(int fila) const
{
    if (fila < 0 || fila >= rowCount())
        vb::Err_Raise(381, QStringLiteral("Subscript out of range"), QStringLiteral("MSHFlexGrid"));
}

void MSHFlexGrid::ValidarColumna(int columna) const
{
    if (columna < 0 || columna >= columnCount())
        vb::Err_Raise(381, QStringLiteral("Subscript out of range"), QStringLiteral("MSHFlexGrid"));
}

// A cell is fixed when it lies in either band: with one fixed row and one fixed column, (0, 5) and
// (5, 0) are both fixed.
bool MSHFlexGrid::EsCeldaFija(int fila, int columna) const
{
    return fila < m_filasFijas || columna < m_columnasFijas;
}

void MSHFlexGrid::PintarCelda(int fila, int columna, QTableWidgetItem* celda) const
{
    if (EsCeldaFija(fila, columna)) {
        celda->setBackground(ColorBGR(m_fondoFijo));
        celda->setForeground(ColorBGR(m_textoFijo));
    } else {
        // Empty values remove the cell's own colours so the palette applies again. Without this, a
        // cell that stops being fixed when FixedRows or FixedCols shrinks would keep the fixed
        // colours.
        celda->setData(Qt::BackgroundRole, QVariant());
        celda->setData(Qt::ForegroundRole, QVariant());
    }
    AplicarAlineacion(fila, columna, celda);
}

void MSHFlexGrid::AplicarAlineacion(int fila, int columna, QTableWidgetItem* celda) const
{
    // The cell's own alignment wins, then the column's; fixed cells skip the column's and stay at
    // 9 unless they have their own.
    const QVariant propia = celda->data(RolAlineacion);
    int codigo = 9;
    if (propia.isValid())
        codigo = propia.toInt();
    else if (!EsCeldaFija(fila, columna) && columna < int(m_alineaciones.size()))
        codigo = m_alineaciones[std::size_t(columna)];
    celda->setTextAlignment(AlineacionQt(codigo));
}

// Items are created on first write, so an untouched cell has none. The new item is painted before
// setItem hands it over to the table, which owns it from then on.
QTableWidgetItem* MSHFlexGrid::Celda(int fila, int columna)
{
    QTableWidgetItem* celda = item(fila, columna);
    if (!celda) {
        celda = new QTableWidgetItem;
        PintarCelda(fila, columna, celda);
        setItem(fila, columna, celda);
    }
    return celda;
}

// Las celdas fijas existen siempre para llevar su color.
void MSHFlexGrid::CompletarCeldas()
{
    // Missing fixed cells are created here, but ordinary ones are repainted only if they already
    // exist, so a large empty grid stays cheap.
    for (int f = 0; f < rowCount(); ++f)
        for (int c = 0; c < columnCount(); ++c)
            if (EsCeldaFija(f, c))
                PintarCelda(f, c, Celda(f, c));
            else if (QTableWidgetItem* celda = item(f, c))
                PintarCelda(f, c, celda);
}

void MSHFlexGrid::PintarFijas()
{
    CompletarCeldas();
    viewport()->update();
}

void MSHFlexGrid::Rows(int valor)
{
    // The row count may drop to the number of fixed rows but not below it.
    if (valor < 0 || valor < m_filasFijas)
        vb::Err_Raise(30009, QStringLiteral("Invalid Row value"), QStringLiteral("MSHFlexGrid"));
    setRowCount(valor);
    // Keeps the current row inside the table without raising cell events. With no rows left it
    // becomes -1, which is why other methods clamp it with std::max or validate it.
    if (m_fila >= valor)
        m_fila = valor - 1;
    CompletarCeldas();
}

void MSHFlexGrid::Cols(int valor)
{
    if (valor < 0 || valor < m_columnasFijas)
        vb::Err_Raise(30010, QStringLiteral("Invalid Col value"), QStringLiteral("MSHFlexGrid"));
    setColumnCount(valor);
    // Both vectors must keep exactly one entry per column, since other methods index them after
    // checking only columnCount. Added columns get the defaults, and removed ones lose their
    // settings.
    m_anchos.resize(std::size_t(valor), -1);
    m_alineaciones.resize(std::size_t(valor), 9);
    for (int c = 0; c < valor; ++c)
        if (m_anchos[std::size_t(c)] >= 0)
            setColumnWidth(c, TwipsAPixeles(double(m_anchos[std::size_t(c)])));
    if (m_columna >= valor)
        m_columna = valor - 1;
    CompletarCeldas();
}

void MSHFlexGrid::FixedRows(int valor)
{
    // At the time of the call at least one row must remain unfixed, so on a grid without rows even
    // 0 raises the error.
    if (valor < 0 || valor >= rowCount())
        vb::Err_Raise(30009, QStringLiteral("Invalid Row value"), QStringLiteral("MSHFlexGrid"));
    m_filasFijas = valor;
    PintarFijas();
}

void MSHFlexGrid::FixedCols(int valor)
{
    if (valor < 0 || valor >= columnCount())
        vb::Err_Raise(30010, QStringLiteral("Invalid Col value"), QStringLiteral("MSHFlexGrid"));
    m_columnasFijas = valor;
    PintarFijas();
}

long MSHFlexGrid::ColWidth(int columna) const
{
    ValidarColumna(columna);
    // A width that was set is returned as stored, so it reads back without pixel rounding;
    // otherwise the actual width is measured and converted.
    const long puesto = m_anchos[std::size_t(columna)];
    return puesto >= 0 ? puesto : long(PixelesATwips(columnWidth(columna)));
}

// Un ancho negativo vuelve al ancho por omisión.
void MSHFlexGrid::ColWidth(int columna, long twips)
{
    ValidarColumna(columna);
    // Any negative value is stored as -1, the mark that ColWidth and Cols test for.
    m_anchos[std::size_t(columna)] = twips < 0 ? -1 : twips;
    setColumnWidth(columna, twips < 0 ? horizontalHeader()->defaultSectionSize() : TwipsAPixeles(double(twips)));
}

QString MSHFlexGrid::TextMatrix(int fila, int columna) const
{
    ValidarFila(fila);
    ValidarColumna(columna);
    // Reading does not create the item; a cell never written gives an empty string.
    const QTableWidgetItem* celda = item(fila, columna);
    return celda ? celda->text() : QString();
}

void MSHFlexGrid::TextMatrix(int fila, int columna, const QString& texto)
{
    ValidarFila(fila);
    ValidarColumna(columna);
    Celda(fila, columna)->setText(texto);
}

void MSHFlexGrid::Row(int valor)
{
    if (valor < 0 || valor >= rowCount())
        vb::Err_Raise(30009, QStringLiteral("Invalid Row value"), QStringLiteral("MSHFlexGrid"));
    MoverA(valor, m_columna);
}

void MSHFlexGrid::Col(int valor)
{
    if (valor < 0 || valor >= columnCount())
        vb::Err_Raise(30010, QStringLiteral("Invalid Col value"), QStringLiteral("MSHFlexGrid"));
    MoverA(m_fila, valor);
}

void MSHFlexGrid::MoverA(int fila, int columna)
{
    // LeaveCell runs while m_fila and m_columna still hold the old cell, and EnterCell once they
    // hold the new one, so handlers that read the current cell see the right one. Moving to the
    // same cell raises neither event.
    const bool cambia = fila != m_fila || columna != m_columna;
    if (cambia)
        LeaveCell();
    m_fila = fila;
    m_columna = columna;
    // Each move, even to the same cell, collapses the column range, so ColSel has to be set after
    // Row and Col.
    m_columnaSel = columna;
    setCurrentCell(std::max(m_fila, 0), std::max(m_columna, 0));
    if (cambia)
        EnterCell();
}

// Las filas fijas se desplazan con las demás: arriba del todo se ven ellas y
// la primera no fija es FixedRows.
int MSHFlexGrid::TopRow() const
{
    // Scrolling is per item, so the bar's value counts rows. With one fixed row, value 0 gives 1
    // and value 5 gives 5.
    return std::max(verticalScrollBar()->value(), m_filasFijas);
}

void MSHFlexGrid::TopRow(int valor)
{
    if (valor < 0 || valor >= rowCount())
        vb::Err_Raise(30009, QStringLiteral("Invalid Row value"), QStringLiteral("MSHFlexGrid"));
    // Rows up to FixedRows scroll to the very top, where the fixed rows are visible, and TopRow
    // then reads back as FixedRows.
    verticalScrollBar()->setValue(valor <= m_filasFijas ? 0 : valor);
}

void MSHFlexGrid::BackColorFixed(long color)
{
    m_fondoFijo = color;
    PintarFijas();
}

void MSHFlexGrid::ForeColorFixed(long color)
{
    m_textoFijo = color;
    PintarFijas();
}

void MSHFlexGrid::GridColor(long color)
{
    m_colorLineas = color;
    // The line colour is set through the style sheet, and this call replaces any sheet set earlier
    // on the grid itself.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(ColorBGR(color).name()));
}

void MSHFlexGrid::GridColorFixed(long color)
{
    // The delegate reads this colour each time it paints, so a repaint is enough.
    m_colorLineasFijas = color;
    viewport()->update();
}

// ---- Alineaciones ----

int MSHFlexGrid::ColAlignment(int columna) const
{
    ValidarColumna(columna);
    return m_alineaciones[std::size_t(columna)];
}

void MSHFlexGrid::ColAlignment(int columna, int alineacion)
{
    ValidarColumna(columna);
    if (alineacion < 0 || alineacion > 9)
        vb::Err_Raise(380, QStringLiteral("Invalid property value"), QStringLiteral("MSHFlexGrid"));
    m_alineaciones[std::size_t(columna)] = alineacion;
    // Only existing items need updating: those created later take the column's alignment in
    // PintarCelda. Cells with their own alignment keep it.
    for (int f = 0; f < rowCount(); ++f)
        if (QTableWidgetItem* celda = item(f, columna))
            AplicarAlineacion(f, columna, celda);
}

void MSHFlexGrid::ColSel(int valor)
{
    // Sets the other end of the range that the CellAlignment and CellFontBold setters cover in the
    // current row. With column 1 current and ColSel 3, they change columns 1, 2 and 3.
    ValidarColumna(valor);
    m_columnaSel = valor;
}

int MSHFlexGrid::CellAlignment() const
{
    // Follows the same precedence as AplicarAlineacion, so the value returned matches what is
    // drawn.
    const QTableWidgetItem* celda = item(m_fila, m_columna);
    const QVariant propia = celda ? celda->data(RolAlineacion) : QVariant();
    if (propia.isValid())
        return propia.toInt();
    return EsCeldaFija(m_fila, m_columna) ? 9 : m_alineaciones[std::size_t(m_columna)];
}

void MSHFlexGrid::CellAlignment(int alineacion)
{
    if (alineacion < 0 || alineacion > 9)
        vb::Err_Raise(380, QStringLiteral("Invalid property value"), QStringLiteral("MSHFlexGrid"));
    ValidarFila(m_fila);
    // ColSel may lie on either side of the current column, hence the min and max.
    for (int c = std::min(m_columna, m_columnaSel); c <= std::max(m_columna, m_columnaSel); ++c) {
        QTableWidgetItem* celda = Celda(m_fila, c);
        // Storing 9 counts as an own alignment: the cell goes left and middle and does not return
        // to the column's.
        celda->setData(RolAlineacion, alineacion);
        AplicarAlineacion(m_fila, c, celda);
    }
}

bool MSHFlexGrid::CellFontBold() const
{
    const QTableWidgetItem* celda = item(m_fila, m_columna);
    return celda && celda->font().bold();
}

void MSHFlexGrid::CellFontBold(bool negrita)
{
    ValidarFila(m_fila);
    for (int c = std::min(m_columna, m_columnaSel); c <= std::max(m_columna, m_columnaSel); ++c) {
        QTableWidgetItem* celda = Celda(m_fila, c);
        // The font is copied, changed and put back so that family and size are kept.
        QFont fuente = celda->font();
        fuente.setBold(negrita);
        celda->setFont(fuente);
    }
}

// ---- Geometría ----

QRect MSHFlexGrid::RectCeldaEnPadre() const
{
    // visualRect works in viewport coordinates, so the corner is mapped to the grid and then
    // shifted by the grid's position to reach the parent's. Negative indices are clamped to 0.
    QRect r = visualRect(model()->index(std::max(m_fila, 0), std::max(m_columna, 0)));
    r.moveTopLeft(viewport()->mapTo(const_cast<MSHFlexGrid*>(this), r.topLeft()) + pos());
    return r;
}

long MSHFlexGrid::CellLeft() const
{
    // Subtracting the grid's position makes the result relative to the grid's own corner, frame
    // included.
    return long(PixelesATwips(RectCeldaEnPadre().left() - pos().x()));
}

long MSHFlexGrid::CellTop() const
{
    return long(PixelesATwips(RectCeldaEnPadre().top() - pos().y()));
}

long MSHFlexGrid::CellWidth() const
{
    return long(PixelesATwips(columnWidth(std::max(m_columna, 0))));
}

long MSHFlexGrid::CellHeight() const
{
    return long(PixelesATwips(rowHeight(std::max(m_fila, 0))));
}

long MSHFlexGrid::Height() const
{
    return long(PixelesATwips(height()));
}

// ---- Aspecto ----

void MSHFlexGrid::AplicarAspecto()
{
    // Recomputes the whole look from the stored fields, so setters can be called in any order. A
    // border style of 0 wins over any appearance.
    setFrameShape(m_borde == 0 ? QFrame::NoFrame : (m_apariencia == 0 ? QFrame::Box : QFrame::StyledPanel));
    setShowGrid(m_lineas != 0);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Base, ColorBGR(m_fondo));
    paleta.setColor(QPalette::Highlight, ColorBGR(m_fondoSel));
    paleta.setColor(QPalette::HighlightedText, ColorBGR(m_textoSel));
    // Must follow the general Highlight colour, which sets every colour group. Unless m_resaltado
    // is 1, the selection takes the background colour when the grid is inactive, so its bar
    // disappears.
    paleta.setColor(QPalette::Inactive, QPalette::Highlight, ColorBGR(m_resaltado == 1 ? m_fondoSel : m_fondo));
    setPalette(paleta);
    setSelectionBehavior(m_modoSeleccion == 1 ? QAbstractItemView::SelectRows
                         : m_modoSeleccion == 2 ? QAbstractItemView::SelectColumns
                                                : QAbstractItemView::SelectItems);
    setSelectionMode(m_resaltado == 0 ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
    viewport()->update();
}

void MSHFlexGrid::Appearance(int valor) { m_apariencia = valor; AplicarAspecto(); }
void MSHFlexGrid::BorderStyle(int valor) { m_borde = valor; AplicarAspecto(); }
void MSHFlexGrid::GridLines(int valor) { m_lineas = valor; AplicarAspecto(); }
void MSHFlexGrid::GridLinesFixed(int valor) { m_lineasFijas = valor; viewport()->update(); }
void MSHFlexGrid::BackColor(long color) { m_fondo = color; AplicarAspecto(); }
void MSHFlexGrid::BackColorSel(long color) { m_fondoSel = color; AplicarAspecto(); }
void MSHFlexGrid::ForeColorSel(long color) { m_textoSel = color; AplicarAspecto(); }
void MSHFlexGrid::SelectionMode(int valor) { m_modoSeleccion = valor; AplicarAspecto(); }
void MSHFlexGrid::HighLight(int valor) { m_resaltado = valor; AplicarAspecto(); }

void MSHFlexGrid::FocusRect(int valor)
{
    m_marcoFoco = valor;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, valor != 0);
}

void MSHFlexGrid::RowHeightMin(long twips)
{
    m_altoMinimo = twips;
    verticalHeader()->setMinimumSectionSize(TwipsAPixeles(double(twips)));
    // The default height is only ever raised, so a smaller minimum does not shrink rows added
    // later.
    verticalHeader()->setDefaultSectionSize(std::max(verticalHeader()->defaultSectionSize(),
                                                     TwipsAPixeles(double(twips))));
    // Existing rows below the minimum are raised one by one; taller ones keep their height.
    for (int f = 0; f < rowCount(); ++f)
        if (rowHeight(f) < TwipsAPixeles(double(twips)))
            setRowHeight(f, TwipsAPixeles(double(twips)));
}

void MSHFlexGrid::Fuente(const QString& nombre, double puntos)
{
    QFont fuente = font();
    fuente.setFamily(nombre);
    fuente.setPointSizeF(puntos);
    setFont(fuente);
}

// ---- Eventos ----

void MSHFlexGrid::Click() { if (AlClick) AlClick(); }
void MSHFlexGrid::DblClick() { if (AlDblClick) AlDblClick(); }
void MSHFlexGrid::LeaveCell() { if (AlLeaveCell) AlLeaveCell(); }
void MSHFlexGrid::EnterCell() { if (AlEnterCell) AlEnterCell(); }
void MSHFlexGrid::KeyPress(int& KeyAscii) { if (AlKeyPress) AlKeyPress(KeyAscii); }
// KeyCode goes by reference so the handler can change it; keyPressEvent then acts on the changed
// value.
void MSHFlexGrid::KeyDown(int& KeyCode, int Shift) { if (AlKeyDown) AlKeyDown(KeyCode, Shift); }

void MSHFlexGrid::MouseDown(int Button, int Shift, float X, float Y)
{
    if (AlMouseDown)
        AlMouseDown(Button, Shift, X, Y);
}

void MSHFlexGrid::GotFocus()
{
    m_conFoco = true;
    if (AlGotFocus)
        AlGotFocus();
}

void MSHFlexGrid::SetFocus()
{
    // The flag is set before setFocus so that focusInEvent, if it arrives, does not raise GotFocus
    // too. The event is then raised once here, and not at all if the grid already had the focus.
    const bool tenia = m_conFoco;
    m_conFoco = true;
    setFocus(Qt::OtherFocusReason);
    if (!tenia)
        GotFocus();
}

void MSHFlexGrid::focusInEvent(QFocusEvent* evento)
{
    QTableWidget::focusInEvent(evento);
    // Skipped when SetFocus has already marked the focus and will raise the event itself.
    if (!m_conFoco)
        GotFocus();
}

void MSHFlexGrid::focusOutEvent(QFocusEvent* evento)
{
    QTableWidget::focusOutEvent(evento);
    m_conFoco = false;
}

// KeyDown con el código de VB, el movimiento de las flechas y KeyPress con el carácter.
void MSHFlexGrid::keyPressEvent(QKeyEvent* evento)
{
    // KeyDown comes first and may rewrite the code: a handler that sets it to 0 cancels an arrow's
    // movement. The base class is not called, so Qt's own key navigation does not run.
    int codigo = CodigoTeclaVb(evento);
    if (codigo != 0)
        KeyDown(codigo, ShiftVb(evento->modifiers()));
    // Read after KeyDown, so a move made by its handler is the starting point.
    const int fila = m_fila, columna = m_columna;
    switch (codigo) {
    case vbKeyUp:
        // Arrows stop at the fixed rows and columns. The return applies even when no move is
        // possible, so arrow keys do not reach KeyPress.
        if (fila > m_filasFijas) MoverA(fila - 1, columna);
        return;
    case vbKeyDown:
        if (fila < rowCount() - 1) MoverA(fila + 1, columna);
        return;
    case vbKeyLeft:
        if (columna > m_columnasFijas) MoverA(fila, columna - 1);
        return;
    case vbKeyRight:
        if (columna < columnCount() - 1) MoverA(fila, columna + 1);
        return;
    default:
        break;
    }
    int ascii = CaracterVb(evento);
    // Only codes 1 to 255 are reported; a key without a character or with one beyond that range
    // raises no KeyPress.
    if (ascii > 0 && ascii < 256)
        KeyPress(ascii);
}

static int BotonVb(Qt::MouseButton boton)
{
    // Each button is a separate bit, and buttons other than these three give 0.
    return boton == Qt::LeftButton ? 1 : boton == Qt::RightButton ? 2 : boton == Qt::MiddleButton ? 4 : 0;
}

void MSHFlexGrid::mousePressEvent(QMouseEvent* evento)
{
    // Focus is taken first so that GotFocus comes before the cell events and MouseDown.
    if (!m_conFoco)
        SetFocus();
    const QModelIndex indice = indexAt(evento->position().toPoint());
    // Pressing a fixed cell or empty space leaves the current cell alone, but MouseDown and Click
    // still follow.
    if (indice.isValid() && !EsCeldaFija(indice.row(), indice.column()))
        MoverA(indice.row(), indice.column());
    // The position is relative to the viewport and is handed over in twips.
    const QPointF p = evento->position();
    MouseDown(BotonVb(evento->button()), ShiftVb(evento->modifiers()), float(PixelesATwips(p.x())),
              float(PixelesATwips(p.y())));
    // Click is raised on the press, after MouseDown, so its handler already sees the new current
    // cell.
    Click();
}

void MSHFlexGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends this event in place of the second press, so a double click raises MouseDown and
    // Click once, then DblClick.
    DblClick();
}

} // namespace ui
