#include "platform/ui/MSHFlexGrid.h"

#include "platform/ui/Conversiones.h"
#include "platform/vb/VbError.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

constexpr long ColorCaraBoton = 0x8000000F;
constexpr long ColorTextoBoton = 0x80000012;

// Pinta las líneas de las celdas fijas con GridColorFixed.
class DelegadoFijas : public QStyledItemDelegate
{
public:
    explicit DelegadoFijas(MSHFlexGrid* grilla) : QStyledItemDelegate(grilla), m_grilla(grilla) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::paint(p, opcion, indice);
        if (!m_grilla->EsCeldaFija(indice.row(), indice.column()))
            return;
        p->save();
        p->setPen(ColorBGR(m_grilla->GridColorFixed()));
        const QRect r = opcion.rect;
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }

private:
    MSHFlexGrid* m_grilla;
};

} // namespace

MSHFlexGrid::MSHFlexGrid(QWidget* parent)
    : QTableWidget(2, 2, parent), m_fondoFijo(ColorCaraBoton), m_textoFijo(ColorTextoBoton),
      m_colorLineas(0xC0C0C0), m_colorLineasFijas(0x000000), m_anchos(2, -1)
{
    setProperty("TipoVb", QStringLiteral("MSHFlexGrid"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new DelegadoFijas(this));
    GridColor(m_colorLineas);
    CompletarCeldas();
}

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
        celda->setData(Qt::BackgroundRole, QVariant());
        celda->setData(Qt::ForegroundRole, QVariant());
    }
}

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
    if (valor < 0 || valor < m_filasFijas)
        vb::Err_Raise(30009, QStringLiteral("Invalid Row value"), QStringLiteral("MSHFlexGrid"));
    setRowCount(valor);
    if (m_fila >= valor)
        m_fila = valor - 1;
    CompletarCeldas();
}

void MSHFlexGrid::Cols(int valor)
{
    if (valor < 0 || valor < m_columnasFijas)
        vb::Err_Raise(30010, QStringLiteral("Invalid Col value"), QStringLiteral("MSHFlexGrid"));
    setColumnCount(valor);
    m_anchos.resize(std::size_t(valor), -1);
    for (int c = 0; c < valor; ++c)
        if (m_anchos[std::size_t(c)] >= 0)
            setColumnWidth(c, TwipsAPixeles(double(m_anchos[std::size_t(c)])));
    if (m_columna >= valor)
        m_columna = valor - 1;
    CompletarCeldas();
}

void MSHFlexGrid::FixedRows(int valor)
{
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
    const long puesto = m_anchos[std::size_t(columna)];
    return puesto >= 0 ? puesto : long(PixelesATwips(columnWidth(columna)));
}

// Un ancho negativo vuelve al ancho por omisión.
void MSHFlexGrid::ColWidth(int columna, long twips)
{
    ValidarColumna(columna);
    m_anchos[std::size_t(columna)] = twips < 0 ? -1 : twips;
    setColumnWidth(columna, twips < 0 ? horizontalHeader()->defaultSectionSize() : TwipsAPixeles(double(twips)));
}

QString MSHFlexGrid::TextMatrix(int fila, int columna) const
{
    ValidarFila(fila);
    ValidarColumna(columna);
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
    m_fila = valor;
    setCurrentCell(m_fila, std::max(m_columna, 0));
}

void MSHFlexGrid::Col(int valor)
{
    if (valor < 0 || valor >= columnCount())
        vb::Err_Raise(30010, QStringLiteral("Invalid Col value"), QStringLiteral("MSHFlexGrid"));
    m_columna = valor;
    setCurrentCell(std::max(m_fila, 0), m_columna);
}

// Las filas fijas se desplazan con las demás: arriba del todo se ven ellas y
// la primera no fija es FixedRows.
int MSHFlexGrid::TopRow() const
{
    return std::max(verticalScrollBar()->value(), m_filasFijas);
}

void MSHFlexGrid::TopRow(int valor)
{
    if (valor < 0 || valor >= rowCount())
        vb::Err_Raise(30009, QStringLiteral("Invalid Row value"), QStringLiteral("MSHFlexGrid"));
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
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(ColorBGR(color).name()));
}

void MSHFlexGrid::GridColorFixed(long color)
{
    m_colorLineasFijas = color;
    viewport()->update();
}

} // namespace ui
