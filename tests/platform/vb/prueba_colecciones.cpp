#include "tests/Soporte.h"
#include "platform/vb/Coleccion.h"
#include "platform/vb/Diccionario.h"

using namespace vb;

class ColeccionesPrueba : public PerfilRegional
{
};

TEST_F(ColeccionesPrueba, CollectionClavesSinMayusculasYPosiciones)
{
    Collection c;
    c.Add(Variant("uno"), Variant("Primero"));
    c.Add(Variant("tres"), Variant("Tercero"));
    c.Add(Variant("dos"), Variant("Segundo"), Variant("TERCERO"));      // antes de la clave
    c.Add(Variant("cero"), Variant(), Variant(1));                      // antes del índice 1
    c.Add(Variant("cuatro"), Variant(), Variant(), Variant("tercero")); // después de la clave
    ASSERT_EQ(c.Count(), 5);
    QStringList orden;
    for (const Variant& v : c)
        orden << v.toString();
    EXPECT_EQ(orden.join(' '), "cero uno dos tres cuatro");
    EXPECT_EQ(c.Item(Variant("PRIMERO")).toString(), "uno");
    EXPECT_EQ(c(Variant("segundo")).toString(), "dos");
    EXPECT_EQ(c.Item(Variant(1)).toString(), "cero");
    EXPECT_TRUE(c.Exists("tErCeRo"));
    EXPECT_FALSE(c.Exists("quinto"));

    EXPECT_EQ(NUMERO_ERROR_VB(c.Add(Variant("x"), Variant("primero"))), 457);
    EXPECT_EQ(NUMERO_ERROR_VB(c.Item(Variant("nada"))), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(c.Item(Variant(6))), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(c.Item(Variant(0))), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(c.Add(Variant("x"), Variant(), Variant(1), Variant(2))), 5);

    c.Remove(Variant("PRIMERO"));
    c.Remove(Variant(1));
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(Variant(1)).toString(), "dos");
    EXPECT_FALSE(c.Exists("primero"));
    c.Add(Variant("otra vez"), Variant("primero")); // la clave quedó libre
    EXPECT_EQ(c.Item(Variant(4)).toString(), "otra vez");
}

TEST_F(ColeccionesPrueba, DictionaryDuplicadosYModoDeComparacion)
{
    Dictionary d;
    d.Add(Variant("a"), Variant(1));
    d.Add(Variant("A"), Variant(2)); // binario por omisión: distinta
    EXPECT_EQ(NUMERO_ERROR_VB(d.Add(Variant("a"), Variant(3))), 457);
    d.Add(Variant(1), Variant("número"));
    d.Add(Variant("1"), Variant("texto")); // 1 y "1" son claves distintas
    EXPECT_EQ(d.Count(), 4);
    EXPECT_EQ(d.Item(Variant(1)).toString(), QStringLiteral("número"));
    EXPECT_EQ(d.Item(Variant(short(1))).toString(), QStringLiteral("número"));
    EXPECT_EQ(d.Item(Variant("1")).toString(), "texto");

    d.SetItem(Variant("a"), Variant(10));
    d[Variant("nueva")] = Variant("x");
    EXPECT_EQ(d.Item(Variant("a")).toInt(), 10);
    EXPECT_EQ(d.Count(), 5);
    EXPECT_TRUE(d.Item(Variant("falta")).isEmpty()); // leerla la agrega, como en VB
    EXPECT_TRUE(d.Exists(Variant("falta")));
    EXPECT_TRUE(d.Valor(Variant("otra")).isEmpty());
    EXPECT_FALSE(d.Exists(Variant("otra")));

    QStringList claves;
    for (const Variant& k : d.Keys())
        claves << k.toString();
    EXPECT_EQ(claves.join(','), "a,A,1,1,nueva,falta");
    EXPECT_EQ(d.Items().at(0).toInt(), 10);

    d.Remove(Variant("A"));
    EXPECT_FALSE(d.Exists(Variant("A")));
    EXPECT_TRUE(d.Exists(Variant("a")));
    EXPECT_EQ(NUMERO_ERROR_VB(d.Remove(Variant("A"))), 32811);
    EXPECT_EQ(NUMERO_ERROR_VB(d.SetCompareMode(vbTextCompare)), 5);
    d.RemoveAll();
    EXPECT_EQ(d.Count(), 0);

    d.SetCompareMode(vbTextCompare);
    d.Add(Variant("Clave"), Variant(1));
    EXPECT_EQ(NUMERO_ERROR_VB(d.Add(Variant("CLAVE"), Variant(2))), 457);
    EXPECT_TRUE(d.Exists(Variant("clave")));
    d.CambiarClave(Variant("clave"), Variant("Otra"));
    EXPECT_TRUE(d.Exists(Variant("OTRA")));
    EXPECT_EQ(d.Keys().at(0).toString(), "Otra");
}
