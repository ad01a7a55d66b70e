#include "platform/ui/TreeView.h"

#include "platform/vb/VbError.h"

#include <algorithm>

namespace ui {

namespace {

QString ClaveNormal(const QString& clave)
{
    return clave.toCaseFolded();
}

[[noreturn]] void NoEncontrado()
{
    throw vb::VbError(35601, QStringLiteral("No se encontró el elemento"));
}

} // namespace

// ------------------------------------------------------------------------ Node

Node::Node(TreeView* arbol, QString clave, const QString& texto)
    : QTreeWidgetItem(QTreeWidgetItem::UserType), m_arbol(arbol), m_clave(std::move(clave))
{
    setText(0, texto);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
}

int Node::Index() const
{
    const auto& nodos = m_arbol->m_nodos;
    const auto it = std::find(nodos.begin(), nodos.end(), this);
    return it == nodos.end() ? 0 : static_cast<int>(it - nodos.begin()) + 1;
}

Node* Node::Child() const
{
    return childCount() > 0 ? static_cast<Node*>(child(0)) : nullptr;
}

Node* Node::Next() const
{
    QTreeWidgetItem* p = parent();
    if (p) {
        const int i = p->indexOfChild(const_cast<Node*>(this));
        return i + 1 < p->childCount() ? static_cast<Node*>(p->child(i + 1)) : nullptr;
    }
    const int i = m_arbol->indexOfTopLevelItem(const_cast<Node*>(this));
    return i + 1 < m_arbol->topLevelItemCount() ? static_cast<Node*>(m_arbol->topLevelItem(i + 1)) : nullptr;
}

Node* Node::Previous() const
{
    QTreeWidgetItem* p = parent();
    const int i = p ? p->indexOfChild(const_cast<Node*>(this)) : m_arbol->indexOfTopLevelItem(const_cast<Node*>(this));
    if (i <= 0)
        return nullptr;
    return static_cast<Node*>(p ? p->child(i - 1) : m_arbol->topLevelItem(i - 1));
}

void Node::EstablecerChecked(bool marcado)
{
    const bool antes = m_arbol->m_porCodigo;
    m_arbol->m_porCodigo = true;
    m_marcado = marcado;
    if (m_arbol->m_casillas)
        setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    m_arbol->m_porCodigo = antes;
}

bool Node::Selected() const
{
    return m_arbol->SelectedItem() == this;
}

void Node::EstablecerSelected(bool seleccionado)
{
    if (seleccionado)
        m_arbol->EstablecerSelectedItem(this);
    else if (Selected())
        m_arbol->EstablecerSelectedItem(nullptr);
}

void Node::EnsureVisible()
{
    for (QTreeWidgetItem* p = parent(); p; p = p->parent())
        p->setExpanded(true);
    m_arbol->scrollToItem(this);
}

// -------------------------------------------------------------------- TreeView

TreeView::TreeView(QWidget* padre) : ArbolVb(padre)
{
    setProperty("TipoVb", QStringLiteral("TreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(false);
    connect(this, &QTreeWidget::itemChanged, this, &TreeView::AlCambiarNodo);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (Evento_NodeClick)
            Evento_NodeClick(static_cast<Node*>(item));
    });
}

TreeView::~TreeView()
{
    m_porCodigo = true;
    m_nodos.clear();
    m_porClave.clear();
    clear();
}

Node* TreeView::AgregarNodo(const QString& relativo, int relacion, const QString& clave, const QString& texto)
{
    Node* pariente = nullptr;
    if (!relativo.isEmpty()) {
        const auto it = m_porClave.find(ClaveNormal(relativo));
        if (it == m_porClave.end())
            NoEncontrado();
        pariente = it->second;
    }
    return Agregar(pariente, relacion, clave, texto);
}

Node* TreeView::AgregarNodo(Node* relativo, int relacion, const QString& clave, const QString& texto)
{
    return Agregar(relativo, relacion, clave, texto);
}

Node* TreeView::Agregar(Node* relativo, int relacion, const QString& clave, const QString& texto)
{
    if (!clave.isEmpty() && m_porClave.count(ClaveNormal(clave)))
        throw vb::VbError(35602, QStringLiteral("La clave no es única en la colección"));
    if (relacion < tvwFirst || relacion > tvwChild)
        throw vb::VbError::Estandar(5);
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    auto* nodo = new Node(this, clave, texto);
    if (m_casillas)
        nodo->setCheckState(0, Qt::Unchecked);
    if (!relativo) {
        addTopLevelItem(nodo);
    } else if (relacion == tvwChild) {
        relativo->addChild(nodo);
    } else {
        QTreeWidgetItem* padre = relativo->parent();
        const int lugar = padre ? padre->indexOfChild(relativo) : indexOfTopLevelItem(relativo);
        const int total = padre ? padre->childCount() : topLevelItemCount();
        const int destino = relacion == tvwFirst      ? 0
                            : relacion == tvwLast     ? total
                            : relacion == tvwPrevious ? lugar
                                                      : lugar + 1;
        if (padre)
            padre->insertChild(destino, nodo);
        else
            insertTopLevelItem(destino, nodo);
    }
    m_nodos.push_back(nodo);
    if (!clave.isEmpty())
        m_porClave.emplace(ClaveNormal(clave), nodo);
    m_porCodigo = antes;
    return nodo;
}

Node* TreeView::Nodo(int indice) const
{
    if (indice < 1 || indice > CantidadNodos())
        throw vb::VbError(35600, QStringLiteral("Índice fuera de los límites"));
    return m_nodos[indice - 1];
}

Node* TreeView::NodoPorClave(const QString& clave) const
{
    const auto it = m_porClave.find(ClaveNormal(clave));
    if (it == m_porClave.end())
        NoEncontrado();
    return it->second;
}

bool TreeView::ExisteClave(const QString& clave) const
{
    return m_porClave.count(ClaveNormal(clave)) > 0;
}

void TreeView::Olvidar(Node* nodo)
{
    for (int i = 0; i < nodo->childCount(); ++i)
        Olvidar(static_cast<Node*>(nodo->child(i)));
    m_nodos.erase(std::remove(m_nodos.begin(), m_nodos.end(), nodo), m_nodos.end());
    if (!nodo->m_clave.isEmpty())
        m_porClave.erase(ClaveNormal(nodo->m_clave));
}

void TreeView::QuitarNodo(Node* nodo)
{
    if (!nodo)
        return;
    Olvidar(nodo);
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    delete nodo;
    m_porCodigo = antes;
}

void TreeView::QuitarNodos()
{
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    m_nodos.clear();
    m_porClave.clear();
    clear();
    m_porCodigo = antes;
}

void TreeView::EstablecerCheckBoxes(bool casillas)
{
    const bool antes = m_porCodigo;
    m_porCodigo = true;
    m_casillas = casillas;
    for (Node* nodo : m_nodos) {
        if (casillas)
            nodo->setCheckState(0, nodo->m_marcado ? Qt::Checked : Qt::Unchecked);
        else
            nodo->setData(0, Qt::CheckStateRole, QVariant());
    }
    m_porCodigo = antes;
}

void TreeView::EstablecerLineStyle(int estilo)
{
    m_estiloLineas = estilo;
    setRootIsDecorated(estilo == tvwRootLines);
}

Node* TreeView::SelectedItem() const
{
    return static_cast<Node*>(PrimerElegido());
}

void TreeView::EstablecerSelectedItem(Node* nodo)
{
    Elegir(nodo);
}

void TreeView::MarcarPorUsuario(Node* nodo, bool marcado)
{
    if (!nodo)
        return;
    nodo->EstablecerChecked(marcado);
    if (Evento_NodeCheck)
        Evento_NodeCheck(nodo);
}

void TreeView::AlCambiarNodo(QTreeWidgetItem* item, int columna)
{
    if (m_porCodigo || columna != 0 || !m_casillas)
        return;
    auto* nodo = static_cast<Node*>(item);
    const bool marcado = nodo->checkState(0) == Qt::Checked;
    if (marcado == nodo->m_marcado)
        return;
    MarcarPorUsuario(nodo, marcado);
}

} // namespace ui
