// Valores extremos (enormes, infinitos, NaN): desbordan con el error de VB o dan el texto
// exacto; nunca llegan a una conversión a entero fuera de rango.
#include "tests/Soporte.h"
#include "platform/vb/Conversiones.h"
#include "platform/vb/Fechas.h"
#include "platform/vb/Formato.h"
#include "platform/vb/Variant.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

using namespace vb;

// The expected texts below, such as "1234567890,50000", depend on the separators of the profile
// this base class sets up.
class DesbordesPrueba : public PerfilRegional
{
};

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds the date on each call, so the lambdas in the table can use it without capturing anything.
Variant Fecha2024() { return Variant::FromDate(QDate(2024, 1, 1)); }

} // namespace

TEST_F(DesbordesPrueba, LosValoresFueraDeRangoLanzanElErrorDeVb)
{
    struct Caso
    {
        const char* nombre;
        // Each expression is wrapped so that building the table evaluates nothing. It runs in the
        // loop, inside the macro that picks up the error number; evaluated here, the first throw
        // would leave the test before any case was checked.
        std::function<void()> expr;
        long error;
    };
    // Some limits are less obvious. 1e307 is finite, but "%" multiplies it by 100 and 1e309
    // exceeds the largest double, about 1.8e308. The opposite of INT_MIN is 2147483648, which a
    // Long can't hold. Int rounds down, so the lowest Currency, -922337203685477.5808, would
    // become -922337203685478, below its own range. In DateAdd, 3e9 and 1e11 are already beyond a
    // Long yet end in error 5, as does 9e17; 1e300 and NaN give 6.
    const Caso casos[] = {
        // Una fecha más un número enorme sale del calendario: desbordamiento.
        {"fecha + 1e10", [] { (void)(Fecha2024() + Variant(1e10)); }, 6},
        {"fecha + 1e308", [] { (void)(Fecha2024() + Variant(1e308)); }, 6},
        {"1e300 + fecha", [] { (void)(Variant(1e300) + Fecha2024()); }, 6},
        {"fecha - 1e300", [] { (void)(Fecha2024() - Variant(1e300)); }, 6},
        {"fecha + inf", [] { (void)(Fecha2024() + Variant(kInf)); }, 6},
        {"fecha + NaN", [] { (void)(Fecha2024() + Variant(kNaN)); }, 6},
        {"fecha + \"1e300\"", [] { (void)(Fecha2024() + Variant("1e300")); }, 6},
        // Format de un Double no finito, o que deja de serlo al escalar.
        {"Format(inf, \"0.0\")", [] { (void)Format(Variant(kInf), "0.0"); }, 6},
        {"Format(-inf, \"0.0\")", [] { (void)Format(Variant(-kInf), "0.0"); }, 6},
        {"Format(NaN, \"0.0\")", [] { (void)Format(Variant(kNaN), "0.0"); }, 6},
        {"Format(inf, \"0.00E+00\")", [] { (void)Format(Variant(kInf), "0.00E+00"); }, 6},
        {"Format(inf, \"Fixed\")", [] { (void)Format(Variant(kInf), "Fixed"); }, 6},
        {"Format(1e307, \"0%\")", [] { (void)Format(Variant(1e307), "0%"); }, 6},
        // Conversiones a entero, moneda y fecha.
        {"CLng(1e300)", [] { (void)CLng(Variant(1e300)); }, 6},
        {"CLng(NaN)", [] { (void)CLng(Variant(kNaN)); }, 6},
        {"CLng(-inf)", [] { (void)CLng(Variant(-kInf)); }, 6},
        {"CInt(NaN)", [] { (void)CInt(Variant(kNaN)); }, 6},
        {"CByte(inf)", [] { (void)CByte(Variant(kInf)); }, 6},
        {"CSng(1e300)", [] { (void)CSng(Variant(1e300)); }, 6},
        {"CCur(1e300)", [] { (void)CCur(Variant(1e300)); }, 6},
        {"CCur(NaN)", [] { (void)CCur(Variant(kNaN)); }, 6},
        {"CDate(1e300)", [] { (void)CDate(Variant(1e300)); }, 6},
        {"CDate(NaN)", [] { (void)CDate(Variant(kNaN)); }, 6},
        {"Abs(CLng -2147483648)", [] { (void)Abs(Variant(INT_MIN)); }, 6},
        {"Abs(Currency mínimo)", [] { (void)Abs(Variant::FromCurrency(LLONG_MIN)); }, 6},
        {"Int(Currency mínimo)", [] { (void)Int(Variant::FromCurrency(LLONG_MIN)); }, 6},
        // Una fecha guardada fuera del calendario no se descompone.
        {"CStr(fecha 1e300)", [] { (void)CStr(Variant::FromDate(1e300)); }, 6},
        {"CStr(fecha NaN)", [] { (void)CStr(Variant::FromDate(kNaN)); }, 6},
        {"Year(fecha -1e300)", [] { (void)Year(Variant::FromDate(-1e300)); }, 6},
        {"toDateTime(fecha 1e300)", [] { (void)Variant::FromDate(1e300).toDateTime(); }, 6},
        // DateAdd: el número pasa como CLng; un resultado fuera del calendario es el error 5.
        {"DateAdd d 1e300", [] { (void)DateAdd("d", 1e300, Fecha2024()); }, 6},
        {"DateAdd s NaN", [] { (void)DateAdd("s", kNaN, Fecha2024()); }, 6},
        {"DateAdd yyyy 1e11", [] { (void)DateAdd("yyyy", 1e11, Fecha2024()); }, 5},
        {"DateAdd m 3e9", [] { (void)DateAdd("m", 3e9, Fecha2024()); }, 5},
        {"DateAdd s 9e17", [] { (void)DateAdd("s", 9e17, Fecha2024()); }, 5},
        {"DateSerial mes mínimo", [] { (void)DateSerial(2024, INT_MIN, 1); }, 5},
    };
    // The name goes into the message because the lambda itself can't be printed, and EXPECT lets
    // the remaining cases run after a failure.
    for (const auto& c : casos)
        EXPECT_EQ(NUMERO_ERROR_VB(c.expr()), c.error) << c.nombre;
}

// Guards the digits of large values: a double holds about 15 to 17 significant digits, so scaling
// or cutting too early would show up in the last places.
TEST_F(DesbordesPrueba, FormatConQuinceCifrasOMasDaTodasLasCifras)
{
    struct Caso
    {
        double valor;
        const char* patron;
        const char* texto;
    };
    // The digits needed are the integer ones plus the decimals of the pattern: 1234567890.5 takes
    // 10 + 5 = 15 with "0.00000" and 16 with "0.000000", so the cases sit on both sides of that
    // length.
    const Caso casos[] = {
        {1234567890.5, "0.00000", "1234567890,50000"},
        {-1234567890.5, "#,##0.00000", "-1.234.567.890,50000"},
        {99999999999999.9, "0.0", "99999999999999,9"},
        {123456789012345.0, "0.0", "123456789012345,0"},
        {0.123456789012345, "0.000000000000000", "0,123456789012345"},
        {1234567890.5, "0.000000", "1234567890,500000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Format(Variant(c.valor), QString::fromUtf8(c.patron)), QString::fromUtf8(c.texto))
            << c.valor << " " << c.patron;
}

// A Currency is a 64-bit count of ten-thousandths, and a double has only 53 bits of mantissa.
// Passing the maximum through a double would change its last digits, which the raw comparison
// would reveal.
TEST_F(DesbordesPrueba, IntFixYAbsDeMonedaNoPierdenCifras)
{
    struct Caso
    {
        const char* nombre;
        // Holds the result itself, already computed when the table is built, since none of these
        // cases is expected to throw.
        Variant resultado;
        long long crudo;
    };
    const Variant maxima = Variant::FromCurrency(LLONG_MAX); // 922337203685477,5807
    // Int goes down and Fix goes towards zero, so they differ only for negatives: -2.5 gives -3
    // (raw -30000) and -2 (raw -20000). For the maximum both drop the .5807, and the raw value
    // ends in 0000.
    const Caso casos[] = {
        {"Int(máximo)", Int(maxima), 9223372036854770000LL},
        {"Fix(máximo)", Fix(maxima), 9223372036854770000LL},
        {"Abs(máximo)", Abs(maxima), LLONG_MAX},
        {"Int(-2,5)", Int(Variant::FromCurrency(-25000)), -30000},
        {"Fix(-2,5)", Fix(Variant::FromCurrency(-25000)), -20000},
        {"Abs(-2,5)", Abs(Variant::FromCurrency(-25000)), 25000},
    };
    for (const auto& c : casos) {
        // The type is checked apart from the amount, because a result turned into a Double could
        // still show the right number in the small cases.
        EXPECT_EQ(c.resultado.type(), vbCurrency) << c.nombre;
        EXPECT_EQ(c.resultado.currencyRaw(), c.crudo) << c.nombre;
    }
    // -2147483647 is the lowest Long whose absolute value still fits in a Long, so the type must
    // not widen.
    EXPECT_EQ(Abs(Variant(-2147483647)).toInt(), 2147483647);
    EXPECT_EQ(Abs(Variant(-2147483647)).type(), vbLong);
    // Los límites del calendario siguen valiendo.
    EXPECT_EQ(CStr(Variant::FromDate(QDate(9999, 12, 31)) + Variant(0.5)), "31/12/9999 12:00:00");
    // Half a day more stays within 31/12/9999, but a whole day would reach the year 10000 and
    // overflows.
    EXPECT_EQ(NUMERO_ERROR_VB(Variant::FromDate(QDate(9999, 12, 31)) + Variant(1)), 6);
}
