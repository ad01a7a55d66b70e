/*
 * Checks how decimal text becomes a Decimal and how a Decimal converts to and from Variant, under
 * a regional profile where ',' is the decimal separator and '.' groups thousands. Text enters
 * through Decimal::Leer with an explicit separator and comes out by two routes: Texto takes the
 * separator as an argument, while a Variant's toString follows the profile. Malformed text makes
 * Leer return false, but a number too large to hold raises error 6, so callers have two kinds of
 * failure to handle.
 */
#include "tests/Soporte.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Variant.h"

using namespace vb;

class DecimalPrueba : public PerfilRegional
{
};

namespace {

// A failed read is recorded without stopping the test, and d is still returned, so later checks on
// the same value may fail too. ASSERT macros can't be used here because the function returns a
// value.
Decimal Leido(const QString& texto, QChar separador = '.')
{
    Decimal d;
    if (!Decimal::Leer(texto, separador, d))
        ADD_FAILURE() << "no se leyó " << texto.toStdString();
    return d;
}

} // namespace

TEST_F(DecimalPrueba, LecturaConPuntoTextoYEscala)
{
    struct Caso
    {
        const char* texto;
        const char* textoRegional; // CStr con decimal ","
        int escala;
    };
    // The scale is the count of decimals read less the exponent, kept within 0 to 28: "-2.5E-3"
    // gives 1 + 3 = 4, and "1.5e3" gives 1 - 3, raised to 0. Trailing zeros count for the scale
    // but are not printed, as in "-1234.560". In the two long halves, ...78|5 stays because 8 is
    // even and ...77|5 goes up to 78, so both end alike.
    const Caso casos[] = {
        {"0", "0", 0},
        {"1234.56", "1234,56", 2},
        {"-1234.560", "-1234,56", 3},
        {"+7", "7", 0},
        {"  12  ", "12", 0},
        {".5", "0,5", 1},
        {"5.", "5", 0},
        {"1.5e3", "1500", 0},
        {"-2.5E-3", "-0,0025", 4},
        {"1e-30", "0", 28},
        {"79228162514264337593543950335", "79228162514264337593543950335", 0},
        {"7.9228162514264337593543950335", "7,9228162514264337593543950335", 28},
        // Más cifras que las que caben: se redondea al par.
        {"0.12345678901234567890123456785", "0,1234567890123456789012345678", 28},
        {"0.12345678901234567890123456775", "0,1234567890123456789012345678", 28},
        {"1.00000000000000000000000000005", "1", 28},
        {"-0", "0", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const Decimal d = Leido(QString::fromLatin1(c.texto));
        EXPECT_EQ(d.Escala(), c.escala);
        EXPECT_EQ(Variant::FromDecimal(d).toString(), QString::fromLatin1(c.textoRegional));
        EXPECT_EQ(TypeName(Variant::FromDecimal(d)), "Decimal");
    }
}

TEST_F(DecimalPrueba, TextosQueNoSonNumerosYDesbordes)
{
    // "1,5" is refused because the separator passed is '.', whatever the profile says.
    for (const char* malo : {"", " ", "-", "+-1", "--1", "1-2", "e5", "1e", "1e+", "1.2.3", "1,5", "abc", "1 2"}) {
        SCOPED_TRACE(malo);
        Decimal d;
        EXPECT_FALSE(Decimal::Leer(QString::fromLatin1(malo), '.', d));
    }
    Decimal d;
    // The largest magnitude is 2^96 - 1, which ends in 335; one more already overflows.
    EXPECT_EQ(NUMERO_ERROR_VB(Decimal::Leer("79228162514264337593543950336", '.', d)), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(Decimal::Leer("1e29", '.', d)), 6);
    EXPECT_EQ(NUMERO_ERROR_VB(Decimal::Leer("1e100000", '.', d)), 6);
    // 29 cifras enteras y decimales: los decimales se pierden por redondeo.
    ASSERT_TRUE(Decimal::Leer("79228162514264337593543950334.6", '.', d));
    // With 29 integer digits there is no room for a decimal, so 334.6 goes up to 335, which is
    // still the maximum and does not overflow.
    EXPECT_EQ(d.Texto('.'), "79228162514264337593543950335");
}

TEST_F(DecimalPrueba, ConversionesAMonedaDoubleLongYTexto)
{
    const Variant v = Variant::FromDecimal(Leido("1234.56785"));
    EXPECT_EQ(v.type(), vbDecimal);
    EXPECT_DOUBLE_EQ(v.toDouble(), 1234.56785);
    EXPECT_EQ(v.currencyRaw(), 12345678); // al par: 1234,5678|5 -> 1234,5678
    // The raw value counts ten-thousandths: 0.00015 is 1.5 of them and goes to the even 2, and
    // -0.00025 is -2.5 and goes to -2.
    EXPECT_EQ(Variant::FromDecimal(Leido("0.00015")).currencyRaw(), 2);
    EXPECT_EQ(Variant::FromDecimal(Leido("-0.00025")).currencyRaw(), -2);
    EXPECT_EQ(CLng(Variant::FromDecimal(Leido("2.5"))), 2);
    EXPECT_EQ(CLng(Variant::FromDecimal(Leido("3.5"))), 4);
    EXPECT_EQ(CLng(Variant::FromDecimal(Leido("-2147483648"))), -2147483648);
    EXPECT_EQ(NUMERO_ERROR_VB(CLng(Variant::FromDecimal(Leido("2147483648")))), 6);
    // Scaled by 10000 this is 9223372036854780000, above the 64-bit maximum 9223372036854775807
    // that the next line reaches exactly.
    EXPECT_EQ(NUMERO_ERROR_VB(Variant::FromDecimal(Leido("922337203685478")).currencyRaw()), 6);
    EXPECT_EQ(Variant::FromDecimal(Leido("922337203685477.5807")).currencyRaw(), 9223372036854775807LL);
    EXPECT_EQ(Leido("0.1").Texto('.'), "0.1");
    EXPECT_EQ(Variant::FromDecimal(Leido("1.5")) + Variant(1), Variant(2.5));
    EXPECT_TRUE(Variant::FromDecimal(Leido("1.50")) == Variant(1.5));
}

TEST_F(DecimalPrueba, CDecSigueElPerfilRegional)
{
    // Con el perfil por omisión el punto agrupa miles y la coma es el decimal.
    EXPECT_EQ(CDec(Variant("1234,5")).Texto('.'), "1234.5");
    EXPECT_EQ(CDec(Variant("1.234,5")).Texto('.'), "1234.5");
    // The grouping point is dropped without checking that three digits follow it, so this text
    // becomes 123456.
    EXPECT_EQ(CDec(Variant("1234.56")).Texto('.'), "123456");
    // The change holds for the rest of the test: the text that gave 123456 above now gives
    // 1234.56.
    Regional().separadorDecimal = '.';
    Regional().separadorMiles = ',';
    EXPECT_EQ(CDec(Variant("1234.56")).Texto('.'), "1234.56");
    EXPECT_EQ(CDec(Variant::FromCurrency(15000)).Texto('.'), "1.5");
    EXPECT_EQ(CDec(Variant(0.1)).Texto('.'), "0.1");
    EXPECT_EQ(CDec(Variant(true)).Texto('.'), "-1");
    EXPECT_EQ(NUMERO_ERROR_VB(CDec(Variant("x"))), 13);
    EXPECT_EQ(NUMERO_ERROR_VB(CDec(Variant::Null())), 94);
    // Values are compared, not digits or scales: 1.10 equals 1.1, and 100 exceeds 99.9999 although
    // it has fewer digits.
    EXPECT_EQ(CompararDecimales(Leido("1.10"), Leido("1.1")), 0);
    EXPECT_EQ(CompararDecimales(Leido("-2"), Leido("1")), -1);
    EXPECT_EQ(CompararDecimales(Leido("100"), Leido("99.9999")), 1);
}
