// Funciones de SQL Server registradas en una conexión de la base incrustada.
#include "platform/ado/sqlite/FuncionesSQL.h"

#include "TextosPrueba.h"
#include "ZonaHoraria.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using namespace ado::sqlite;

// Evaluates the SQL Server functions registered on an in-memory SQLite connection and compares
// each result, as text, with the value expected from the server. The fixture opens a new database
// for each test, registers the functions and fixes the clock; Valor then evaluates one expression,
// while Exec and Filas serve the tests that need tables. Most tests are lists of expression and
// expected text, and errors are compared the same way because Valor turns them into text. Two
// tests at the end call the date reader and the type classifier directly, without a database.
class FuncionesSQL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT ends SetUp at once, and the test body is then not run, so no test works with a
        // connection that failed to open or has no functions.
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        QString error;
        ASSERT_TRUE(RegistrarFuncionesSQL(m_db, &error)) << error.toStdString();
        // GETDATE would otherwise change from run to run; with this clock it gives 2024-03-15
        // 10:30:05.
        FijarRelojSQL([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30, 5)); });
    }

    void TearDown() override
    {
        // The clock is set through a free function and not on the connection, so it would outlive
        // this test if it were not taken out here.
        FijarRelojSQL(nullptr);
        sqlite3_close(m_db);
    }

    // Valor de "SELECT expr": texto, "NULL" o "ERROR: mensaje".
    QString Valor(const QString& expr)
    {
        // The bytes are kept in a variable because sqlite3_prepare_v2 reads them through a plain
        // pointer. If preparing fails, SQLite leaves st null, so that early return has nothing to
        // finalize.
        const QByteArray sql = ("SELECT " + expr).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            return "PREPARE: " + QString::fromUtf8(sqlite3_errmsg(m_db));
        QString r;
        const int rc = sqlite3_step(st);
        // The type is asked for before the text, because sqlite3_column_text may convert the
        // value, and the type is not reliable after that. It is also what separates a real NULL
        // from an empty text.
        if (rc == SQLITE_ROW)
            r = sqlite3_column_type(st, 0) == SQLITE_NULL
                ? QStringLiteral("NULL")
                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            r = "ERROR: " + QString::fromUtf8(sqlite3_errmsg(m_db));
        // By now r holds its own copy of the text or the message. The pointer from
        // sqlite3_column_text stops being valid once the statement is finalized.
        sqlite3_finalize(st);
        return r;
    }

    // First column of each row as text. A NULL would come out as an empty text here, unlike in
    // Valor. If the statement does not prepare, the test is marked as failed and the list is
    // empty; the check on st in the loop covers that case.
    QStringList Filas(const char* sql)
    {
        QStringList filas;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return filas;
    }

    void Exec(const char* sql)
    {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
        // SQLite allocates the message, so it is copied first and freed afterwards. It is null on
        // success, and sqlite3_free accepts null. The ASSERT comes last because it returns from
        // Exec and would skip the release.
        const QString mensaje = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        ASSERT_EQ(rc, SQLITE_OK) << mensaje.toStdString();
    }

    sqlite3* m_db = nullptr;
};

// The expression goes after "SELECT " unchanged, and the result is compared as text, so "1" and
// "1.0" differ and NULL is the word itself.
struct Caso
{
    const char* expresion;
    const char* esperado;
};

TEST_F(FuncionesSQL, FuncionesDeTextoComoEnElServidor)
{
    // LEN leaves out trailing blanks but counts leading ones; DATALENGTH counts them all.
    // SUBSTRING('abc', 0, 2) covers positions 0 and 1, and since the text starts at 1 only "a"
    // remains. STR(123.456, 8, 2) rounds to 123.46 and fills with blanks on the left up to 8.
    // UPPER and REPLACE must go beyond SQLite's own versions, which change only ASCII letters and
    // compare case exactly.
    for (const Caso& c : {
             Caso{"LEN('abc  ')", "3"},
             Caso{"LEN('  abc')", "5"},
             Caso{"LEN(NULL)", "NULL"},
             Caso{"DATALENGTH('abc  ')", "5"},
             Caso{"CHARINDEX('B', 'abcb')", "2"},
             Caso{"CHARINDEX('b', 'abcb', 3)", "4"},
             Caso{"CHARINDEX('z', 'abc')", "0"},
             Caso{"TSQL_LEFT('abcdef', 3)", "abc"},
             Caso{"TSQL_RIGHT('abcdef', 2)", "ef"},
             Caso{"TSQL_LEFT('ab', 10)", "ab"},
             Caso{"SUBSTRING('abcdef', 2, 3)", "bcd"},
             Caso{"SUBSTRING('abc', 0, 2)", "a"},
             Caso{"SUBSTRING('abc', 5, 2)", ""},
             Caso{"REPLICATE('ab', 3)", "ababab"},
             Caso{"'[' || SPACE(3) || ']'", "[   ]"},
             Caso{"STR(123.456, 8, 2)", "  123.46"},
             Caso{"STR(5)", "         5"},
             Caso{"STUFF('abcdef', 2, 3, 'XY')", "aXYef"},
             Caso{"REVERSE('abc')", "cba"},
             Caso{"UPPER('ñandú')", "ÑANDÚ"},
             Caso{"REPLACE('Hola hola', 'HOLA', 'x')", "x x"},
             Caso{"CONCAT('a', NULL, 1)", "a1"},
             Caso{"ASCII('A')", "65"},
         })
        EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
    // A length beyond the text is accepted and gives the whole text, but a negative one is an
    // error.
    EXPECT_TXT(Valor("TSQL_LEFT('abc', -1)"), "ERROR: Se pasó un parámetro de longitud no válido a la función left.");
    // SUBSTRING fuera del texto da un texto vacío, no Null.
    EXPECT_TXT(Valor("SUBSTRING('abc', 5, 2) IS NULL"), "0");
}

TEST_F(FuncionesSQL, NumerosYComprobaciones)
{
    // Halves round away from zero, so -2.5 gives -3.0. A third argument other than 0 cuts instead
    // of rounding: 2.349 gives 2.34. An integer stays an integer, which is why 1234 gives 1200 and
    // not 1200.0. ISNUMERIC answers 0 for NULL, where most functions would pass the NULL on.
    for (const Caso& c : {
             Caso{"ROUND(2.345, 2)", "2.35"},
             Caso{"ROUND(-2.5, 0)", "-3.0"},
             Caso{"ROUND(1234, -2)", "1200"},
             Caso{"ROUND(2.349, 2, 1)", "2.34"},
             Caso{"ISNUMERIC('12.5')", "1"},
             Caso{"ISNUMERIC('$1,000')", "1"},
             Caso{"ISNUMERIC('12a')", "0"},
             Caso{"ISNUMERIC(NULL)", "0"},
             Caso{"ISDATE('31/12/2024')", "1"},
             Caso{"ISDATE('31/02/2024')", "0"},
         })
        EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
}

TEST_F(FuncionesSQL, FechasComoTextoIso)
{
    // DATEADD keeps the day inside the target month: 31 January plus one month is 29 February in
    // 2024. DATEDIFF counts limits crossed and not time elapsed: from 23:59 to 00:01 is two
    // minutes but 1 day. Sunday 17 March is day 7 when the week starts on Monday, and day 1 when
    // the third argument makes it start on Sunday. TSQL_FECHA returns what is not a date
    // unchanged.
    for (const Caso& c : {
             Caso{"GETDATE()", "2024-03-15 10:30:05"},
             Caso{"YEAR('2024-03-15 10:00:00')", "2024"},
             Caso{"MONTH('15/03/2024')", "3"},
             Caso{"DAY('2024-03-15')", "15"},
             Caso{"DATEADD('day', -1, '2024-03-01')", "2024-02-29 00:00:00"},
             Caso{"DATEADD('mm', 1, '2024-01-31 08:00:00')", "2024-02-29 08:00:00"},
             Caso{"DATEADD('yy', 1, '2024-02-29')", "2025-02-28 00:00:00"},
             Caso{"DATEADD('hh', 30, '2024-03-15 00:00:00')", "2024-03-16 06:00:00"},
             Caso{"DATEDIFF('yy', '2023-12-31', '2024-01-01')", "1"},
             Caso{"DATEDIFF('mm', '2024-01-31', '2024-02-01')", "1"},
             Caso{"DATEDIFF('day', '2024-03-15 23:59:00', '2024-03-16 00:01:00')", "1"},
             Caso{"DATEDIFF('wk', '2024-03-16', '2024-03-17')", "1"},
             Caso{"DATEDIFF('minute', '2024-03-15 10:00:59', '2024-03-15 10:01:00')", "1"},
             Caso{"DATEPART('dw', '2024-03-17')", "7"},
             Caso{"DATEPART('dw', '2024-03-17', 7)", "1"},
             Caso{"DATEPART('dy', '2024-02-01')", "32"},
             Caso{"DATEPART('q', '2024-08-01')", "3"},
             Caso{"TSQL_FECHA('2024-03-15')", "2024-03-15 00:00:00"},
             Caso{"TSQL_FECHA('15/03/2024 10:00')", "2024-03-15 10:00:00"},
             Caso{"TSQL_FECHA('ABC')", "ABC"},
             Caso{"TSQL_FECHA(5)", "5"},
         })
        EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
    EXPECT_TXT(Valor("DATEADD('semana', 1, '2024-03-15')"), "ERROR: 'semana' no es una opción de dateadd reconocida.");
    // YEAR has no use for a text that is not a date, so it raises an error where TSQL_FECHA would
    // let the text through.
    EXPECT_TXT(Valor("YEAR('no es fecha')"),
              "ERROR: Conversion failed when converting date and/or time from character string.");
}

TEST_F(FuncionesSQL, ConversionesConvertYCast)
{
    // The type arrives as text with its length or scale. To int, 2.7 is cut to 2 and an empty text
    // is 0; decimal(10,2) rounds 3.456 to 3.46. varchar(3) cuts, while char(4) also fills with
    // blanks. smalldatetime has no seconds, so 10:00:31 goes up to 10:01. The style number gives
    // the order of a date: 101 reads the month first, 103 writes the day first.
    for (const Caso& c : {
             Caso{"TSQL_CONVERTIR('int', '12')", "12"},
             Caso{"TSQL_CONVERTIR('int', 2.7)", "2"},
             Caso{"TSQL_CONVERTIR('int', '')", "0"},
             Caso{"TSQL_CONVERTIR('decimal(10,2)', '3.456')", "3.46"},
             Caso{"TSQL_CONVERTIR('money', 1)", "1.0"},
             Caso{"TSQL_CONVERTIR('float', '1e3')", "1000.0"},
             Caso{"TSQL_CONVERTIR('bit', 'true')", "1"},
             Caso{"TSQL_CONVERTIR('varchar(3)', 'abcdef')", "abc"},
             Caso{"'[' || TSQL_CONVERTIR('char(4)', 'ab') || ']'", "[ab  ]"},
             Caso{"TSQL_CONVERTIR('varchar', 12.5)", "12.5"},
             Caso{"TSQL_CONVERTIR('datetime', '15/03/2024')", "2024-03-15 00:00:00"},
             Caso{"TSQL_CONVERTIR('datetime', '03/15/2024', 101)", "2024-03-15 00:00:00"},
             Caso{"TSQL_CONVERTIR('date', '2024-03-15 10:00:00')", "2024-03-15"},
             Caso{"TSQL_CONVERTIR('smalldatetime', '2024-03-15 10:00:31')", "2024-03-15 10:01:00"},
             Caso{"TSQL_CONVERTIR('varchar(10)', '2024-03-05 10:00:00', 103)", "05/03/2024"},
             Caso{"TSQL_CONVERTIR('varchar(8)', '2024-03-05 10:20:30', 108)", "10:20:30"},
             Caso{"TSQL_CONVERTIR('varchar(8)', '2024-03-05', 112)", "20240305"},
             // Con estilo, un texto que no es una fecha guardada pasa tal cual.
             Caso{"TSQL_CONVERTIR('varchar(10)', '20240305', 103)", "20240305"},
             Caso{"TSQL_CONVERTIR('varchar(10)', '12/03/2024', 112)", "12/03/2024"},
             Caso{"TSQL_INTENTAR_CONVERTIR('int', 'abc')", "NULL"},
             Caso{"TSQL_CONVERTIR('int', NULL)", "NULL"},
         })
        EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
    // The same input that gives NULL in TSQL_INTENTAR_CONVERTIR is an error here, and the message
    // names the value and the target type.
    EXPECT_TXT(Valor("TSQL_CONVERTIR('int', 'abc')"),
              "ERROR: Error de conversión al convertir el valor varchar 'abc' al tipo de datos int.");
    EXPECT_TXT(Valor("TSQL_CONVERTIR('xml', 'abc')"), "ERROR: Tipo de datos no soportado por la base embebida: xml");
}

TEST_F(FuncionesSQL, SumaYRestaDecidenAlEjecutarComoElServidor)
{
    // The values decide the operation at run time: two texts are joined, but '5' and 5 are added.
    // With a date text the number counts days, so 28 February 2024 plus 2 is 1 March, with the
    // time kept. Date minus date gives a number of days as a real, 1.0, and a NULL operand makes
    // the result NULL.
    for (const Caso& c : {
             Caso{"TSQL_SUMA('ab', 'cd')", "abcd"},
             Caso{"TSQL_SUMA('5', 5)", "10"},
             Caso{"TSQL_SUMA(2, 2.5)", "4.5"},
             Caso{"TSQL_SUMA('2024-02-28 10:00:00', 2)", "2024-03-01 10:00:00"},
             Caso{"TSQL_SUMA('a', NULL)", "NULL"},
             Caso{"TSQL_RESTA('2024-03-01', 1)", "2024-02-29 00:00:00"},
             Caso{"TSQL_RESTA('2024-03-02', '2024-03-01')", "1.0"},
             Caso{"TSQL_RESTA(10, '4')", "6"},
         })
        EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
    // With a number on one side the text has to be converted, so 'Total: ' is an error and is not
    // joined to the 5.
    EXPECT_TXT(Valor("TSQL_SUMA('Total: ', 5)"),
              "ERROR: Error de conversión al convertir el valor varchar 'Total: ' al tipo de datos int.");
}

TEST_F(FuncionesSQL, LikeConLosPatronesDelServidor)
{
    // The pieces between '%' may not overlap: 'a' does not match 'a%a', which needs two letters. A
    // last piece without '%' after it must reach the end, so '%abc' has to find the second "abc"
    // in 'abcabc'. '@' and '`' differ by the same bit as an upper-case and a lower-case letter, so
    // folding by that bit alone would wrongly join them. Trailing blanks of the text do not
    // prevent a match.
    for (const Caso& c : {
             Caso{"'abc' LIKE 'A%'", "1"},
             Caso{"'a1' LIKE 'a[0-9]'", "1"},
             Caso{"'ab' LIKE 'a[0-9]'", "0"},
             Caso{"'ab' LIKE 'a[^0-9]'", "1"},
             Caso{"'TEL 123' LIKE '%[a-zA-Z]%'", "1"},
             Caso{"'123-456' LIKE '%[a-zA-Z]%'", "0"},
             Caso{"'a_c' LIKE 'a!_c' ESCAPE '!'", "1"},
             Caso{"'abc' LIKE 'a!_c' ESCAPE '!'", "0"},
             Caso{"'abc  ' LIKE 'abc'", "1"},
             Caso{"NULL LIKE 'a'", "NULL"},
             // Sólo % y letras: trozos en orden, sin mayúsculas, anclados donde no hay %.
             Caso{"'ALMACEN' LIKE '%alm%'", "1"},
             Caso{"'ALMACEN' LIKE '%a%c%n'", "1"},
             Caso{"'ALMACEN' LIKE '%c%a%'", "0"},
             Caso{"'ALMACEN' LIKE 'lm%'", "0"},
             Caso{"'ab' LIKE 'abc'", "0"},
             Caso{"'abc' LIKE 'ab'", "0"},
             Caso{"'' LIKE ''", "1"},
             Caso{"'x' LIKE ''", "0"},
             Caso{"'abc  ' LIKE '%c'", "1"},
             Caso{"'abcabc' LIKE '%abc'", "1"},
             Caso{"'abca' LIKE 'a%a'", "1"},
             Caso{"'a' LIKE 'a%a'", "0"},
             Caso{"'a%b' LIKE 'a%b'", "1"},
             Caso{"'   12' LIKE '%%%'", "1"},
             Caso{"'[x]' LIKE '%]%'", "1"},
             Caso{"'NIÑO' LIKE '%niñ%'", "1"},
             Caso{"'a' LIKE 'A'", "1"},
             Caso{"'@' LIKE '`'", "0"},
             Caso{"'\u212A' LIKE 'k'", "1"},
             Caso{"'caſa' LIKE '%SA'", "1"},
             // Un nulo dentro del texto no lo corta.
             Caso{"CAST(X'61006263' AS TEXT) LIKE '%BC%'", "1"},
             Caso{"CAST(X'61006263' AS TEXT) LIKE '%c%b%'", "0"},
             Caso{"CAST(X'61006263' AS TEXT) LIKE CAST(X'25006225' AS TEXT)", "1"},
         })
        EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
}

// El camino corto de LIKE (sólo letras y %) da lo mismo que el camino general, al que se
// llega con un ESCAPE que el patrón no usa.
TEST_F(FuncionesSQL, LikeCortoYGeneralCoinciden)
{
    // A fixed seed, so each run tries the same pairs and a failure can be repeated.
    QRandomGenerator azar(20241217);
    // Builds a random text from the given letters. bounded() excludes its limit, so the +1 allows
    // the full length, and 0 gives an empty text, which is also worth comparing.
    auto al = [&](const QString& letras, int largoMaximo) {
        QString r;
        const int largo = int(azar.bounded(largoMaximo + 1));
        for (int i = 0; i < largo; ++i)
            r += letras.at(int(azar.bounded(letras.size())));
        return r;
    };
    // Letras ASCII; y k y s con el signo de kelvin y la s larga, que se pliegan a ellas.
    const struct {
        // The patterns repeat '%' in their alphabet so that it comes up more often. No alphabet
        // contains a quote, which would break the literal, or '!', which would make the ESCAPE
        // take effect.
        QString texto;
        QString patron;
    } alfabetos[] = {
        {QStringLiteral("aAbBc "), QStringLiteral("abAB%% ")},
        {QStringLiteral("kKsSa \u212A\u017F"), QStringLiteral("ksKa%% ")},
    };
    for (const auto& alfabeto : alfabetos) {
        for (int i = 0; i < 1500; ++i) {
            const QString texto = al(alfabeto.texto, 8);
            const QString patron = al(alfabeto.patron, 5);
            // Both values go in with one arg() call, which replaces the markers in a single pass,
            // so a '%' inside the random pattern is not taken for a marker.
            const QString expr = QStringLiteral("('%1' LIKE '%2') = ('%1' LIKE '%2' ESCAPE '!')").arg(texto, patron);
            ASSERT_EQ(Valor(expr), QStringLiteral("1")) << expr.toStdString();
        }
    }
}

TEST_F(FuncionesSQL, IntercalacionYTablaDeVariables)
{
    Exec("CREATE TABLE t (x TEXT COLLATE SQLSRV); INSERT INTO t VALUES ('Abc  '), ('abd');");
    // The collation ignores case and trailing blanks, so 'ABC' finds 'Abc  ', and the text comes
    // back as it was stored.
    EXPECT_TXT(Filas("SELECT x FROM t WHERE x = 'ABC'"), QStringList({"Abc  "}));
    // The test does not create this table; it comes with the registration. Names are compared
    // without case: 'n' is found as 'N'.
    Exec("INSERT INTO variables_tsql (nombre, valor) VALUES ('n', 5)");
    EXPECT_TXT(Filas("SELECT valor FROM variables_tsql WHERE nombre = 'N'"), QStringList({"5"}));
    // Registrar de nuevo en la misma conexión no borra la tabla ni falla.
    QString error;
    EXPECT_TRUE(RegistrarFuncionesSQL(m_db, &error)) << error.toStdString();
    EXPECT_TXT(Filas("SELECT valor FROM variables_tsql"), QStringList({"5"}));
    // A null connection is reported through the return value and the message, and is not passed on
    // to SQLite.
    EXPECT_FALSE(RegistrarFuncionesSQL(nullptr, &error));
    EXPECT_TXT(error, "Conexión no abierta.");
}

// Una fecha de la base no tiene zona: en un equipo con cambio de hora, los días del cambio (la
// hora que se salta, la que se repite, la medianoche que no existe), los fines de mes y el 29 de
// febrero dan la misma fecha y hora, y las cuentas no ganan ni pierden una hora.
TEST_F(FuncionesSQL, LasFechasSonValoresDeCalendarioSinZona)
{
    // Dates that do not exist come back unchanged: 29 February 2023 and 2100, 31 April, 24:00:00
    // or minute 60. The same goes for a year before 1753. An hour added to 01:30 on 29 March gives
    // 02:30 even where clocks skip it, and a day is 24 hours. The number 46108.1041666667 counts
    // days from 1900-01-01: the whole part is 29 March 2026, and 0.1041666667 of 24 hours is
    // 02:30.
    const Caso casos[] = {
        {"TSQL_FECHA('2024-02-29')", "2024-02-29 00:00:00"},
        {"TSQL_FECHA('2024-02-29 23:59:59')", "2024-02-29 23:59:59"},
        {"TSQL_FECHA('2023-02-29')", "2023-02-29"},
        {"TSQL_FECHA('2100-02-29 10:00:00')", "2100-02-29 10:00:00"},
        {"TSQL_FECHA('2000-02-29')", "2000-02-29 00:00:00"},
        {"TSQL_FECHA('2024-04-30 10:00:00')", "2024-04-30 10:00:00"},
        {"TSQL_FECHA('2024-04-31 10:00:00')", "2024-04-31 10:00:00"},
        {"TSQL_FECHA('2024-12-31 23:59:59')", "2024-12-31 23:59:59"},
        {"TSQL_FECHA('2026-03-29 02:30:00')", "2026-03-29 02:30:00"},
        {"TSQL_FECHA('2026-03-29')", "2026-03-29 00:00:00"},
        {"TSQL_FECHA('2026-10-25 02:30:00')", "2026-10-25 02:30:00"},
        {"TSQL_FECHA('2018-11-04')", "2018-11-04 00:00:00"},
        {"TSQL_FECHA('2018-11-04 00:30:00')", "2018-11-04 00:30:00"},
        {"TSQL_FECHA('29/03/2026 02:30')", "2026-03-29 02:30:00"},
        {"TSQL_FECHA('04/11/2018')", "2018-11-04 00:00:00"},
        {"TSQL_FECHA('2026-03-29T02:30:00')", "2026-03-29 02:30:00"},
        {"TSQL_FECHA('1753-01-01')", "1753-01-01 00:00:00"},
        {"TSQL_FECHA('1752-12-31')", "1752-12-31"},
        {"TSQL_FECHA('9999-12-31 23:59:59')", "9999-12-31 23:59:59"},
        {"TSQL_FECHA('2026-03-29 24:00:00')", "2026-03-29 24:00:00"},
        {"TSQL_FECHA('2026-03-29 10:60:00')", "2026-03-29 10:60:00"},
        {"TSQL_FECHA('2026-3-29')", "2026-03-29 00:00:00"},
        {"TSQL_FECHA(' 2026-03-29')", "2026-03-29 00:00:00"},
        {"TSQL_FECHA('2O26-03-29')", "2O26-03-29"},
        {"DATEADD('hh', 1, '2026-03-29 01:30:00')", "2026-03-29 02:30:00"},
        {"DATEADD('hh', 1, '2026-10-25 02:30:00')", "2026-10-25 03:30:00"},
        {"DATEADD('mi', 30, '2018-11-03 23:45:00')", "2018-11-04 00:15:00"},
        {"DATEADD('dd', 1, '2026-03-28 02:30:00')", "2026-03-29 02:30:00"},
        {"DATEADD('mm', 1, '2026-02-28 02:30:00')", "2026-03-28 02:30:00"},
        {"DATEADD('ss', 1, '2024-02-29 23:59:59')", "2024-03-01 00:00:00"},
        {"DATEDIFF('hh', '2026-03-29', '2026-03-30')", "24"},
        {"TSQL_RESTA('2026-03-30', '2026-03-29')", "1.0"},
        {"TSQL_SUMA('2026-03-28 02:30:00', 1)", "2026-03-29 02:30:00"},
        {"TSQL_CONVERTIR('datetime', '29/03/2026 02:30')", "2026-03-29 02:30:00"},
        {"TSQL_CONVERTIR('datetime', 46108.1041666667)", "2026-03-29 02:30:00"},
        {"TSQL_CONVERTIR('smalldatetime', '2026-03-29 02:29:31')", "2026-03-29 02:30:00"},
        {"TSQL_CONVERTIR('varchar(20)', '2026-03-29 02:30:00', 120)", "2026-03-29 02:30:00"},
    };
    for (const char* zona : prueba::kZonasConYSinCambioDeHora) {
        SCOPED_TRACE(zona);
        // The zone holds for this iteration. The connection was opened in SetUp before the change
        // and is the same for all zones, so the functions must give the same results while the
        // zone changes under them.
        const prueba::ZonaHoraria cambio(zona);
        for (const Caso& c : casos)
            EXPECT_TXT(Valor(QString::fromUtf8(c.expresion)), QString::fromUtf8(c.esperado)) << c.expresion;
    }
}

TEST(LeerFechaSQL, FormasQueAceptaElServidor)
{
    // The second text gives the order of day, month and year for dates written with separators.
    struct CasoFecha
    {
        const char* texto;
        const char* orden;
        const char* esperado; // "" si no es fecha
    };
    // "01/02/2024" is 1 February with dmy and 2 January with mdy, while the forms that begin with
    // the year are read as written. A time alone falls on 1900-01-01, and "3:05 PM" becomes 15:05.
    // The milliseconds are accepted but do not appear in the resulting text.
    for (const CasoFecha& c : {
             CasoFecha{"2024-02-01", "dmy", "2024-02-01 00:00:00"},
             CasoFecha{"2024-02-01T10:30:00.123", "dmy", "2024-02-01 10:30:00"},
             CasoFecha{"20240201", "dmy", "2024-02-01 00:00:00"},
             CasoFecha{"01/02/2024", "dmy", "2024-02-01 00:00:00"},
             CasoFecha{"01/02/2024", "mdy", "2024-01-02 00:00:00"},
             CasoFecha{"1.2.24 3:05 PM", "dmy", "2024-02-01 15:05:00"},
             CasoFecha{"10:15", "dmy", "1900-01-01 10:15:00"},
             CasoFecha{"31/02/2024", "dmy", ""},
             CasoFecha{"abc", "dmy", ""},
             CasoFecha{"13:75", "dmy", ""},
         }) {
        const QDateTime f = LeerFechaSQL(QString::fromUtf8(c.texto), QString::fromUtf8(c.orden));
        // An invalid date is turned into an empty text first, so the rejected forms can be
        // compared in the same list as the accepted ones.
        EXPECT_TXT(f.isValid() ? TextoFechaSQL(f) : QString(), QString::fromUtf8(c.esperado)) << c.texto;
    }
}

TEST(FamiliaDeTipoSQL, TiposDeSqlServerYDeSQLite)
{
    // Length, scale and letter case do not change the family, and names used by SQLite such as
    // INTEGER count as well. A type outside the known ones gives Ninguna and not an error; xml is
    // also the type that TSQL_CONVERTIR refuses.
    EXPECT_EQ(FamiliaDeTipoSQL("varchar(10)"), FamiliaTipoSQL::Texto);
    EXPECT_EQ(FamiliaDeTipoSQL("NVARCHAR(MAX)"), FamiliaTipoSQL::Texto);
    EXPECT_EQ(FamiliaDeTipoSQL("INTEGER"), FamiliaTipoSQL::Entero);
    EXPECT_EQ(FamiliaDeTipoSQL("decimal(18, 2)"), FamiliaTipoSQL::Decimal);
    EXPECT_EQ(FamiliaDeTipoSQL("DATETIME"), FamiliaTipoSQL::Fecha);
    EXPECT_EQ(FamiliaDeTipoSQL("bit"), FamiliaTipoSQL::Bit);
    EXPECT_EQ(FamiliaDeTipoSQL("xml"), FamiliaTipoSQL::Ninguna);
}

} // namespace
