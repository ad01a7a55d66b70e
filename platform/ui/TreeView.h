#pragma once
// TreeView de VB con nodos por clave: Nodes.Add(relativo, relación, clave,
// texto) con los errores del control (35601 relativo inexistente, 35602
// clave repetida; claves sin distinguir mayúsculas), casillas, nodo elegido
// y expansión. Nodes se recorre en el orden en que se agregaron (desde 1).
#include "platform/ui/ArbolVb.h"

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>
#include <unordered_map>
#include <vector>

namespace ui {

class TreeView;

// Relación con el nodo relativo.
inline constexpr int tvwFirst = 0;
inline constexpr int tvwLast = 1;
inline constexpr int tvwNext = 2;
inline constexpr int tvwPrevious = 3;
inline constexpr int tvwChild = 4;
// LineStyle y Style.
inline constexpr int tvwTreeLines = 0;
inline constexpr int tvwRootLines = 1;
inline constexpr int tvwTreelinesPlusMinusPictureText = 7;

class Node : public QTreeWidgetItem
{
public:
    QString Key() const { return m_clave; }
    QString Text() const { return text(0); }
    void EstablecerText(const QString& texto) { setText(0, texto); }
    int Index() const;  // lugar en Nodes, desde 1
    Node* Parent() const { return static_cast<Node*>(parent()); }
    Node* Child() const;  // primer hijo, o nullptr
    int Children() const { return childCount(); }
    Node* Next() const;
    Node* Previous() const;
    bool Checked() const { return m_marcado; }
    void EstablecerChecked(bool marcado);
    bool Expanded() const { return isExpanded(); }
    void EstablecerExpanded(bool expandido) { setExpanded(expandido); }
    bool Selected() const;
    void EstablecerSelected(bool seleccionado);
    void EnsureVisible();
    QString Tag;

private:
    friend class TreeView;
    Node(TreeView* arbol, QString clave, const QString& texto);
    TreeView* m_arbol;
    QString m_clave;
    bool m_marcado = false;
};

class TreeView : public ArbolVb
{
public:
    explicit TreeView(QWidget* padre = nullptr);
    ~TreeView() override;

    // Nodes.Add. Relativo vacío: al nivel raíz, al final. Relativo sin nodo
    // con esa clave: error 35601; clave ya usada: error 35602.
    Node* AgregarNodo(const QString& relativo, int relacion, const QString& clave, const QString& texto);
    Node* AgregarNodo(Node* relativo, int relacion, const QString& clave, const QString& texto);
    int CantidadNodos() const { return static_cast<int>(m_nodos.size()); }
    Node* Nodo(int indice) const;                 // desde 1; fuera de rango, error 35600
    Node* NodoPorClave(const QString& clave) const;  // sin nodo, error 35601
    bool ExisteClave(const QString& clave) const;
    void QuitarNodo(Node* nodo);  // con toda su rama
    void QuitarNodos();           // Nodes.Clear

    bool CheckBoxes() const { return m_casillas; }
    void EstablecerCheckBoxes(bool casillas);
    int LineStyle() const { return m_estiloLineas; }
    void EstablecerLineStyle(int estilo);
    int Style() const { return m_estilo; }
    void EstablecerStyle(int estilo) { m_estilo = estilo; }

    Node* SelectedItem() const;
    void EstablecerSelectedItem(Node* nodo);

    // Eventos de VB: quien los recibe fija el manejador; el árbol los llama.
    std::function<void(Node*)> Evento_NodeClick;
    std::function<void(Node*)> Evento_NodeCheck;
    // DblClick, KeyDown y KeyPress: los de ArbolVb.

    // El usuario marca o desmarca un nodo: cambia la marca y avisa NodeCheck.
    void MarcarPorUsuario(Node* nodo, bool marcado);

private:
    friend class Node;
    Node* Agregar(Node* relativo, int relacion, const QString& clave, const QString& texto);
    void AlCambiarNodo(QTreeWidgetItem* item, int columna);
    void Olvidar(Node* nodo);
    std::vector<Node*> m_nodos;                          // en orden de alta
    std::unordered_map<QString, Node*> m_porClave;       // clave en minúsculas
    bool m_casillas = false;
    int m_estiloLineas = tvwTreeLines;
    int m_estilo = tvwTreelinesPlusMinusPictureText;
    bool m_porCodigo = false;
};

} // namespace ui
