/*
 * Checks how text, numbers and dates turn into one another, mostly with tables of input and
 * expected value. Val follows fixed rules and stops quietly at what it cannot read, while the
 * other numeric conversions follow the regional profile and raise an error on bad text. The
 * profile and the current time are shared state that these functions consult at each call, so a
 * test that changes them affects the lines after it.
 */
#include "tests/Soporte.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"

using namespace vb;

class ConversionesPrueba : public PerfilRegional
{
};

TEST_F(ConversionesPrueba, ValLeePuntoDecimalYSaltaBlancos)
{
    struct Caso
    {
        const char* texto;
        double valor;
    };
    // Blanks, tabs and line ends are skipped even between digits, so "1 2 3" is 123. Reading stops
    // at the first character that does not fit: "1.2.3" gives 1.2 and an unfinished exponent is
    // ignored. &HFFFF is read as a 16-bit value and gives -1; the final & makes it a Long, 65535.
    const Caso casos[] = {
        {" 12,50", 12},       {"  -3.5", -3.5},   {"abc", 0},          {"1e3", 1000},
        {"1 2 3", 123},       {"\t4\n5.5x", 45.5}, {"- 7", -7},         {"12abc", 12},
        {"1.2.3", 1.2},       {".5", 0.5},        {"", 0},             {"1e", 1},
        {"2.5E-2", 0.025},    {"&HFF", 255},      {"&HFFFF", -1},      {"&HFFFF&", 65535},
        {"&O17", 15},         {"&H", 0},          {"1\r2", 1},         {"+4", 4},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.texto)), c.valor) << c.texto;
    EXPECT_DOUBLE_EQ(Val(Variant(12.5)), 12.5); // un número no pasa por texto
    EXPECT_EQ(NUMERO_ERROR_VB(Val(Variant::Null())), 94);
}

TEST_F(ConversionesPrueba, CIntYCLngRedondeanAlPar)
{
    struct Caso
    {
        double valor;
        int esperado;
    };
    // Exact halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Anything beyond the half
    // rounds as usual, so 2.51 gives 3.
    const Caso casos[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.51, 3}};
    for (const auto& c : casos) {
        EXPECT_EQ(CInt(Variant(c.valor)), c.esperado) << c.valor;
        EXPECT_EQ(CLng(Variant(c.valor)), c.esperado) << c.valor;
    }
    EXPECT_EQ(CInt(Variant("2,5")), 2);
    // Currency is stored in ten-thousandths, so 25000 is 2.5 and rounds to 2.
    EXPECT_EQ(CLng(Variant::FromCurrency(25000)), 2);
    EXPECT_EQ(CLng(Variant::FromCurrency(35000)), 4);
    EXPECT_EQ(CInt(Variant(true)), -1);
    EXPECT_EQ(CInt(Variant(32767.4)), 32767);
    // The range is checked after rounding: 32767.4 still fits, but 32767.5 goes to the even 32768
    // and overflows with error 6.
    EXPECT_EQ(NUMERO_ERROR_VB(CInt(Variant(32767.5))), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(CInt(Variant(-32769))), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(CLng(Variant(3e9))), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(CInt(Variant("abc"))), 13);
    EXPECT_EQ(NUMERO_ERROR_VB(CLng(Variant::Null())), 94);
}

TEST_F(ConversionesPrueba, TextoANumeroSegunElPerfil)
{
    EXPECT_DOUBLE_EQ(CDbl(Variant("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant("1.5")), 15); // el punto es separador de miles
    EXPECT_DOUBLE_EQ(CDbl(Variant(" -7 ")), -7);
    EXPECT_DOUBLE_EQ(CDbl(Variant("1,5E+2")), 150);
    EXPECT_DOUBLE_EQ(CDbl(Variant()), 0);
    EXPECT_EQ(NUMERO_ERROR_VB(CDbl(Variant("abc"))), 13);
    // Empty text is a type mismatch, unlike an Empty Variant, which converts to 0; Null has its
    // own error, 94.
    EXPECT_EQ(NUMERO_ERROR_VB(CDbl(Variant(""))), 13);
    EXPECT_EQ(NUMERO_ERROR_VB(CDbl(Variant::Null())), 94);
    EXPECT_EQ(CCur(Variant("12,3456")).currencyRaw(), 123456);
    EXPECT_EQ(CCur(Variant(1.5)).toString(), "1,5");

    struct Caso
    {
        Variant v;
        bool numerico;
    };
    // A date is not numeric although CDate accepts numbers, and an Empty Variant is numeric
    // although empty text is not. "1,2,3" fails because it has two decimal commas.
    const Caso casos[] = {
        {Variant("12,5"), true},   {Variant("1.234,50"), true}, {Variant(" 7 "), true}, {Variant("&HFF"), true},
        {Variant("1e3"), true},    {Variant(), true},           {Variant(true), true},  {Variant(3), true},
        {Variant("abc"), false},   {Variant(""), false},        {Variant::Null(), false}, {Variant("1,2,3"), false},
        {Variant("12abc"), false}, {Variant::FromDate(1.0), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(IsNumeric(c.v), c.numerico) << (c.v.isNull() ? QString("Null") : c.v.toString()).toStdString();

    // Con otro perfil cambian los separadores.
    Regional().separadorDecimal = '.';
    Regional().separadorMiles = ',';
    // Reading and writing numbers both pick up the new separators at once, with nothing remembered
    // from the earlier calls.
    EXPECT_DOUBLE_EQ(CDbl(Variant("1,234.5")), 1234.5);
    EXPECT_EQ(Variant(2.5).toString(), "2.5");
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("12,50")), 12); // Val no depende del perfil
}

TEST_F(ConversionesPrueba, CBool)
{
    EXPECT_TRUE(CBool(Variant("Verdadero")));
    EXPECT_FALSE(CBool(Variant("falso")));
    EXPECT_TRUE(CBool(Variant("True")));
    EXPECT_FALSE(CBool(Variant("0")));
    // Text that is neither true nor false as a word is read as a number under the profile, and any
    // value other than zero is true.
    EXPECT_TRUE(CBool(Variant("2,5")));
    EXPECT_FALSE(CBool(Variant()));
    EXPECT_TRUE(CBool(Variant(-1)));
    EXPECT_EQ(NUMERO_ERROR_VB(CBool(Variant("quizá"))), 13);
}

TEST_F(ConversionesPrueba, CDateEIsDate)
{
    // The time is fixed because "5/3" has no year and takes the current one, here 2024.
    FijarAhora(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    struct Caso
    {
        const char* texto;
        QDateTime esperado; // inválido = no es fecha
    };
    // Day zero of the date type, used as the date of a value that has only a time.
    const QDate base(1899, 12, 30);
    // The day comes before the month unless the text starts with a four-digit year. Two-digit
    // years up to 29 fall in the 2000s and from 30 on in the 1900s. Days that do not exist, such
    // as 29 February 2023, are rejected rather than moved to the next month.
    const Caso casos[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5/3/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5/3/24", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/29", QDateTime(QDate(2029, 3, 5), QTime(0, 0))},
        {"05/03/30", QDateTime(QDate(1930, 3, 5), QTime(0, 0))},
        {"05/03/00", QDateTime(QDate(2000, 3, 5), QTime(0, 0))},
        {"05-03-2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {" 05/03/2024 14:30 ", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {"05/03/2024 14:30:15", QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05 23:59:59", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))},
        {"14:30:15", QDateTime(base, QTime(14, 30, 15))},
        {"2:30 PM", QDateTime(base, QTime(14, 30))},
        {"5/3", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5-mar-2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"29/02/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"29/02/2023", {}},
        {"31/04/2024", {}},
        {"13/13/2024", {}},
        {"05/03/2024 25:00", {}},
        {"14:60", {}},
        {"abc", {}},
        {"", {}},
        {"12,5", {}},
        {"05/03/2024x", {}},
    };
    // IsDate and CDate must agree: whatever IsDate refuses, CDate rejects with error 13.
    for (const auto& c : casos) {
        const Variant v(QString::fromUtf8(c.texto));
        EXPECT_EQ(IsDate(v), c.esperado.isValid()) << c.texto;
        if (c.esperado.isValid()) {
            const Variant f = CDate(v);
            EXPECT_EQ(f.type(), vbDate);
            EXPECT_EQ(f.toDateTime(), c.esperado) << c.texto;
        } else {
            EXPECT_EQ(NUMERO_ERROR_VB(CDate(v)), 13) << c.texto;
        }
    }
    EXPECT_TRUE(IsDate(Variant::FromDate(1.0)));
    // A plain number is not a date for IsDate, yet CDate converts it as days since 30 December
    // 1899: 45356 is 5 March 2024.
    EXPECT_FALSE(IsDate(Variant(45000)));
    EXPECT_FALSE(IsDate(Variant::Null()));
    EXPECT_EQ(CDate(Variant(45356)).toString(), "05/03/2024");
    // Lets the real time run again for whatever is executed next.
    LiberarAhora();
}

TEST_F(ConversionesPrueba, FuncionesNumericasYDeTipo)
{
    // Int goes down to the lower integer and Fix cuts towards zero, so they differ only for
    // negative values with decimals.
    EXPECT_DOUBLE_EQ(Int(Variant(-2.5)).toDouble(), -3);
    EXPECT_DOUBLE_EQ(Fix(Variant(-2.5)).toDouble(), -2);
    EXPECT_TRUE(Int(Variant::Null()).isNull());
    EXPECT_DOUBLE_EQ(Round(Variant(2.5)), 2);
    EXPECT_DOUBLE_EQ(Round(Variant(3.5)), 4);
    EXPECT_DOUBLE_EQ(Round(Variant(1.2345), 2), 1.23);
    EXPECT_EQ(Hex(Variant(255)), "FF");
    // The width follows the type of the value: -1 as a Long has eight digits, as an Integer four.
    EXPECT_EQ(Hex(Variant(-1)), "FFFFFFFF");
    EXPECT_EQ(Hex(Variant(short(-1))), "FFFF");
    EXPECT_EQ(VarType(Variant("x")), vbString);
    EXPECT_EQ(TypeName(Variant(short(1))), "Integer");
    EXPECT_EQ(TypeName(Variant::Null()), "Null");
    EXPECT_TRUE(IsEmpty(Variant()));
    // Empty means that no value was assigned, so empty text does not count as Empty.
    EXPECT_FALSE(IsEmpty(Variant("")));
    EXPECT_TRUE(IsNull(Variant::Null()));
}
