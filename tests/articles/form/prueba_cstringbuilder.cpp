/*
 * Checks the text, Length and Capacity of cStringBuilder together, because its buffer grows in
 * whole chunks and may hold more room than text. Tables of small operations cover growth, editing
 * and searching, and the last test checks that a rejected call leaves all three values as they
 * were. Positions for Insert and Remove count from 0, while Find answers from 1 and uses 0 for not
 * found.
 */
#include "articles/form/cStringBuilder.h"
#include "tests/Soporte.h"

#include <functional>

namespace {

// Estado visible de un constructor.
struct Estado
{
    QString texto;
    std::int32_t length;
    std::int32_t capacity;
};

// Takes a copy of the state, so it can be compared after later calls on the same builder.
Estado De(const cStringBuilder& sb) { return {sb.toString(), sb.Length(), sb.Capacity()}; }

void Igual(const Estado& a, const Estado& b)
{
    EXPECT_EQ(a.texto, b.texto);
    EXPECT_EQ(a.length, b.length);
    EXPECT_EQ(a.capacity, b.capacity);
}

} // namespace

TEST(cStringBuilderPrueba, CrecimientoPorTrozos)
{
    cStringBuilder nuevo;
    Igual(De(nuevo), {"", 0, 0});
    EXPECT_EQ(nuevo.ChunkSize(), 8192);

    struct Caso
    {
        const char* nombre;
        std::function<void(cStringBuilder&)> hacer;
        std::int32_t length, capacity;
    };
    // Capacity is the chunk size times the chunks needed: 20000 characters take three of 8192,
    // which is 24576. An insertion may need several chunks at once: 8 + 25 = 33 gives 40 with
    // chunks of 10. Shorter text and Remove keep the room already reserved; empty TheString and
    // Clear release it, and HeapMinimize cuts it to the fewest chunks, 20 for 12 characters.
    const Caso casos[] = {
        {"un carácter", [](cStringBuilder& sb) { sb.Append(u"x"); }, 1, 8192},
        {"20000 de una vez", [](cStringBuilder& sb) { sb.Append(QString(20000, 'a')); }, 20000, 24576},
        {"8192 justos", [](cStringBuilder& sb) { sb.Append(QString(8192, 'a')); }, 8192, 8192},
        {"8193 en dos veces", [](cStringBuilder& sb) { sb.Append(QString(8192, 'a')); sb.Append(u"b"); }, 8193, 16384},
        {"TheString 25 con trozo 10", [](cStringBuilder& sb) { sb.setChunkSize(10); sb.setTheString(QString(25, 'a')); }, 25, 30},
        {"TheString 25 y luego 5", [](cStringBuilder& sb) { sb.setChunkSize(10); sb.setTheString(QString(25, 'a')); sb.setTheString("abcde"); }, 5, 30},
        {"TheString vacío", [](cStringBuilder& sb) { sb.Append(u"abc"); sb.setTheString({}); }, 0, 0},
        {"Insert más largo que el lugar libre más un trozo", [](cStringBuilder& sb) { sb.setChunkSize(10); sb.Append(u"abcdefgh"); sb.Insert(4, QString(25, 'x')); }, 33, 40},
        {"Remove de todo conserva Capacity", [](cStringBuilder& sb) { sb.setChunkSize(10); sb.Append(QString(15, 'a')); sb.Remove(0, 15); }, 0, 20},
        {"HeapMinimize 50/12", [](cStringBuilder& sb) { sb.setChunkSize(10); sb.Append(QString(50, 'a')); sb.Remove(12, 38); sb.HeapMinimize(); }, 12, 20},
        {"HeapMinimize 20/12 no cambia", [](cStringBuilder& sb) { sb.setChunkSize(10); sb.Append(QString(12, 'a')); sb.HeapMinimize(); }, 12, 20},
        {"AppendNL vacío", [](cStringBuilder& sb) { sb.AppendNL(u""); }, 2, 8192},
        {"Append vacío no crece", [](cStringBuilder& sb) { sb.Append(u""); }, 0, 0},
        {"Clear", [](cStringBuilder& sb) { sb.Append(u"abc"); sb.Clear(); }, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new builder for each row, so a chunk size of 10 doesn't reach the next one.
        cStringBuilder sb;
        c.hacer(sb);
        EXPECT_EQ(sb.Length(), c.length);
        EXPECT_EQ(sb.Capacity(), c.capacity);
        // The text has to end at Length; free room must not show up as trailing blanks.
        EXPECT_EQ(sb.toString().size(), c.length);
    }
}

TEST(cStringBuilderPrueba, OperacionesSobreElContenido)
{
    cStringBuilder sb;
    sb.setChunkSize(10);
    sb.Append(u"medio");
    sb.Insert(0, u"<");
    // Length() is the last valid position and makes the insertion an append.
    sb.InsertByVal(sb.Length(), QStringLiteral(">"));
    EXPECT_EQ(sb.toString(), "<medio>");
    // The position is the number of characters left in front: 3 keeps "<me" before the dashes.
    sb.Insert(3, u"--");
    EXPECT_EQ(sb.toString(), "<me--dio>");
    sb.Remove(3, 2);
    EXPECT_EQ(sb.toString(), "<medio>");
    sb.AppendNL(u"x");
    sb.AppendByVal(QStringLiteral("y"));
    EXPECT_EQ(sb.toString(), "<medio>x\r\ny");
    sb.setTheString(QStringLiteral("abc"));
    EXPECT_EQ(sb.toString(), "abc");
    sb.Clear();
    // Clear frees the buffer but keeps the chunk size, so the next character reserves 10 and not
    // 8192.
    EXPECT_EQ(sb.ChunkSize(), 10);
    sb.Append(u"a");
    EXPECT_EQ(sb.Capacity(), 10);
}

TEST(cStringBuilderPrueba, FindNoEntraEnElLugarLibre)
{
    cStringBuilder sb;
    sb.setChunkSize(10);
    sb.Append(u"abcXabcx");  // Capacity 10: dos blancos libres
    sb.Append(u"yz");
    sb.Remove(8, 2);         // quedan "yz" en el lugar libre
    ASSERT_EQ(sb.toString(), "abcXabcx");
    struct Caso
    {
        const char* buscar;
        std::int32_t inicio;
        int compare;
        std::int32_t posicion;
    };
    // Compare 1 ignores case, so "x" is found at 4 instead of 8. A negative start searches from
    // the beginning, and 9 lies past the 8 characters of text. "xyz" would match at 8 if the
    // search read the leftover "yz".
    const Caso casos[] = {
        {"abc", 0, 0, 1},
        {"abc", -3, 0, 1},
        {"abc", 2, 0, 5},
        {"x", 0, 0, 8},      // sólo como último carácter: Length
        {"X", 0, 0, 4},
        {"x", 0, 1, 4},      // sin mayúsculas
        {"XAB", 0, 1, 4},
        {"xyz", 0, 0, 0},    // sólo entrando en el lugar libre
        {"x ", 0, 0, 0},
        {"abc", 9, 0, 0},
        {"q", 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.buscar);
        EXPECT_EQ(sb.Find(QString::fromLatin1(c.buscar), c.inicio, c.compare), c.posicion);
    }
}

TEST(cStringBuilderPrueba, FueraDeRangoError9SinCambios)
{
    cStringBuilder sb;
    sb.setChunkSize(10);
    sb.Append(u"abcdef");
    const Estado antes = De(sb);
    EXPECT_EQ(NUMERO_ERROR_VB(sb.Insert(7, u"x")), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(sb.Insert(-1, u"x")), 9);
    // With six characters, position 7 is refused even when nothing is to be removed; 3 plus 4 also
    // ends at 7, one past the text.
    EXPECT_EQ(NUMERO_ERROR_VB(sb.Remove(7, 0)), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(sb.Remove(3, 4)), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(sb.Remove(-1, 1)), 9);
    EXPECT_EQ(NUMERO_ERROR_VB(sb.Remove(1, -1)), 9);
    Igual(De(sb), antes);
    // Un trozo menor que 1 se rechaza (el crecimiento no avanzaría).
    EXPECT_EQ(NUMERO_ERROR_VB(sb.setChunkSize(0)), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(sb.setChunkSize(-8)), 5);
    EXPECT_EQ(sb.ChunkSize(), 10);
    // The rejected sizes had no effect: 6 + 10 characters still grow by tens, up to 20.
    sb.Append(QString(10, 'z'));
    EXPECT_EQ(sb.Capacity(), 20);
}
