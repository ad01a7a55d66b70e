/*
 * Checks that Format turns dates, numbers and texts into text according to a pattern and the
 * regional profile. The kind of value and the pattern together choose the path: date codes, digit
 * sections, named formats or text placeholders. In a numeric pattern '.' and ',' keep fixed roles,
 * and the profile decides which characters are written in their place.
 */
#include "tests/Soporte.h"
#include "platform/vb/Formato.h"

using namespace vb;

class FormatoPrueba : public PerfilRegional
{
};

TEST_F(FormatoPrueba, PatronesDeFecha)
{
    const Variant f = Variant::FromDate(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))); // martes
    struct Caso
    {
        const char* patron;
        const char* texto;
    };
    // "mm" is the month unless it follows the hours: "dd/mm/yy hh:mm" uses it both ways, and "hh
    // mm" gives minutes even without a colon. "nn" gives minutes with no such context. With AM/PM
    // the hour goes to the 12-hour clock, 14 becoming 02.
    const Caso casos[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"dd/mm/yy", "05/03/24"},
        {"dd/mm/yy hh:mm", "05/03/24 14:07"},
        {"hh:mm", "14:07"},
        {"hh:mm:ss", "14:07:09"},
        {"mm-dd-yyyy", "03-05-2024"},
        {"yyyymmdd_hhnnss", "20240305_140709"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"yyyy-mm-dd", "2024-03-05"},
        {"yyyymmdd", "20240305"},
        {"YYYY-MM-DD", "2024-03-05"},
        {"d/m/yy h:n:s", "5/3/24 14:7:9"},
        {"hh mm", "14 07"},
        {"mm", "03"},
        {"dddd d \"de\" mmmm", "martes 5 de marzo"},
        {"ddd dd-mmm", "mar 05-mar"},
        {"hh:mm AM/PM", "02:07 PM"},
        {"h:mm am/pm", "2:07 pm"},
        {"q", "1"},
        {"Short Date", "05/03/2024"},
        {"Long Time", "14:07:09"},
        {"Short Time", "14:07"},
        {"Long Date", "martes, 5 de marzo de 2024"},
        {"General Date", "05/03/2024 14:07:09"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Format(f, QString::fromUtf8(c.patron)), QString::fromUtf8(c.texto)) << c.patron;

    EXPECT_EQ(Format(f), "05/03/2024 14:07:09");
    // A text that reads as a date is converted before the date codes are applied.
    EXPECT_EQ(Format(Variant("05/03/2024"), "yyyymmdd"), "20240305"); // texto que es fecha
    // An explicit time pattern writes midnight as 00:00.
    EXPECT_EQ(Format(QDateTime(QDate(2024, 12, 31), QTime(0, 0)), "dd/mm/yyyy hh:nn"), "31/12/2024 00:00");
}

// Values are Variants of several types on purpose of coverage: Empty formats as 0, true as -1,
// numeric text is read with the profile's comma, and text that is no number comes back unchanged.
TEST_F(FormatoPrueba, PatronesDeNumeroConElPerfil)
{
    struct Caso
    {
        Variant v;
        const char* patron;
        const char* texto;
    };
    // Halves go away from zero, so 2.5 with "0" gives 3, where CLng would give 2. 1.005 is stored
    // slightly below that value, yet must give 1,01, so rounding has to work on its decimal digits
    // and not on the binary value. "0" forces a digit and "#" does not: 0.5 with "#.##" has no
    // leading zero. Sections after ';' serve negatives and then zero, and the negative one
    // replaces the minus sign: -5 with "0;(0)" gives (5).
    const Caso casos[] = {
        {Variant(5), "00", "05"},
        {Variant(123), "00", "123"},
        {Variant(7), "000", "007"},
        {Variant(3.14159), "0.00", "3,14"},
        {Variant(0.125), "0.00", "0,13"},   // la mitad se aleja del cero
        {Variant(2.5), "0", "3"},
        {Variant(1.005), "0.00", "1,01"},
        {Variant(2.5), "0.0000", "2,5000"},
        {Variant(1234567.891), "#,##0.00", "1.234.567,89"},
        {Variant(-1234.5), "#,##0.00", "-1.234,50"},
        {Variant(0.5), "#,##0.00", "0,50"},
        {Variant(1234567.5), "#,##0", "1.234.568"},
        {Variant(999), "#,##0", "999"},
        {Variant(0.5), "#0.00", "0,50"},
        {Variant(12), "#0.00", "12,00"},
        {Variant(0.5), "#.##", ",5"},
        {Variant(0.256), "0.0%", "25,6%"},
        {Variant(12345), "0.00E+00", "1,23E+04"},
        {Variant(0.00012), "0.0E-00", "1,2E-04"},
        {Variant(-5), "0;(0)", "(5)"},
        {Variant(0), "0;(0);\"cero\"", "cero"},
        {Variant(42), "\"N° \"0", "N° 42"},
        {Variant(1234.5), "General Number", "1234,5"},
        {Variant(1234.5), "Fixed", "1234,50"},
        {Variant(1234.5), "Standard", "1.234,50"},
        {Variant(0.5), "Percent", "50,00%"},
        {Variant(1), "Yes/No", "Sí"},
        {Variant(0), "True/False", "Falso"},
        {Variant::FromCurrency(123456), "#,##0.00", "12,35"},
        {Variant("1234,5"), "#,##0.00", "1.234,50"},
        {Variant("abc"), "0.00", "abc"},
        {Variant(), "0.00", "0,00"},
        {Variant(true), "0", "-1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.patron)), QString::fromUtf8(c.texto)) << c.patron;
}

TEST_F(FormatoPrueba, SinPatronNullYTexto)
{
    EXPECT_EQ(Format(Variant(1.5)), "1,5");
    EXPECT_EQ(Format(Variant(12)), "12");
    EXPECT_EQ(Format(Variant()), "");
    // Null gives an empty text with or without a pattern, whereas toString on a Null raises error
    // 94.
    EXPECT_EQ(Format(Variant::Null()), "");
    EXPECT_EQ(Format(Variant::Null(), "0.00"), "");
    EXPECT_EQ(Format(Variant::Null(), "dd/mm/yyyy"), "");
    EXPECT_EQ(Format(Variant("abc"), ">"), "ABC");
    // Each "@" is a position: two letters in four are padded on the left, and "!" moves the
    // padding to the right.
    EXPECT_EQ(Format(Variant("ab"), "@@@@"), "  ab");
    EXPECT_EQ(Format(Variant("ab"), "!@@@@"), "ab  ");
}

TEST_F(FormatoPrueba, OtroPerfilCambiaLosSeparadores)
{
    // Only the profile changes; "#,##0.00" is the same pattern as in the other tests, and the
    // output swaps its separators.
    Regional().separadorDecimal = '.';
    Regional().separadorMiles = ',';
    EXPECT_EQ(Format(Variant(1234567.891), "#,##0.00"), "1,234,567.89");
    EXPECT_EQ(Format(Variant(0.5), "0.00"), "0.50");
    EXPECT_EQ(Format(Variant(2.5)), "2.5");
}
