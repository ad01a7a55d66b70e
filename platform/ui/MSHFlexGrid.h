#pragma once
// Grilla MSHFlexGrid de VB sobre un QTableWidget: filas y columnas fijas
// (cabecera pintada con BackColorFixed/ForeColorFixed), TextMatrix, anchos de
// columna en twips y colores &HBBGGRR. Las filas y columnas fijas son celdas
// de la tabla; las cabeceras propias de Qt no se muestran.
#include <QString>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace ui {

class MSHFlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit MSHFlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void Rows(int valor);
    int Cols() const { return columnCount(); }
    void Cols(int valor);
    int FixedRows() const { return m_filasFijas; }
    void FixedRows(int valor);
    int FixedCols() const { return m_columnasFijas; }
    void FixedCols(int valor);

    // Ancho en twips de la columna; el valor puesto se devuelve tal cual.
    long ColWidth(int columna) const;
    void ColWidth(int columna, long twips);

    QString TextMatrix(int fila, int columna) const;
    void TextMatrix(int fila, int columna, const QString& texto);

    int Row() const { return m_fila; }
    void Row(int valor);
    int Col() const { return m_columna; }
    void Col(int valor);
    // Primera fila no fija visible arriba.
    int TopRow() const;
    void TopRow(int valor);

    long BackColorFixed() const { return m_fondoFijo; }
    void BackColorFixed(long color);
    long ForeColorFixed() const { return m_textoFijo; }
    void ForeColorFixed(long color);
    long GridColor() const { return m_colorLineas; }
    void GridColor(long color);
    long GridColorFixed() const { return m_colorLineasFijas; }
    void GridColorFixed(long color);

    bool EsCeldaFija(int fila, int columna) const;

    // ---- Alineaciones (códigos flexAlign: 0 izquierda arriba ... 8 derecha abajo, 9 general) ----
    int ColAlignment(int columna) const;
    void ColAlignment(int columna, int alineacion);
    // Última columna de la selección que empieza en Row/Col (CellAlignment y CellFontBold
    // se aplican de Row, Col a Row, ColSel).
    int ColSel() const { return m_columnaSel; }
    void ColSel(int valor);
    int CellAlignment() const;
    void CellAlignment(int alineacion);
    bool CellFontBold() const;
    void CellFontBold(bool negrita);

    // ---- Geometría de la celda actual en twips, relativa al control; alto del control ----
    long CellLeft() const;
    long CellTop() const;
    long CellWidth() const;
    long CellHeight() const;
    long Height() const;
    // La celda actual en pixeles en las coordenadas del padre del control.
    QRect RectCeldaEnPadre() const;

    // ---- Aspecto ----
    int Appearance() const { return m_apariencia; }
    void Appearance(int valor);
    int BorderStyle() const { return m_borde; }
    void BorderStyle(int valor);
    int GridLines() const { return m_lineas; }
    void GridLines(int valor);
    int GridLinesFixed() const { return m_lineasFijas; }
    void GridLinesFixed(int valor);
    long BackColor() const { return m_fondo; }
    void BackColor(long color);
    long BackColorSel() const { return m_fondoSel; }
    void BackColorSel(long color);
    long ForeColorSel() const { return m_textoSel; }
    void ForeColorSel(long color);
    int SelectionMode() const { return m_modoSeleccion; }
    void SelectionMode(int valor);
    int FocusRect() const { return m_marcoFoco; }
    void FocusRect(int valor);
    int HighLight() const { return m_resaltado; }
    void HighLight(int valor);
    long RowHeightMin() const { return m_altoMinimo; }
    void RowHeightMin(long twips);
    // Fuente del control (nombre y tamaño en puntos).
    void Fuente(const QString& nombre, double puntos);

    // ---- Eventos de VB ----
    // Los dispara Qt (foco, teclado, ratón, cambio de celda) y también el código que los
    // llama directamente (los códigos de tecla son los de VB). Sin manejador no hacen nada.
    std::function<void()> AlClick, AlDblClick, AlGotFocus, AlLeaveCell, AlEnterCell;
    std::function<void(int& KeyAscii)> AlKeyPress;
    std::function<void(int& KeyCode, int Shift)> AlKeyDown;
    std::function<void(int Button, int Shift, float X, float Y)> AlMouseDown;
    void Click();
    void DblClick();
    void GotFocus();
    void LeaveCell();
    void EnterCell();
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);

    // Foco como en VB: GotFocus sólo cuando el control no lo tenía. SetFocus lo dispara
    // aunque la ventana no esté activa; FocoPerdido lo da por perdido (otro control lo tomó).
    void SetFocus();
    void FocoPerdido() { m_conFoco = false; }
    bool TieneFoco() const { return m_conFoco; }

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    // Cambia la celda actual con LeaveCell antes y EnterCell después (si cambia).
    void MoverA(int fila, int columna);
    void AplicarAlineacion(int fila, int columna, QTableWidgetItem* celda) const;
    void AplicarAspecto();

    void ValidarFila(int fila) const;
    void ValidarColumna(int columna) const;
    QTableWidgetItem* Celda(int fila, int columna);
    void CompletarCeldas();
    void PintarCelda(int fila, int columna, QTableWidgetItem* celda) const;
    void PintarFijas();

    int m_filasFijas = 1;
    int m_columnasFijas = 1;
    int m_fila = 1;
    int m_columna = 1;
    long m_fondoFijo;
    long m_textoFijo;
    long m_colorLineas;
    long m_colorLineasFijas;
    std::vector<long> m_anchos; // twips puestos por ColWidth; -1 sin poner
    std::vector<int> m_alineaciones; // por columna; 9 general
    int m_columnaSel = 1;
    int m_apariencia = 1;
    int m_borde = 1;
    int m_lineas = 1;
    int m_lineasFijas = 1;
    long m_fondo = 0x80000005;
    long m_fondoSel = 0x8000000D;
    long m_textoSel = 0x8000000E;
    int m_modoSeleccion = 0;
    int m_marcoFoco = 1;
    int m_resaltado = 1;
    long m_altoMinimo = 0;
    bool m_conFoco = false;
};

} // namespace ui
