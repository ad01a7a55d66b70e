/*
 * Checks the two Visual Basic containers for order, key matching and error numbers. Collection is
 * ordered and can be reached by position or by an optional text key that ignores case. Dictionary
 * takes Variant keys, keeps the order in which they were added and has a comparison mode that must
 * be chosen while it is empty. Many steps build on the contents left by earlier ones in the same
 * test, so moving a line changes the counts and orders expected later.
 */
#include "tests/Soporte.h"
#include "platform/vb/Coleccion.h"
#include "platform/vb/Diccionario.h"
#include "platform/vb/Decimal.h"

#include <QObject>
#include <limits>
#include <memory>

using namespace vb;

class ColeccionesPrueba : public PerfilRegional
{
};

TEST_F(ColeccionesPrueba, CollectionClavesSinMayusculasYPosiciones)
{
    Collection c;
    c.Add(Variant("uno"), Variant("Primero"));
    c.Add(Variant("tres"), Variant("Tercero"));
    // The arguments are item, key, before and after, and an empty Variant means the argument is
    // omitted. The list goes from "uno tres" to "uno dos tres", then gains "cero" in front and
    // "cuatro" at the end.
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
    // An unknown key is error 5, but a position outside 1 to Count is error 9.
    EXPECT_EQ(NUMERO_ERROR_VB(c.Item(Variant("nada"))), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(c.Item(Variant(6))), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(c.Item(Variant(0))), 9);
    // Giving both before and after is rejected with error 5, even though both positions exist.
    EXPECT_EQ(NUMERO_ERROR_VB(c.Add(Variant("x"), Variant(), Variant(1), Variant(2))), 5);

    c.Remove(Variant("PRIMERO"));
    // The first removal leaves "cero dos tres cuatro", so position 1 is now "cero" and "dos" moves
    // up to the front.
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
    // Numeric keys match by value and not by type, so an Integer 1 finds the entry stored under a
    // Long 1.
    EXPECT_EQ(d.Item(Variant(short(1))).toString(), QStringLiteral("número"));
    EXPECT_EQ(d.Item(Variant("1")).toString(), "texto");

    d.SetItem(Variant("a"), Variant(10));
    // Assigning through the brackets adds a missing key, which takes the count from 4 to 5.
    d[Variant("nueva")] = Variant("x");
    EXPECT_EQ(d.Item(Variant("a")).toInt(), 10);
    EXPECT_EQ(d.Count(), 5);
    EXPECT_TRUE(d.Item(Variant("falta")).isEmpty()); // leerla la agrega, como en VB
    EXPECT_TRUE(d.Exists(Variant("falta")));
    // Valor is the way to read without side effects: unlike Item, it does not add the missing key.
    EXPECT_TRUE(d.Valor(Variant("otra")).isEmpty());
    EXPECT_FALSE(d.Exists(Variant("otra")));

    QStringList claves;
    for (const Variant& k : d.Keys())
        claves << k.toString();
    // The two 1 entries are the number and the text, which look the same once converted. Replacing
    // the value of "a" did not move it from first place.
    EXPECT_EQ(claves.join(','), "a,A,1,1,nueva,falta");
    EXPECT_EQ(d.Items().at(0).toInt(), 10);

    d.Remove(Variant("A"));
    EXPECT_FALSE(d.Exists(Variant("A")));
    EXPECT_TRUE(d.Exists(Variant("a")));
    EXPECT_EQ(NUMERO_ERROR_VB(d.Remove(Variant("A"))), 32811);
    // The mode cannot change while there are entries, because keys already accepted as different
    // could become equal. That is why RemoveAll comes before the next SetCompareMode.
    EXPECT_EQ(NUMERO_ERROR_VB(d.SetCompareMode(vbTextCompare)), 5);
    d.RemoveAll();
    EXPECT_EQ(d.Count(), 0);

    d.SetCompareMode(vbTextCompare);
    d.Add(Variant("Clave"), Variant(1));
    EXPECT_EQ(NUMERO_ERROR_VB(d.Add(Variant("CLAVE"), Variant(2))), 457);
    EXPECT_TRUE(d.Exists(Variant("clave")));
    // The old key is found under the text mode, and the new one is stored with its own spelling.
    d.CambiarClave(Variant("clave"), Variant("Otra"));
    EXPECT_TRUE(d.Exists(Variant("OTRA")));
    EXPECT_EQ(d.Keys().at(0).toString(), "Otra");
}

// Qué claves son la misma, con pocas entradas (búsqueda por recorrido) y con muchas
// (búsqueda por tabla): la respuesta no depende del tamaño.
TEST_F(ColeccionesPrueba, DictionaryIgualdadDeClavesPocasYMuchas)
{
    const auto objeto = std::make_shared<QObject>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso
    {
        const char* nombre;
        Variant a, b;
        bool misma;
        int modo = vbBinaryCompare;
    };
    // Numbers of different types are equal when their values are, and the Decimal row is 15 with
    // one decimal place, 1.5. NaN must match itself although the language says NaN != NaN, or such
    // a key could never be found again. Dates stay apart from numbers with the same value, and
    // objects match by identity.
    const Caso casos[] = {
        {"Long y Integer", Variant(1), Variant(short(1)), true},
        {"Long y Double", Variant(1), Variant(1.0), true},
        {"Decimal y Double", Variant::FromDecimal(Decimal::DeMantisa(15, 0, 1, false)), Variant(1.5), true},
        {"0 y -0", Variant(0.0), Variant(-0.0), true},
        {"NaN y NaN", Variant(nan), Variant(-nan), true},
        {"número y texto", Variant(1), Variant("1"), false},
        {"fecha y número", Variant::FromDate(45000.0), Variant(45000.0), false},
        {"fecha y fecha", Variant::FromDate(45000.5), Variant::FromDate(45000.5), true},
        {"Empty y Null", Variant(), Variant::Null(), false},
        {"Null y Null", Variant::Null(), Variant::Null(), true},
        {"mayúsculas, binario", Variant("Clave"), Variant("CLAVE"), false},
        {"mayúsculas, textual", Variant("Clave"), Variant("CLAVE"), true, vbTextCompare},
        {"mismo objeto", Variant(objeto), Variant(objeto), true},
        {"objetos distintos", Variant(objeto), Variant(std::make_shared<QObject>()), false},
    };
    for (const Caso& c : casos) {
        // The filler keys r0 to r39 equal none of the keys under test, so they change the size and
        // nothing else.
        for (const int relleno : {0, 40}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 entradas más").arg(QString::fromUtf8(c.nombre)).arg(relleno).toStdString());
            Dictionary d;
            // The mode has to be set before the filler goes in, as it is refused once there are
            // entries.
            d.SetCompareMode(c.modo);
            for (int i = 0; i < relleno; ++i)
                d.Add(Variant(QStringLiteral("r%1").arg(i)), Variant(i));
            d.Add(c.a, Variant("a"));
            EXPECT_EQ(d.Exists(c.b), c.misma);
            if (c.misma) {
                // A rejected Add must leave the first value and the count as they were.
                EXPECT_EQ(NUMERO_ERROR_VB(d.Add(c.b, Variant("b"))), 457);
                EXPECT_EQ(d.Item(c.b).toString(), "a");
                EXPECT_EQ(d.Count(), relleno + 1);
            } else {
                d.Add(c.b, Variant("b"));
                EXPECT_EQ(d.Item(c.a).toString(), "a");
                EXPECT_EQ(d.Item(c.b).toString(), "b");
                EXPECT_EQ(d.Count(), relleno + 2);
            }
        }
    }
}

// Con muchas claves: orden de alta, bajas en el medio, cambio de clave y lectura de una
// clave que falta.
TEST_F(ColeccionesPrueba, DictionaryMuchasClaves)
{
    Dictionary d;
    for (int i = 0; i < 1000; ++i)
        d.Add(Variant(QStringLiteral("k%1").arg(i)), Variant(i));
    // Multiples of 3 from 0 to 999 are 334 keys, which leaves 666.
    for (int i = 0; i < 1000; i += 3)
        d.Remove(Variant(QStringLiteral("k%1").arg(i)));
    EXPECT_EQ(d.Count(), 666);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(d.Exists(Variant(QStringLiteral("k%1").arg(i))), i % 3 != 0) << i;
    EXPECT_EQ(d.Keys().at(0).toString(), "k1");
    // k999 is a multiple of 3 and is gone, so the last survivor is k998, at position 665.
    EXPECT_EQ(d.Keys().at(665).toString(), "k998");
    EXPECT_EQ(d.Item(Variant("k500")).toInt(), 500);

    // The key changes from text to number while the entry keeps its value, and a Double 500 then
    // finds it. Changing to a key already in use raises error 457.
    d.CambiarClave(Variant("k500"), Variant(500));
    EXPECT_FALSE(d.Exists(Variant("k500")));
    EXPECT_EQ(d.Item(Variant(500.0)).toInt(), 500);
    EXPECT_EQ(NUMERO_ERROR_VB(d.CambiarClave(Variant("k1"), Variant("k2"))), 457);

    d.Add(Variant("k0"), Variant("otra vez")); // la clave quedó libre
    EXPECT_TRUE(d.Item(Variant("falta")).isEmpty());
    // The 666 survivors plus k0 and the key added by reading it make 668. The returning k0 goes to
    // the end, not to its old first place.
    EXPECT_EQ(d.Count(), 668);
    EXPECT_EQ(d.Keys().at(666).toString(), "k0");
    EXPECT_EQ(d.Keys().at(667).toString(), "falta");
    EXPECT_EQ(d.Items().at(666).toString(), "otra vez");
}
