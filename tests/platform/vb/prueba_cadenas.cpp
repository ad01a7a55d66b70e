/*
 * Pins down the edges of the Visual Basic string functions: positions count from 1, lengths that
 * are too large are cut, and invalid arguments raise a numbered error. The tests call the
 * functions directly on literals and do not depend on one another. The Variant versions are
 * checked apart because they let Null through and turn numbers into text first, which makes the
 * regional profile of the fixture matter. The last test covers the reading of yes and no words
 * with a default.
 */
#include "tests/Soporte.h"
#include "platform/vb/Cadenas.h"

using namespace vb;

class CadenasPrueba : public PerfilRegional
{
};

TEST_F(CadenasPrueba, MidLeftRightEnSusBordes)
{
    EXPECT_EQ(Mid("abc", 1), "abc");
    EXPECT_EQ(Mid("abc", 3), "c");
    // A start past the end is legal and gives empty text; only a start below 1 or a negative
    // length raises error 5.
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Mid("abc", 99, 2), "");
    EXPECT_EQ(Mid("abc", 2, 0), "");
    EXPECT_EQ(Mid("abc", 2, 10), "bc");
    EXPECT_EQ(Mid("", 1), "");
    EXPECT_EQ(NUMERO_ERROR_VB(Mid("abc", 0)), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(Mid("abc", 1, -1)), 5);
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Left("abc", 0), "");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 9), "abc");
    EXPECT_EQ(NUMERO_ERROR_VB(Left("abc", -1)), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(Right("abc", -1)), 5);
    EXPECT_EQ(Len(QStringLiteral("ñandú")), 5);
}

TEST_F(CadenasPrueba, InStrEInStrRevEnSusBordes)
{
    EXPECT_EQ(InStr("abc", "c"), 3);
    EXPECT_EQ(InStr("abc", "x"), 0);
    // The result counts from the beginning of the text, not from the start given: searching from 2
    // finds the second "a" at 4.
    EXPECT_EQ(InStr(2, "abcabc", "a"), 4);
    EXPECT_EQ(InStr(6, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "a"), 0); // inicio más allá del largo
    EXPECT_EQ(InStr(3, "abc", ""), 3);     // buscado vacío: el inicio
    EXPECT_EQ(InStr("abc", ""), 1);
    // An empty search text returns the start only while that lies inside the text, so 4 in a text
    // of three letters gives 0.
    EXPECT_EQ(InStr(4, "abc", ""), 0);
    EXPECT_EQ(InStr("", ""), 0);
    EXPECT_EQ(InStr(1, "ABC", "b"), 0);
    EXPECT_EQ(InStr(1, "ABC", "b", vbTextCompare), 2);
    EXPECT_EQ(NUMERO_ERROR_VB(InStr(0, "abc", "a")), 5);

    EXPECT_EQ(InStrRev("abcabc", "a"), 4);
    EXPECT_EQ(InStrRev("abcabc", "a", 3), 1);
    // The whole match must end at or before the start. The last "bc" fills positions 5 and 6, so
    // starting at 5 falls back to 2, while starting at 6 finds 5.
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(InStrRev("abcabc", "bc", 6), 5);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", "", -1), 3);
    // A start past the end finds nothing, whereas -1 means from the last character and 0 is an
    // error.
    EXPECT_EQ(InStrRev("abc", "a", 5), 0);
    EXPECT_EQ(InStrRev("ABC", "a", -1, vbTextCompare), 1);
    EXPECT_EQ(NUMERO_ERROR_VB(InStrRev("abc", "a", 0)), 5);
}

TEST_F(CadenasPrueba, ReplaceSplitJoinYRecortes)
{
    EXPECT_EQ(Replace("aXbXc", "X", "-"), "a-b-c");
    EXPECT_EQ(Replace("aXbXc", "x", "-"), "aXbXc");
    EXPECT_EQ(Replace("aXbXc", "x", "-", 1, -1, vbTextCompare), "a-b-c");
    EXPECT_EQ(Replace("aXbXc", "X", "-", 3), "b-c"); // devuelve desde el inicio, como VB
    EXPECT_EQ(Replace("aXbXc", "X", "-", 1, 1), "a-bXc");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    // A start past the end gives empty text, not the original.
    EXPECT_EQ(Replace("abc", "b", "", 9), "");
    EXPECT_EQ(Replace("o'Brien", "'", "''"), "o''Brien");

    EXPECT_EQ(Split("a,b,,c", ","), QStringList({"a", "b", "", "c"}));
    // Empty text splits into no elements at all, not into one empty element.
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("a b c"), QStringList({"a", "b", "c"}));
    // The limit counts elements, and the last one keeps the rest of the text unsplit.
    EXPECT_EQ(Split("a b c", " ", 2), QStringList({"a", "b c"}));
    EXPECT_EQ(Split("abc", ""), QStringList({"abc"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Join({"a", "b"}, ";"), "a;b");
    EXPECT_EQ(Join({"a", "b"}), "a b");

    // Only spaces are trimmed; the tab stays and shields the space before it.
    EXPECT_EQ(Trim("  a b \t "), "a b \t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(UCase(QStringLiteral("ñandú")), QStringLiteral("ÑANDÚ"));
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(Space(3), "   ");
    // Only the first character of the text is repeated. A number is taken as a character code, so
    // 65 gives "A".
    EXPECT_EQ(String(3, "xy"), "xxx");
    EXPECT_EQ(String(2, 65), "AA");
    EXPECT_EQ(NUMERO_ERROR_VB(String(2, "")), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(Space(-1)), 5);
    EXPECT_EQ(StrReverse("abc"), "cba");
    EXPECT_EQ(LSet("ab", 4), "ab  ");
    EXPECT_EQ(LSet("abcdef", 4), "abcd");
    EXPECT_EQ(RSet("ab", 4), "  ab");
    // Binary order compares codes, and "a" (97) comes after "B" (66). Text order ignores case and
    // puts it before.
    EXPECT_EQ(StrComp("a", "B"), 1);
    EXPECT_EQ(StrComp("a", "B", vbTextCompare), -1);
    EXPECT_EQ(StrComp("abc", "ABC", vbTextCompare), 0);
}

TEST_F(CadenasPrueba, ChrYAscEnWindows1252)
{
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(128), QStringLiteral("€"));
    EXPECT_EQ(Chr(241), QStringLiteral("ñ"));
    EXPECT_EQ(Chr(13) + Chr(10), vbCrLf);
    EXPECT_EQ(Asc(QStringLiteral("€")), 128);
    EXPECT_EQ(Asc(QStringLiteral("ñandú")), 241);
    // A character outside Windows-1252 is encoded as a question mark, whose code is 63. AscW skips
    // the code page and returns the Unicode value.
    EXPECT_EQ(Asc(QStringLiteral("中")), 63);
    EXPECT_EQ(AscW(QStringLiteral("€")), 0x20AC);
    EXPECT_EQ(ChrW(0x20AC), QStringLiteral("€"));
    EXPECT_EQ(NUMERO_ERROR_VB(Chr(256)), 5);
    EXPECT_EQ(NUMERO_ERROR_VB(Asc("")), 5);
}

TEST_F(CadenasPrueba, VersionesVariantPropaganNull)
{
    const Variant nulo = Variant::Null();
    EXPECT_TRUE(Trim(nulo).isNull());
    EXPECT_TRUE(UCase(nulo).isNull());
    EXPECT_TRUE(Mid(nulo, 2).isNull());
    EXPECT_TRUE(Left(nulo, 2).isNull());
    EXPECT_TRUE(Len(nulo).isNull());
    EXPECT_EQ(Trim(Variant("  x ")).toString(), "x");
    EXPECT_EQ(Mid(Variant("hola"), 2, 2).toString(), "ol");
    EXPECT_EQ(Right(Variant(12345), 2).toString(), "45");
    EXPECT_EQ(Len(Variant(1.5)).toInt(), 3); // "1,5"
    // The start is checked before the Null, so an invalid position raises error 5 even when the
    // text is Null.
    EXPECT_EQ(NUMERO_ERROR_VB(Mid(nulo, 0)), 5);
}

TEST(TextoABooleano, ListasDePalabrasYPredeterminado)
{
    struct Caso
    {
        QString texto;
        bool conVerdadero; // resultado con el predeterminado verdadero
        bool conFalso;     // con el predeterminado falso
    };
    // Known words match in either case and ignore the default. Blanks are not trimmed, so " S" is
    // unknown and takes the default. Empty text is the exception: it is false even when the
    // default is true.
    const std::vector<Caso> casos = {
        {"TRUE", true, true},   {"verdadero", true, true}, {"-1", true, true}, {"1", true, true},
        {"si", true, true},     {"S", true, true},         {"false", false, false},
        {"Falso", false, false}, {"0", false, false},      {"NO", false, false}, {"n", false, false},
        {"X", true, false},     {" S", true, false},       {"SI ", true, false}, {"", false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        EXPECT_EQ(TextoABooleano(caso.texto, vb::Variant(true)), caso.conVerdadero);
        EXPECT_EQ(TextoABooleano(caso.texto, vb::Variant(false)), caso.conFalso);
        // A Null default behaves like false for unknown words.
        EXPECT_EQ(TextoABooleano(caso.texto, vb::Variant::Null()), caso.conFalso);
    }
    // A variable is needed here because the call also rewrites empty text as "0" in place.
    QString vacio;
    EXPECT_FALSE(TextoABooleano(vacio, vb::Variant(true)));
    EXPECT_EQ(vacio, "0");
}
