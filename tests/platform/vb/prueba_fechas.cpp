/*
 * Checks the clock, the construction of dates and times, and the functions that add intervals,
 * count them and take dates apart. The current time is shared state: FijarAhora pins it for Now,
 * Date, Time and Timer until LiberarAhora returns them to the system clock. Most expected values
 * are texts in day/month/year order, which come from the regional profile of the fixture.
 */
#include "tests/Soporte.h"
#include "platform/vb/Fechas.h"

using namespace vb;

class FechasPrueba : public PerfilRegional
{
protected:
    // Runs after each test, even if an assertion cut it short, so a pinned clock can't reach the
    // next one. It also runs when the test has already released the clock.
    void TearDown() override
    {
        LiberarAhora();
        PerfilRegional::TearDown();
    }
    // Takes year, month, day, hour, minute and second. Without a time it gives midnight, and such
    // a value prints as a date alone.
    static Variant F(int a, int m, int d, int h = 0, int n = 0, int s = 0)
    {
        return Variant::FromDate(QDateTime(QDate(a, m, d), QTime(h, n, s)));
    }
};

TEST_F(FechasPrueba, AhoraFijadoParaPruebas)
{
    FijarAhora(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(Now().toString(), "05/03/2024 14:07:09");
    EXPECT_EQ(Date().toString(), "05/03/2024");
    EXPECT_EQ(Time().toString(), "14:07:09");
    // Timer counts the seconds since midnight: 50400 + 420 + 9 = 50829.
    EXPECT_DOUBLE_EQ(Timer(), 14 * 3600 + 7 * 60 + 9);
    LiberarAhora();
    // The two seconds of margin keep the comparison true even if Now drops the fraction of a
    // second.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    EXPECT_GE(Now().toDateTime(), antes);
}

TEST_F(FechasPrueba, DateSerialYTimeSerialNormalizan)
{
    // Parts out of range carry over: month 13 is January of the next year, day 0 is the day before
    // the 1st, and day -1 the one before that.
    EXPECT_EQ(DateSerial(2024, 13, 1).toString(), "01/01/2025");
    EXPECT_EQ(DateSerial(2024, 3, 0).toString(), "29/02/2024");
    EXPECT_EQ(DateSerial(2024, 1, -1).toString(), "30/12/2023");
    // Two-digit years get a century: 24 falls in 2000 and 99 in 1900.
    EXPECT_EQ(DateSerial(24, 1, 1).toString(), "01/01/2024");
    EXPECT_EQ(DateSerial(99, 1, 1).toString(), "01/01/1999");
    EXPECT_EQ(TimeSerial(14, 7, 9).toString(), "14:07:09");
    EXPECT_EQ(TimeSerial(0, 90, 0).toString(), "01:30:00");
    EXPECT_EQ(DateValue(F(2024, 3, 5, 14, 7, 9)).toString(), "05/03/2024");
    EXPECT_EQ(TimeValue(F(2024, 3, 5, 14, 7, 9)).toString(), "14:07:09");
}

TEST_F(FechasPrueba, DateAdd)
{
    struct Caso
    {
        const char* intervalo;
        double numero;
        Variant fecha;
        const char* texto;
    };
    // Month-based intervals keep the day if it exists and otherwise take the last of the month: 31
    // January plus "m" gives 29 February. "d", "y" and "w" all add single days, while "ww" adds
    // seven. The "M" row shows that case doesn't matter.
    const Caso casos[] = {
        {"m", 1, F(2024, 1, 31), "29/02/2024"},
        {"yyyy", 1, F(2024, 2, 29), "28/02/2025"},
        {"q", 1, F(2024, 11, 30), "28/02/2025"},
        {"d", -1, F(2024, 3, 1), "29/02/2024"},
        {"y", 1, F(2024, 12, 31), "01/01/2025"},
        {"w", 2, F(2024, 3, 5), "07/03/2024"},
        {"ww", 2, F(2024, 3, 5), "19/03/2024"},
        {"h", 10, F(2024, 3, 5, 14, 7, 9), "06/03/2024 00:07:09"},
        {"n", -8, F(2024, 3, 5, 0, 7, 9), "04/03/2024 23:59:09"},
        {"s", 51, F(2024, 3, 5, 14, 7, 9), "05/03/2024 14:08:00"},
        {"M", 1, F(2024, 3, 5, 10, 0, 0), "05/04/2024 10:00:00"},
        {"d", 1.5, F(2024, 3, 5), "07/03/2024"}, // el número se redondea como CLng
        {"d", 2.5, F(2024, 3, 5), "07/03/2024"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DateAdd(QString::fromLatin1(c.intervalo), c.numero, c.fecha).toString(), c.texto) << c.intervalo;
    EXPECT_EQ(NUMERO_ERROR_VB(DateAdd("x", 1, F(2024, 1, 1))), 5);
}

TEST_F(FechasPrueba, DateDiffCuentaLimitesCruzados)
{
    struct Caso
    {
        const char* intervalo;
        Variant f1, f2;
        long long esperado;
    };
    // What counts is the boundary crossed, not the time elapsed: two minutes around midnight give
    // one "d", and one second gives one "h". "ww" counts week starts on Sunday, but "w" counts
    // full spans of seven days, so 1 to 7 March gives 0. The sign is negative when the second date
    // is earlier.
    const Caso casos[] = {
        {"d", F(2023, 12, 31, 23, 59), F(2024, 1, 1, 0, 1), 1},
        {"yyyy", F(2023, 12, 31), F(2024, 1, 1), 1},
        {"m", F(2024, 1, 31), F(2024, 2, 1), 1},
        {"q", F(2024, 3, 31), F(2024, 4, 1), 1},
        {"h", F(2024, 3, 5, 10, 59, 59), F(2024, 3, 5, 11, 0, 0), 1},
        {"n", F(2024, 3, 5, 10, 0, 59), F(2024, 3, 5, 10, 1, 0), 1},
        {"s", F(2024, 3, 5, 10, 0, 0), F(2024, 3, 5, 10, 2, 5), 125},
        {"ww", F(2024, 3, 2), F(2024, 3, 3), 1}, // sábado a domingo
        {"w", F(2024, 3, 1), F(2024, 3, 7), 0},
        {"w", F(2024, 3, 1), F(2024, 3, 8), 1},
        {"d", F(2024, 3, 5), F(2024, 2, 5), -29},
        {"m", F(2024, 3, 5), F(2023, 3, 5), -12},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DateDiff(QString::fromLatin1(c.intervalo), c.f1, c.f2), c.esperado) << c.intervalo;
}

TEST_F(FechasPrueba, PartesDeUnaFecha)
{
    const Variant f = F(2024, 3, 5, 14, 7, 9); // martes
    EXPECT_EQ(Year(f), 2024);
    EXPECT_EQ(Month(f), 3);
    EXPECT_EQ(Day(f), 5);
    EXPECT_EQ(Hour(f), 14);
    EXPECT_EQ(Minute(f), 7);
    EXPECT_EQ(Second(f), 9);
    EXPECT_EQ(Weekday(f), 3);
    EXPECT_EQ(Weekday(f, vbMonday), 2);
    EXPECT_EQ(Weekday(F(2024, 3, 3)), 1); // domingo
    EXPECT_EQ(DatePart("q", f), 1);
    // 31 days of January, 29 of February and 5 of March.
    EXPECT_EQ(DatePart("y", f), 65);
    // 1 January 2024 is a Monday and weeks start on Sunday, so the first week ends on Saturday 6.
    EXPECT_EQ(DatePart("ww", F(2024, 1, 6)), 1);
    EXPECT_EQ(DatePart("ww", F(2024, 1, 7)), 2);
    EXPECT_EQ(DatePart("ww", f), 10);
    // 1 January 2021 is a Friday, so its Monday week has only three days in 2021 and belongs to
    // the previous year as week 53.
    EXPECT_EQ(DatePart("ww", F(2021, 1, 1), vbMonday, vbFirstFourDays), 53);
    EXPECT_EQ(Year(Variant("31/12/1999")), 1999);
    EXPECT_EQ(NUMERO_ERROR_VB(Year(Variant::Null())), 94);
    EXPECT_EQ(NUMERO_ERROR_VB(Month(Variant("no"))), 13);
    EXPECT_EQ(MonthName(3), "marzo");
    EXPECT_EQ(WeekdayName(3), "martes");
    // The number counts from the first day given: 1 is Monday here, while 3 above is Tuesday
    // counted from Sunday.
    EXPECT_EQ(WeekdayName(1, true, vbMonday), "lun");
}
