// TreeView con claves: Nodes.Add por relativo y relación, errores del control,
// casillas, nodo elegido y expansión.
#include "platform/ui/ControlesVb.h"
#include "platform/ui/TreeView.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

std::pair<long, QString> ErrorDe(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const vb::VbError& e) {
        return {e.Number(), e.Description()};
    }
    return {0, {}};
}

QStringList Hijos(const ui::Node* nodo)
{
    QStringList t;
    for (int i = 0; i < nodo->childCount(); ++i)
        t << static_cast<const ui::Node*>(nodo->child(i))->Key();
    return t;
}

} // namespace

TEST(TreeView, AgregarPorRelacion)
{
    ui::TreeView arbol;
    EXPECT_EQ(ui::TipoVb(&arbol), QStringLiteral("TreeView"));
    ui::Node* raiz = arbol.AgregarNodo(QString(), ui::tvwChild, QStringLiteral("A"), QStringLiteral("Consulta..."));
    arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("A01"), QStringLiteral("01 - Uno"));
    arbol.AgregarNodo(QStringLiteral("A01"), ui::tvwNext, QStringLiteral("A03"), QStringLiteral("03"));
    arbol.AgregarNodo(QStringLiteral("a03"), ui::tvwPrevious, QStringLiteral("A02"), QStringLiteral("02"));
    arbol.AgregarNodo(QStringLiteral("A02"), ui::tvwFirst, QStringLiteral("A00"), QStringLiteral("00"));
    arbol.AgregarNodo(QStringLiteral("A00"), ui::tvwLast, QStringLiteral("A09"), QStringLiteral("09"));
    ui::Node* hijo = arbol.AgregarNodo(QStringLiteral("A01"), ui::tvwChild, QStringLiteral("A0101"), QString());
    EXPECT_EQ(Hijos(raiz), (QStringList{"A00", "A01", "A02", "A03", "A09"}));
    EXPECT_EQ(hijo->Parent()->Key(), QStringLiteral("A01"));
    EXPECT_EQ(raiz->Child()->Key(), QStringLiteral("A00"));
    EXPECT_EQ(raiz->Child()->Next()->Key(), QStringLiteral("A01"));
    EXPECT_EQ(raiz->Children(), 5);
    // Nodes en orden de alta, desde 1.
    ASSERT_EQ(arbol.CantidadNodos(), 7);
    EXPECT_EQ(arbol.Nodo(4)->Key(), QStringLiteral("A02"));
    EXPECT_EQ(arbol.Nodo(4)->Index(), 4);
    EXPECT_EQ(arbol.NodoPorClave(QStringLiteral("a0101")), hijo);
}

TEST(TreeView, ErroresDelControl)
{
    ui::TreeView arbol;
    arbol.AgregarNodo(QString(), ui::tvwChild, QStringLiteral("A"), QStringLiteral("raíz"));
    arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("Aab"), QStringLiteral("AB"));
    using Par = std::pair<long, QString>;
    EXPECT_EQ(ErrorDe([&] { arbol.AgregarNodo(QStringLiteral("AX"), ui::tvwChild, QStringLiteral("AX1"), {}); }),
              Par(35601, QStringLiteral("No se encontró el elemento")));
    EXPECT_EQ(ErrorDe([&] { arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("AAB"), {}); }),
              Par(35602, QStringLiteral("La clave no es única en la colección")));
    EXPECT_EQ(ErrorDe([&] { arbol.NodoPorClave(QStringLiteral("AZ")); }).first, 35601);
    EXPECT_EQ(ErrorDe([&] { arbol.Nodo(3); }).first, 35600);
    EXPECT_EQ(arbol.CantidadNodos(), 2);  // los rechazados no quedan
    // Sin clave no hay choque.
    arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QString(), QStringLiteral("x"));
    arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QString(), QStringLiteral("y"));
    EXPECT_EQ(arbol.CantidadNodos(), 4);
    // Quitar una rama libera sus claves.
    arbol.QuitarNodo(arbol.NodoPorClave(QStringLiteral("AAB")));
    EXPECT_FALSE(arbol.ExisteClave(QStringLiteral("Aab")));
    arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("Aab"), QStringLiteral("otra vez"));
    arbol.QuitarNodos();
    EXPECT_EQ(arbol.CantidadNodos(), 0);
    EXPECT_FALSE(arbol.ExisteClave(QStringLiteral("A")));
}

TEST(TreeView, CasillasElegidoYExpansion)
{
    ui::TreeView arbol;
    ui::Node* raiz = arbol.AgregarNodo(QString(), ui::tvwChild, QStringLiteral("A"), QStringLiteral("raíz"));
    ui::Node* uno = arbol.AgregarNodo(QStringLiteral("A"), ui::tvwChild, QStringLiteral("A1"), QStringLiteral("1"));
    raiz->EstablecerExpanded(true);
    EXPECT_TRUE(raiz->Expanded());
    QList<ui::Node*> avisos;
    arbol.Evento_NodeCheck = [&](ui::Node* n) { avisos << n; };
    uno->EstablecerChecked(true);
    arbol.EstablecerCheckBoxes(true);
    EXPECT_EQ(uno->checkState(0), Qt::Checked);
    EXPECT_EQ(raiz->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(avisos.isEmpty());
    raiz->setCheckState(0, Qt::Checked);  // la casilla en pantalla
    EXPECT_TRUE(raiz->Checked());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos.first(), raiz);
    arbol.EstablecerCheckBoxes(false);
    EXPECT_FALSE(raiz->data(0, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(raiz->Checked());

    EXPECT_EQ(arbol.SelectedItem(), nullptr);
    uno->EstablecerSelected(true);
    EXPECT_EQ(arbol.SelectedItem(), uno);
    EXPECT_TRUE(uno->Selected());
    EXPECT_FALSE(raiz->Selected());
}
