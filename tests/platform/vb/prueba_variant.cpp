/*
 * Checks the value type that the rest of these tests build on: its type tags, comparisons,
 * arithmetic, concatenation and text. The types of both operands choose the rule that applies, so
 * the same operator may add, join, widen the result or give Null. Text depends on the regional
 * profile, both when written and when read back as a number or a date.
 */
#include "tests/Soporte.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Variant.h"

using namespace vb;

class VariantPrueba : public PerfilRegional
{
};

TEST_F(VariantPrueba, ComparacionesSiguenLasReglasDeVb)
{
    struct Caso
    {
        Variant a, b;
        bool igual, menor, mayor;
    };
    const Variant fecha1 = Variant::FromDate(QDate(2024, 3, 5));
    const Variant fecha2 = Variant::FromDate(QDate(2024, 3, 6));
    // Two texts compare character by character, so "10" goes before "9"; as soon as one side is a
    // number, numeric text counts by its value. The Currency row holds 15000 ten-thousandths,
    // which is 1.5.
    const Caso casos[] = {
        {Variant(1), Variant(1.0), true, false, false},
        {Variant(short(2)), Variant(10), false, true, false},
        {Variant("10"), Variant("9"), false, true, false},      // textos: binaria
        {Variant("abc"), Variant("ABC"), false, false, true},   // 'a' > 'A'
        {Variant(5), Variant("5"), true, false, false},         // texto numérico contra número
        {Variant(12.5), Variant("12,5"), true, false, false},
        {Variant(5), Variant("abc"), false, true, false},       // número menor que texto
        {Variant(), Variant(0), true, false, false},            // Empty como 0
        {Variant(), Variant(""), true, false, false},           // Empty como ""
        {Variant(), Variant("0"), false, true, false},          // Empty como "" frente a texto
        {Variant(), Variant(), true, false, false},
        {Variant(), Variant(-1), false, false, true},
        {Variant(true), Variant(-1), true, false, false},
        {Variant::FromCurrency(15000), Variant(1.5), true, false, false},
        {fecha1, fecha2, false, true, false},
        {fecha1, Variant("05/03/2024"), true, false, false},
    };
    for (const auto& c : casos) {
        // Calling toString here works because no row holds a Null, which would raise error 94.
        SCOPED_TRACE((TypeName(c.a) + " " + c.a.toString() + " / " + TypeName(c.b) + " " + c.b.toString())
                         .toStdString());
        // Exactly one of the three flags is true in each row, and the six operators are derived
        // from them, so they can't contradict one another.
        EXPECT_EQ(c.a == c.b, c.igual);
        EXPECT_EQ(c.a != c.b, !c.igual);
        EXPECT_EQ(c.a < c.b, c.menor);
        EXPECT_EQ(c.a > c.b, c.mayor);
        EXPECT_EQ(c.a <= c.b, c.menor || c.igual);
        EXPECT_EQ(c.a >= c.b, c.mayor || c.igual);
    }
    // The third argument makes the comparison ignore case; without it "abc" is greater than "ABC".
    EXPECT_EQ(Comparar(Variant("abc"), Variant("ABC"), true), 0);
}

TEST_F(VariantPrueba, ConNullNingunaComparacionEsCierta)
{
    const Variant nulo = Variant::Null();
    // Null is not even equal to itself. Since == and != are both false, one can't be replaced by
    // the negation of the other, and a Null has to be detected with isNull.
    for (const Variant& otro : {Variant::Null(), Variant(), Variant(0), Variant(""), Variant("x")}) {
        EXPECT_FALSE(nulo == otro);
        EXPECT_FALSE(nulo != otro);
        EXPECT_FALSE(nulo < otro);
        EXPECT_FALSE(nulo >= otro);
        EXPECT_FALSE(otro == nulo);
        EXPECT_FALSE(otro != nulo);
        // Comparar reports this as an empty optional, which must be tested before its value is
        // read.
        EXPECT_FALSE(Comparar(otro, nulo).has_value());
    }
}

TEST_F(VariantPrueba, ConcatenacionYSumaConNullYEmpty)
{
    // Concat treats a single Null as empty text and gives Null only when both are; the + operator
    // below gives Null as soon as one side is.
    EXPECT_EQ(Concat(Variant::Null(), Variant("a")).toString(), "a");
    EXPECT_EQ(Concat(Variant("a"), Variant::Null()).toString(), "a");
    EXPECT_TRUE(Concat(Variant::Null(), Variant::Null()).isNull());
    EXPECT_EQ(Concat(Variant(), Variant()).type(), vbString);
    EXPECT_EQ(Concat(Variant(), Variant()).toString(), "");
    // Numbers are turned into text and joined: "1" followed by "2,5", not the sum 3.5.
    EXPECT_EQ(Concat(Variant(1), Variant(2.5)).toString(), "12,5");

    EXPECT_TRUE((Variant::Null() + Variant(1)).isNull());
    EXPECT_TRUE((Variant("a") + Variant::Null()).isNull());
    // With + two texts are joined, but a text next to a number is converted and added, as "1,5" +
    // 1 shows below. If it can't be converted, the error is 13.
    EXPECT_EQ((Variant("a") + Variant("b")).toString(), "ab");
    EXPECT_EQ((Variant() + Variant("b")).toString(), "b");
    const Variant e = Variant() + Variant();
    // Two Empty values add up to an Integer 0, not to Empty.
    EXPECT_EQ(e.type(), vbInteger);
    EXPECT_EQ(e.toInt(), 0);
    const Variant s = Variant("1,5") + Variant(1);
    EXPECT_EQ(s.type(), vbDouble);
    EXPECT_DOUBLE_EQ(s.toDouble(), 2.5);
    EXPECT_EQ(NUMERO_ERROR_VB(Variant("x") + Variant(1)), 13);
}

TEST_F(VariantPrueba, AritmeticaAmpliaElTipoAlDesbordar)
{
    // A result that doesn't fit goes up to the next type: Integer to Long here, and Long to Double
    // below.
    const Variant a = Variant(short(32767)) + Variant(short(1));
    EXPECT_EQ(a.type(), vbLong);
    EXPECT_EQ(a.toInt(), 32768);
    const Variant b = Variant(2147483647) + Variant(1);
    EXPECT_EQ(b.type(), vbDouble);
    EXPECT_DOUBLE_EQ(b.toDouble(), 2147483648.0);
    const Variant c = Variant::FromCurrency(15000) * Variant::FromCurrency(15000); // 1,5 * 1,5
    EXPECT_EQ(c.type(), vbCurrency);
    // The raw product 15000 * 15000 is 225000000, and it must be divided once by 10000 to give
    // 22500, that is 2.25.
    EXPECT_EQ(c.currencyRaw(), 22500);
    const Variant d = Variant::FromDate(QDate(2024, 3, 5)) + Variant(1);
    EXPECT_EQ(d.type(), vbDate);
    EXPECT_EQ(d.toString(), "06/03/2024");
    // Subtracting two dates gives a number of days, not a date; there are 29 because February 2024
    // is a leap month.
    const Variant dias = Variant::FromDate(QDate(2024, 3, 5)) - Variant::FromDate(QDate(2024, 2, 5));
    EXPECT_EQ(dias.type(), vbDouble);
    EXPECT_DOUBLE_EQ(dias.toDouble(), 29.0);
    EXPECT_DOUBLE_EQ((Variant(7) / Variant(2)).toDouble(), 3.5);
    // Division by zero raises error 11 instead of giving infinity.
    EXPECT_EQ(NUMERO_ERROR_VB(Variant(1) / Variant(0)), 11);
}

TEST_F(VariantPrueba, TextoSegunElPerfil)
{
    const QDateTime conHora(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Caso
    {
        Variant v;
        const char* texto;
    };
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double, and its text must not show that tail.
    // A Single shows only its own digits, so 0.1f is "0,1". Dates leave out the part that is zero:
    // a whole number gives the date alone and a fraction of a day the time alone, with 0.0 written
    // as 00:00:00.
    const Caso casos[] = {
        {Variant(), ""},
        {Variant(true), "Verdadero"},
        {Variant(false), "Falso"},
        {Variant(short(-7)), "-7"},
        {Variant(1234567), "1234567"},
        {Variant(1.5), "1,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant(1234567.891), "1234567,891"},
        {Variant(1e-5), "1E-05"},
        {Variant(1.5e20), "1,5E+20"},
        {Variant(0.1f), "0,1"},
        {Variant::FromCurrency(12345), "1,2345"},
        {Variant::FromCurrency(-150000), "-15"},
        {Variant::FromDate(QDate(2024, 3, 5)), "05/03/2024"},
        {Variant::FromDate(conHora), "05/03/2024 14:07:09"},
        {Variant::FromDate((14 * 3600 + 7 * 60 + 9) / 86400.0), "14:07:09"},
        {Variant::FromDate(0.0), "00:00:00"},
        {Variant("  tal cual "), "  tal cual "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.v.toString(), QString::fromUtf8(c.texto)) << c.texto;
    EXPECT_EQ(NUMERO_ERROR_VB(Variant::Null().toString()), 94);
}

TEST_F(VariantPrueba, ConstructoresDanElTipoDelContrato)
{
    EXPECT_EQ(Variant().type(), vbEmpty);
    EXPECT_EQ(Variant::Null().type(), vbNull);
    EXPECT_EQ(Variant(true).type(), vbBoolean);
    EXPECT_EQ(Variant(short(1)).type(), vbInteger);
    EXPECT_EQ(Variant(1).type(), vbLong);
    EXPECT_EQ(Variant(1L).type(), vbLong);
    // Five thousand million exceeds a Long, so it is held as a Double; the small 1L above stays a
    // Long.
    EXPECT_EQ(Variant(5000000000LL).type(), vbDouble);
    EXPECT_EQ(Variant(1.0f).type(), vbSingle);
    EXPECT_EQ(Variant(1.0).type(), vbDouble);
    EXPECT_EQ(Variant("ñ").toString(), QString::fromUtf8("ñ"));
    EXPECT_EQ(Variant::FromCurrency(1).type(), vbCurrency);
    // The whole part counts days from 30 December 1899 and the .5 is noon.
    EXPECT_EQ(Variant::FromDate(45356.5).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    // In negative dates the sign belongs to the day alone: -1 is 29 December and .25 still counts
    // forward to 06:00. Plain arithmetic would give 18:00 on the 28th, so both directions are
    // checked.
    EXPECT_DOUBLE_EQ(Variant::FromDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).toOleDate(), -1.25);
    EXPECT_EQ(Variant::FromDate(-1.25).toDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));

    auto objeto = std::make_shared<QObject>();
    const Variant o(objeto);
    EXPECT_EQ(o.type(), vbObject);
    EXPECT_EQ(o.toObject(), objeto);
    // Both Variants hold the same object, and that makes them equal.
    EXPECT_TRUE(o == Variant(objeto));
    // An empty pointer has its own type name, so it can be told apart from an object.
    EXPECT_EQ(TypeName(Variant(std::shared_ptr<QObject>())), "Nothing");
}
