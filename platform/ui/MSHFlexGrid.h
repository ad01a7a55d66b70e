#pragma once
// Grilla MSHFlexGrid de VB sobre un QTableWidget: filas y columnas fijas
// (cabecera pintada con BackColorFixed/ForeColorFixed), TextMatrix, anchos de
// columna en twips y colores &HBBGGRR. Las filas y columnas fijas son celdas
// de la tabla; las cabeceras propias de Qt no se muestran.
#include <QString>
#include <QTableWidget>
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

private:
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
};

} // namespace ui
