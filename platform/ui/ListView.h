#pragma once
// ListView de VB en vista de informe: encabezados de columna con ancho en
// twips y posición, filas (ListItems) con sub-elementos, casillas, negrita y
// color por celda, orden por texto sin distinguir mayúsculas. No hay edición
// de etiquetas. Índices desde 1, como en VB; sub-elemento i = columna i + 1.
#include "platform/ui/ArbolVb.h"

#include <QString>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ListView;

// Orden de la lista (SortOrder).
inline constexpr int lvwAscending = 0;
inline constexpr int lvwDescending = 1;
// Alineación de un encabezado.
inline constexpr int lvwColumnLeft = 0;
inline constexpr int lvwColumnRight = 1;
inline constexpr int lvwColumnCenter = 2;

class ColumnHeader
{
public:
    int Index() const { return m_indice; }
    QString Key() const { return m_clave; }
    QString Text() const;
    void EstablecerText(const QString& texto);
    // Ancho en twips (el último fijado, o el que dejó el usuario).
    double Width() const { return m_ancho; }
    void EstablecerWidth(double twips);
    // Lugar en pantalla, desde 1.
    int Position() const;
    void EstablecerPosition(int posicion);
    // Borde izquierdo en twips: suma de los anchos de las columnas mostradas antes.
    double Left() const;
    int Alignment() const { return m_alineacion; }

private:
    friend class ListView;
    ColumnHeader(ListView* lista, int indice, QString clave, double ancho, int alineacion);
    ListView* m_lista;
    int m_indice;
    QString m_clave;
    double m_ancho;
    int m_alineacion;
};

class ListItem : public QTreeWidgetItem
{
public:
    int Index() const;  // lugar en la lista, desde 1
    QString Key() const { return m_clave; }
    QString Text() const { return text(0); }
    void EstablecerText(const QString& texto) { setText(0, texto); }
    // Sub-elemento i (1 .. número de columnas − 1); fuera de rango, error 380.
    QString SubItems(int i) const;
    void EstablecerSubItems(int i, const QString& texto);
    bool Checked() const;
    void EstablecerChecked(bool marcado);
    bool Selected() const;
    void EstablecerSelected(bool seleccionado);
    void EnsureVisible();
    // Celda 0: el texto de la fila; celda i: el sub-elemento i.
    bool Bold(int celda = 0) const;
    void EstablecerBold(bool negrita, int celda = 0);
    long ForeColor(int celda = 0) const;  // &HBBGGRR; 0 (negro) si no se fijó
    void EstablecerForeColor(long color, int celda = 0);
    QString Tag;

    bool operator<(const QTreeWidgetItem& otro) const override;

private:
    friend class ListView;
    ListItem(ListView* lista, QString clave, const QString& texto);
    void ComprobarSubItem(int i) const;
    ListView* m_lista;
    QString m_clave;
};

// Encabezado de un ListView que respeta textElideMode: un título más ancho que su columna se
// dibuja recortado ("…") en lugar de cortado por el borde (los alineados a la derecha perdían
// el principio) y se lee entero en la ayuda emergente. Con Qt::ElideNone (lo que trae) se
// dibuja como siempre.
class CabeceraListView : public QHeaderView
{
public:
    explicit CabeceraListView(QWidget* padre = nullptr);
    // El título de la columna tal como se dibuja con su ancho de ahora.
    QString TextoMostrado(int logico) const;
    // Ancho en pixeles que el título tiene para dibujarse en su columna.
    int AnchoDelTitulo(int logico) const;
    // Ancho en pixeles de la columna con el que su título se dibuja entero.
    int AnchoParaTituloEntero(int logico) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* opcion, int logico) const override;
    bool viewportEvent(QEvent* evento) override;

private:
    QString Recortar(const QString& texto, QStyleOptionHeader opcion, int logico) const;
};

class ListView : public ArbolVb
{
public:
    explicit ListView(QWidget* padre = nullptr);
    ~ListView() override;

    // ColumnHeaders
    ColumnHeader* AgregarColumna(const QString& texto, double anchoTwips = 1440, int alineacion = lvwColumnLeft,
                                 const QString& clave = {});
    int CantidadColumnas() const { return static_cast<int>(m_columnas.size()); }
    ColumnHeader* Columna(int indice) const;  // desde 1; fuera de rango, error 35600
    void QuitarColumnas();                    // ColumnHeaders.Clear (las filas quedan)

    // ListItems
    // Fila nueva al final (o en su lugar del orden cuando la lista ordena).
    // Clave repetida: error 35602.
    ListItem* AgregarFila(const QString& texto, const QString& clave = {});
    int CantidadFilas() const { return topLevelItemCount(); }
    ListItem* Fila(int indice) const;  // desde 1; fuera de rango, error 35600
    ListItem* FilaPorClave(const QString& clave) const;  // sin clave igual, error 35601
    void QuitarFila(int indice);
    void QuitarFilas();  // ListItems.Clear

    bool CheckBoxes() const { return m_casillas; }
    void EstablecerCheckBoxes(bool casillas);
    // Sorted, SortKey (columna desde 0), SortOrder: al fijarlos con Sorted, la
    // lista se ordena por el texto de esa columna sin distinguir mayúsculas.
    bool Sorted() const { return m_ordenada; }
    void EstablecerSorted(bool ordenada);
    int SortKey() const { return m_columnaOrden; }
    void EstablecerSortKey(int columna);
    int SortOrder() const { return m_sentidoOrden; }
    void EstablecerSortOrder(int sentido);

    ListItem* SelectedItem() const;
    void EstablecerSelectedItem(ListItem* fila);

    // Eventos de VB: quien los recibe fija el manejador; la vista los llama.
    std::function<void(ColumnHeader*)> Evento_ColumnClick;
    std::function<void(ListItem*)> Evento_ItemCheck;
    std::function<void(ListItem*)> Evento_ItemClick;
    // DblClick, KeyDown y KeyPress: los de ArbolVb.

    void ColumnClick(int indice);  // encabezado desde 1

    // La celda (0: el texto de la fila; i: el sub-elemento i) no entra en su columna: se
    // dibuja terminada en "…" y se lee entera en la ayuda emergente.
    bool CeldaRecortada(const ListItem* fila, int celda) const;
    // Ancho en twips con el que la columna (desde 1) muestra enteros su título y sus celdas (con
    // muchas filas, las de los textos más largos).
    double AnchoDelContenido(int indice) const;

protected:
    bool viewportEvent(QEvent* evento) override;

private:
    friend class ColumnHeader;
    friend class ListItem;
    void ActualizarEncabezados();
    void AplicarAnchos();
    void Ordenar();
    void AlCambiarFila(QTreeWidgetItem* fila, int columna);
    std::vector<std::unique_ptr<ColumnHeader>> m_columnas;
    bool m_casillas = false;
    bool m_ordenada = false;
    int m_columnaOrden = 0;
    int m_sentidoOrden = lvwAscending;
    bool m_porCodigo = false;  // cambios hechos por código: sin eventos
};

} // namespace ui
