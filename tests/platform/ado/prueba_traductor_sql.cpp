// Traducción del texto de SQL Server al de la base incrustada: texto exacto de
// salida, corte del lote, lo que se rechaza, y ejecución real en memoria.
#include "platform/ado/sqlite/FuncionesSQL.h"
#include "platform/ado/sqlite/TraductorSQL.h"

#include "TextosPrueba.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QThread>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ado::sqlite;
using Clase = SentenciaTraducida::Clase;

// One row of a comparison table, with both members read as UTF-8. What they hold depends on the
// test: usually SQL in and translated SQL out, but in the rejection test salida is the expected
// error message, and in one of the in-memory tests entrada is a WHERE condition and salida the
// matching IDs joined by commas.
struct Caso
{
    const char* entrada;
    const char* salida;
};

// Columnas con tipo conocido para las pruebas que lo usan.
OpcionesTraduccion ConTipos()
{
    OpcionesTraduccion op;
    // The translator asks this callback for a column's declared type, and an empty string means
    // the type is not known. T and U answer with the same columns on purpose: in a join of both, a
    // bare NOMBRE could belong to either one, so it has to be treated as unknown, while u.NOMBRE
    // keeps its type.
    op.tipoColumna = [](const QString& tabla, const QString& columna) -> QString {
        // Folding to upper case makes the comparisons below accept any spelling of a column name,
        // just as the table name is compared without regard to case.
        const QString c = columna.toUpper();
        if (tabla.compare("T", Qt::CaseInsensitive) != 0 && tabla.compare("U", Qt::CaseInsensitive) != 0)
            return {};
        if (c == "FECHA")
            return "DATETIME";
        if (c == "DIA")
            return "DATE";
        if (c == "NUMERO" || c == "CANTIDAD")
            return "INTEGER";
        // The length matters as well as the kind of type. The 50 reappears in the expected
        // TSQL_LARGO(..., 50) of the assignment tests, so changing it here breaks those texts.
        if (c == "NOMBRE" || c == "CODIGO")
            return "VARCHAR(50)";
        return {};
    };
    return op;
}

// Una sola sentencia traducida sin error: su texto.
QString Traducir(const QString& entrada, const OpcionesTraduccion& op = {})
{
    // Failures are folded into the returned text instead of being asserted here. A wrong number of
    // statements or a translation error therefore shows up in the caller's comparison as a
    // readable marker such as "<2 sentencias>", next to the SQL that was expected.
    const QList<SentenciaTraducida> l = TraducirLote(entrada, op);
    if (l.size() != 1)
        return QStringLiteral("<%1 sentencias>").arg(l.size());
    if (!l[0].error.isEmpty())
        return "<error: " + l[0].error + ">";
    return l[0].sql;
}

// Runs the rows one after another with the same options. The check is an EXPECT, so one wrong row
// does not hide the ones after it, and the input text is streamed so the failing row can be found
// in a long table.
void ComprobarTabla(std::initializer_list<Caso> casos, const OpcionesTraduccion& op = {})
{
    for (const Caso& c : casos)
        EXPECT_TXT(Traducir(QString::fromUtf8(c.entrada), op), QString::fromUtf8(c.salida)) << c.entrada;
}

// Collects the source fragment that each statement came from. Comparing these lists checks where a
// batch was cut without depending on how the pieces were translated.
QStringList Originales(const QList<SentenciaTraducida>& l)
{
    QStringList r;
    for (const auto& s : l)
        r << s.original;
    return r;
}

// Collects the translated texts in batch order, with an error shown as "<error: ...>" in its
// place. A single list comparison can then check which statements failed, with what message, and
// that their neighbours were still translated. Statements that carry no SQL, such as SET
// DATEFORMAT, appear as an empty string.
QStringList Sqls(const QList<SentenciaTraducida>& l)
{
    QStringList r;
    for (const auto& s : l)
        r << (s.error.isEmpty() ? s.sql : "<error: " + s.error + ">");
    return r;
}

// Exact texts for whole statements. The main rewrites are TOP n moved to a LIMIT at the end of its
// own SELECT, lock hints and database or dbo prefixes removed, the FROM or INTO that SQL Server
// lets you omit added, and an IF around one statement turned into a condition of that statement.
// Spacing is part of the expected text, so a change in how tokens are copied will fail here even
// when the SQL means the same.
TEST(TraductorSQL, FormasQueEnviaElSistema)
{
    // Some rows show why position matters. A trailing "-- ultimo" is dropped, since a LIMIT added
    // after it would become part of the comment. TOP 100 PERCENT disappears without a LIMIT, while
    // the TOP 1 nested inside it gets its own before the closing parenthesis. In a UNION, SQLite
    // applies LIMIT to the whole compound, so a first SELECT with TOP 2 is wrapped in a subquery.
    // Adding a nullable column with a default is followed by an UPDATE to NULL, because SQLite
    // would show the default in the rows that already exist.
    ComprobarTabla({
        {"SELECT TOP 1  * FROM TA_CONFIGURACION with(nolock)  WHERE LTRIM(RTRIM(CLAVE)) ='X'",
         "SELECT * FROM TA_CONFIGURACION  WHERE LTRIM(RTRIM(CLAVE)) COLLATE NOCASE ='X' LIMIT 1"},
        {"select  top 1 * from AUX_ERR  with(nolock) ", "select  * from AUX_ERR LIMIT 1"},
        {"SELECT TOP 1 * FROM T ORDER BY B DESC -- ultimo", "SELECT * FROM T ORDER BY B DESC LIMIT 1"},
        {"SELECT DISTINCT TOP (5) A FROM T", "SELECT DISTINCT A FROM T LIMIT 5"},
        {"SELECT     TOP 100 PERCENT IdFamilia, (SELECT     TOP 1 idfamilia FROM v_ta_familias a  Where a.IdFamilia < "
         "b.IdFamilia ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia",
         "SELECT     IdFamilia, (SELECT     idfamilia FROM v_ta_familias a  Where a.IdFamilia < b.IdFamilia ORDER BY "
         "idfamilia DESC LIMIT 1) AS [relative] FROM V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia"},
        {"DELETE TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = 'x'", "DELETE FROM TA_MENU WHERE TITULO = 'D017099' AND NOMBRE = 'x'"},
        {"DELETE  V_TA_SCRIPT_CFG WHERE IDSCRIPT = 5", "DELETE FROM V_TA_SCRIPT_CFG WHERE IDSCRIPT = 5"},
        {"DELETE FROM dbo.T", "DELETE FROM T"},
        {"INSERT T (A,B) VALUES('x',1)", "INSERT INTO T (A,B) VALUES('x',1)"},
        {"INSERT INTO TA_CONFIG_FORM (A,B) VALUES ('a',1),('b',2)", "INSERT INTO TA_CONFIG_FORM (A,B) VALUES ('a',1),('b',2)"},
        {"IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'KIROCORE_IDBASE') INSERT INTO TA_CONFIGURACION "
         "(GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'KIROCORE_IDBASE', '7')",
         "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) SELECT 'DATOS', 'KIROCORE_IDBASE', '7' WHERE NOT "
         "EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'KIROCORE_IDBASE')"},
        {"if exists(select idrubro from v_ta_rubros where idrubro = '01') \r\n update v_ta_rubros set descripcion = 'x' "
         "where idrubro = '01' ",
         "UPDATE v_ta_rubros set descripcion = 'x' WHERE idrubro = '01' AND exists(select idrubro from v_ta_rubros "
         "where idrubro = '01')"},
        {"ALTER TABLE dbo.V_TA_SCRIPT ADD CamposTotaliza nvarchar(250) Null  CONSTRAINT DF_V_TA_SCRIPT_CamposTotaliza DEFAULT (0)",
         "ALTER TABLE V_TA_SCRIPT ADD COLUMN CamposTotaliza nvarchar(250) COLLATE NOCASE NULL CONSTRAINT "
         "DF_V_TA_SCRIPT_CamposTotaliza DEFAULT (0); UPDATE V_TA_SCRIPT SET CamposTotaliza = NULL"},
        {"ALTER TABLE dbo.T ADD A int Not Null  CONSTRAINT DF_T_A DEFAULT (0), B datetime",
         "ALTER TABLE T ADD COLUMN A int NOT NULL CONSTRAINT DF_T_A DEFAULT (0); ALTER TABLE T ADD COLUMN B datetime"},
        {"select  getDate() as fecha", "select  getDate() as fecha"},
        {"SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = 'x'",
         "SELECT *,IDUNIDAD AS UDBASE , IFNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = 'x'"},
        {"SELECT MIN(ID) AS MENOR FROM T  with(nolock)  WHERE A = 1", "SELECT MIN(ID) AS MENOR FROM T  WHERE A = 1"},
        {"SELECT COLUMN_NAME, DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = 'dbo' AND TABLE_NAME = 'T'",
         "SELECT COLUMN_NAME, DATA_TYPE FROM information_schema_columns WHERE TABLE_SCHEMA = 'dbo' AND TABLE_NAME = 'T'"},
        {"SELECT * FROM Information_Schema.Tables", "SELECT * FROM information_schema_tables"},
        {"SELECT name FROM dbo.sysobjects o JOIN syscolumns c ON c.id = o.id", "SELECT name FROM sysobjects o JOIN syscolumns c ON c.id = o.id"},
        {"SELECT * FROM base.dbo.T, base..U, [dbo].[V] WITH (NOLOCK, INDEX(ix)) JOIN W (nolock) ON 1 = 1 OPTION (MAXDOP 1)",
         "SELECT * FROM T, U, [V] JOIN W ON 1 = 1"},
        {"SELECT a.X FROM T a WITH (UPDLOCK, ROWLOCK) WHERE a.X = 1", "SELECT a.X FROM T a WHERE a.X = 1"},
        {"SELECT * FROM [GESTION].dbo.T WITH(NOLOCK) JOIN [GESTION].[dbo].U With (NoLock) ON 1 = 1",
         "SELECT * FROM T JOIN U ON 1 = 1"},
        {"UPDATE T WITH (ROWLOCK) SET A = 1", "UPDATE T SET A = 1"},
        {"SELECT CODIGO FROM T UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO FROM U WHERE CUENTA = 'x'",
         "SELECT CODIGO FROM T UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO FROM U WHERE CUENTA = 'x'"},
        {"SELECT TOP 2 A FROM T UNION ALL SELECT B FROM U ORDER BY 1",
         "SELECT * FROM (SELECT A FROM T LIMIT 2) UNION ALL SELECT B FROM U ORDER BY 1"},
        {"TRUNCATE TABLE dbo.T", "DELETE FROM T"},
    });
}

// Quoted text and delimited names are opaque to the rewriting, even when they contain keywords,
// hints, GO or a dbo prefix.
TEST(TraductorSQL, LiteralesYNombresEntreCorchetesPasanSinCambios)
{
    // Doubled quotes such as 'it''s' must stay doubled, or the literal would end early. The N
    // prefix is the one thing removed from a literal, because SQLite has no such form; inside a
    // literal, as in 'N''x', that letter is ordinary text. A block comment in the middle of a
    // statement is kept, and a line comment at its end is dropped.
    ComprobarTabla({
        {"INSERT INTO T VALUES ('SELECT x; DELETE [UPDATE] FROM dbo.T with(nolock) TOP 1 GO')",
         "INSERT INTO T VALUES ('SELECT x; DELETE [UPDATE] FROM dbo.T with(nolock) TOP 1 GO')"},
        {"UPDATE [T] SET [SELECT] = 'IF x', [ISNULL] = 'LEFT(' WHERE \"DELETE\" = 1 AND [dbo x] = 'it''s'",
         "UPDATE [T] SET [SELECT] = 'IF x', [ISNULL] = 'LEFT(' WHERE \"DELETE\" = 1 AND [dbo x] = 'it''s'"},
        {"SELECT [TOP], 'N''x' FROM [Mi Tabla] WHERE [Nombre Largo] LIKE '%[a-z]%'",
         "SELECT [TOP], 'N''x' FROM [Mi Tabla] WHERE [Nombre Largo] LIKE '%[a-z]%'"},
        {"SELECT N'ñandú', n'x' FROM T", "SELECT 'ñandú', 'x' FROM T"},
        {"SELECT 1 /* INSERT INTO T */ + 2 -- UPDATE T", "SELECT 1 /* INSERT INTO T */ + 2"},
    });
}

// Operators and functions whose meaning differs between the two engines. The choice is made from
// what is known about the operands while translating; when that is not enough, the output calls a
// TSQL_ function that decides with the actual values. No column types are supplied here, so a bare
// column counts as unknown.
TEST(TraductorSQL, ExpresionesYFunciones)
{
    // For +, 'x' + 'y' is text on both sides and becomes ||, 2 * 3 + 1 is numeric and stays, and
    // 'x' + b has an unknown side and becomes TSQL_SUMA. LEFT is a function only before its
    // parenthesis, not before JOIN. Date parts are quoted so that day is not read as a column, and
    // 0xA is padded to X'0A' because a blob literal needs an even number of digits. The arguments
    // of LOG(x, 2) swap places since SQLite takes the base first, and the operands of & and | are
    // parenthesised because SQLite ranks those operators differently.
    ComprobarTabla({
        {"SELECT LEFT(A, 2), RIGHT(A,1) FROM T LEFT JOIN U ON 1=1 RIGHT OUTER JOIN V ON 2=2",
         "SELECT TSQL_LEFT(A, 2), TSQL_RIGHT(A,1) FROM T LEFT JOIN U ON 1=1 RIGHT OUTER JOIN V ON 2=2"},
        {"SELECT CONVERT(varchar(10), GETDATE(), 103), CONVERT(NVARCHAR, A), CAST(A AS decimal(18, 2)), TRY_CAST(A AS int)",
         "SELECT TSQL_CONVERTIR('varchar(10)', GETDATE(), 103), TSQL_CONVERTIR('NVARCHAR', A), "
         "TSQL_CONVERTIR('decimal(18,2)', A), TSQL_INTENTAR_CONVERTIR('int', A)"},
        {"SELECT DATEADD(day, -1, GETDATE()), DATEDIFF(dd, A, B), DATEPART(Month, A)",
         "SELECT DATEADD('day', -1, GETDATE()), DATEDIFF('dd', A, B), DATEPART('month', A)"},
        {"SELECT 0x1F, 0xA, x !< 1, y !> 2, @@IDENTITY, SCOPE_IDENTITY(), @@ROWCOUNT, CURRENT_TIMESTAMP FROM T",
         "SELECT X'1F', X'0A', x >= 1, y <= 2, last_insert_rowid(), last_insert_rowid(), changes(), GETDATE() FROM T"},
        {"SELECT * FROM T WHERE n = 'a' COLLATE Latin1_General_CS_AS OR n = 'b' COLLATE Modern_Spanish_CI_AS",
         "SELECT * FROM T WHERE n = 'a' COLLATE BINARY OR n = 'b' COLLATE NOCASE"},
        {"SELECT LOG(x), LOG(x, 2), CEILING(x), SQUARE(x), COUNT_BIG(*) FROM T",
         "SELECT ln(x), log( 2,x), ceil(x), power(x, 2), count(*) FROM T"},
        {"SELECT a = 1, 'b' = N'x' + 'y', [c d] = C, E FROM T", "SELECT 1 AS a, 'x' || 'y' AS 'b', C AS [c d], E FROM T"},
        {"SELECT CASE WHEN a = 1 THEN 'x' + b ELSE 'y' END + 'z', -a, a - b, GETDATE() - 1, 2 * 3 + 1 FROM T",
         "SELECT TSQL_SUMA(CASE WHEN a = 1 THEN TSQL_SUMA('x', b) ELSE 'y' END, 'z'), -a, TSQL_RESTA(a, b), "
         "TSQL_RESTA(GETDATE(), 1), 2 * 3 + 1 FROM T"},
        {"SELECT A & 1, B | 2 FROM T", "SELECT (A) & (1), (B) | (2) FROM T"},
        {"SELECT Cliente + Codigo + Sucursal AS Id From ma_destinatarios",
         "SELECT TSQL_SUMA(TSQL_SUMA(Cliente, Codigo), Sucursal) AS Id From ma_destinatarios"},
        {"SELECT (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), '')) AS TELEFONO FROM VT_CLIENTES",
         "SELECT (TSQL_SUMA(TELEFONO, IFNULL(' - ' || NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), ''))) AS TELEFONO FROM VT_CLIENTES"},
        {"SELECT * FROM T WHERE LEFT(A, 2) = 12 AND SUBSTRING(A, 1, 1) > 1.5",
         "SELECT * FROM T WHERE TSQL_CONVERTIR('int', TSQL_LEFT(A, 2)) = 12 AND TSQL_CONVERTIR('float', SUBSTRING(A, 1, 1)) > 1.5"},
        {"WITH x AS (SELECT TOP 5 a FROM T ORDER BY a) SELECT * FROM x", "WITH x AS (SELECT a FROM T ORDER BY a LIMIT 5) SELECT * FROM x"},
        {"SELECT * FROM T WHERE A IN (SELECT TOP 3 B FROM U) AND EXISTS (SELECT TOP 1 1 FROM V)",
         "SELECT * FROM T WHERE A IN (SELECT B FROM U LIMIT 3) AND EXISTS (SELECT 1 FROM V LIMIT 1)"},
        {"SELECT * FROM #tmp t JOIN ##global g ON t.a = g.a", "SELECT * FROM \"#tmp\" t JOIN \"##global\" g ON t.a = g.a"},
        {"SELECT a INTO #tmp FROM T WHERE b = 1", "CREATE TEMP TABLE \"#tmp\" AS SELECT a FROM T WHERE b = 1"},
        {"SELECT * INTO Copia FROM T", "CREATE TABLE Copia AS SELECT * FROM T"},
        {"SELECT * FROM T WHERE A = ? AND B = ?", "SELECT * FROM T WHERE A = ?1 AND B = ?2"},
    });
}

// With types supplied, the + and - of the earlier expressions can be settled while translating,
// and the run-time functions remain for the doubtful pairs.
TEST(TraductorSQL, SumaYComparacionSegunElTipoConocidoDeLasColumnas)
{
    // NOMBRE + CODIGO is text with text and becomes ||, while NUMERO + CANTIDAD stays an addition.
    // NOMBRE + NUMERO mixes the two kinds and is left to TSQL_SUMA. A date with a number also
    // needs a function, because FECHA is handled as text in the database and a plain + 1 would not
    // move it forward by a day.
    ComprobarTabla(
        {
            {"SELECT NOMBRE + CODIGO, NUMERO + CANTIDAD, NOMBRE + NUMERO, NOMBRE + '-' FROM T",
             "SELECT NOMBRE || CODIGO, NUMERO + CANTIDAD, TSQL_SUMA(NOMBRE, NUMERO), NOMBRE || '-' FROM T"},
            // Con dos tablas, el alias decide; una columna que está en las dos no tiene tipo conocido.
            {"SELECT u.NOMBRE + t.CODIGO, NOMBRE + 'x' FROM T t JOIN dbo.U AS u ON 1 = 1",
             "SELECT u.NOMBRE || t.CODIGO, TSQL_SUMA(NOMBRE, 'x') FROM T t JOIN U AS u ON 1 = 1"},
            {"SELECT FECHA + 1, FECHA - 1, NUMERO - 1 FROM T",
             "SELECT TSQL_SUMA(FECHA, 1), TSQL_RESTA(FECHA, 1), NUMERO - 1 FROM T"},
            // Una columna sin tipo conocido (dos tablas la pueden tener) decide al ejecutar.
            {"SELECT OTRA + 'x' FROM T", "SELECT TSQL_SUMA(OTRA, 'x') FROM T"},
        },
        ConTipos());
}

// Un texto que no es una columna se compara sin distinguir mayúsculas, como en el
// servidor; las columnas ya traen su intercalación y los literales no cambian.
TEST(TraductorSQL, TextosCalculadosSeComparanSinDistinguirMayusculas)
{
    // COLLATE NOCASE goes directly on the computed operand, on the right in 'x' <> UPPER(CODIGO)
    // and on the left when both sides are computed, since one explicit collation governs the
    // comparison. A concatenation is parenthesised first because COLLATE binds tighter than ||. In
    // GROUP BY and ORDER BY, an alias or position is resolved to its expression: N and 2 are texts
    // and get the collation, L and 4 are lengths and do not. After SELECT * a position cannot be
    // matched to an expression, so ORDER BY 2 stays as written.
    ComprobarTabla(
        {
            {"SELECT * FROM T WHERE LTRIM(RTRIM(NOMBRE)) = 'admin' AND 'x' <> UPPER(CODIGO) AND ISNULL(OTRA, '') >= N'b'",
             "SELECT * FROM T WHERE LTRIM(RTRIM(NOMBRE)) COLLATE NOCASE = 'admin' AND 'x' <> UPPER(CODIGO) COLLATE NOCASE "
             "AND IFNULL(OTRA, '') COLLATE NOCASE >= 'b'"},
            {"SELECT * FROM T WHERE NOMBRE + CODIGO = 'ab' AND LEFT(NOMBRE, 3) + '-' != @@ROWCOUNT",
             "SELECT * FROM T WHERE (NOMBRE || CODIGO) COLLATE NOCASE = 'ab' AND TSQL_LEFT(NOMBRE, 3) || '-' != changes()"},
            {"SELECT * FROM T WHERE OTRA + 'x' = CONVERT(varchar(5), NUMERO) OR (SELECT MAX(NOMBRE) FROM U) < SUBSTRING(NOMBRE, 2, 3)",
             "SELECT * FROM T WHERE TSQL_SUMA(OTRA, 'x') COLLATE NOCASE = TSQL_CONVERTIR('varchar(5)', NUMERO) OR (SELECT "
             "MAX(NOMBRE) FROM U) COLLATE NOCASE < SUBSTRING(NOMBRE, 2, 3)"},
            {"SELECT * FROM T WHERE REPLACE(NOMBRE, ' ', '') NOT IN ('a', 'b') AND LEFT(CODIGO, 1) BETWEEN 'a' AND 'c'",
             "SELECT * FROM T WHERE REPLACE(NOMBRE, ' ', '') COLLATE NOCASE NOT IN ('a', 'b') AND TSQL_LEFT(CODIGO, 1) "
             "COLLATE NOCASE BETWEEN 'a' AND 'c'"},
            {"SELECT CASE LTRIM(NOMBRE) WHEN 'a' THEN 1 END, CASE WHEN UPPER(NOMBRE) = 'B' THEN 2 END FROM T",
             "SELECT CASE LTRIM(NOMBRE) COLLATE NOCASE WHEN 'a' THEN 1 END, CASE WHEN UPPER(NOMBRE) COLLATE NOCASE = 'B' "
             "THEN 2 END FROM T"},
            // Sin cambios: una columna a un lado, un COLLATE escrito, números, fechas, dos literales de un lado.
            {"SELECT * FROM T WHERE NOMBRE = LTRIM(CODIGO) AND (NOMBRE) = UPPER(OTRA) AND LTRIM(OTRA) = 'a' COLLATE "
             "Latin1_General_CS_AS AND UPPER(OTRA COLLATE Latin1_General_CS_AS) = 'B' AND LEN(NOMBRE) = 3 AND "
             "ISNULL(NUMERO, 0) > CANTIDAD + 1 AND GETDATE() > DATEADD(day, 1, FECHA) AND LTRIM(OTRA) = 1",
             "SELECT * FROM T WHERE NOMBRE = LTRIM(CODIGO) AND (NOMBRE) = UPPER(OTRA) AND LTRIM(OTRA) = 'a' COLLATE BINARY "
             "AND UPPER(OTRA COLLATE BINARY) = 'B' AND LEN(NOMBRE) = 3 AND IFNULL(NUMERO, 0) > CANTIDAD + 1 AND "
             "TSQL_FECHA(GETDATE()) > TSQL_FECHA(DATEADD('day', 1, FECHA)) AND TSQL_CONVERTIR('int', LTRIM(OTRA)) = 1"},
            // Agrupar y ordenar: expresiones, alias y posiciones de la lista; la lista no cambia.
            {"SELECT LTRIM(NOMBRE) AS N, UPPER(OTRA), CODIGO, LEN(OTRA) L FROM T GROUP BY LTRIM(NOMBRE), UPPER(OTRA), "
             "CODIGO, LEN(OTRA) ORDER BY N, 2 DESC, CODIGO, L, RTRIM(CODIGO) COLLATE Latin1_General_CS_AS, 4",
             "SELECT LTRIM(NOMBRE) AS N, UPPER(OTRA), CODIGO, LEN(OTRA) L FROM T GROUP BY LTRIM(NOMBRE) COLLATE NOCASE, "
             "UPPER(OTRA) COLLATE NOCASE, CODIGO, LEN(OTRA) ORDER BY N COLLATE NOCASE, 2 COLLATE NOCASE DESC, CODIGO, L, "
             "RTRIM(CODIGO) COLLATE BINARY, 4"},
            {"SELECT *, LTRIM(OTRA) FROM T ORDER BY 2", "SELECT *, LTRIM(OTRA) FROM T ORDER BY 2"},
            {"SELECT ROW_NUMBER() OVER (PARTITION BY LEFT(NOMBRE, 1) ORDER BY UPPER(OTRA) DESC, NUMERO) FROM T",
             "SELECT ROW_NUMBER() OVER (PARTITION BY TSQL_LEFT(NOMBRE, 1) COLLATE NOCASE ORDER BY UPPER(OTRA) COLLATE "
             "NOCASE DESC, NUMERO) FROM T"},
        },
        ConTipos());
}

// Dates are compared as text in year-first order, so both sides must have the same shape. The
// column goes through TSQL_FECHA at run time, and the literal is rewritten once, while
// translating.
TEST(TraductorSQL, FechasLiteralesComparadasConColumnasDeFecha)
{
    // '15/03/2024' is read day first and becomes '2024-03-15 00:00:00' against a DATETIME column,
    // but '2024-03-15' when stored in DIA, which is a DATE. The same text stored in NOMBRE is left
    // alone, since only the target column's type makes it a date. An empty string assigned to
    // FECHA becomes 1900-01-01. NUMERO += 2 is expanded with its right side in parentheses, which
    // keeps a longer expression together as one operand.
    ComprobarTabla(
        {
            {"SELECT * FROM T WHERE FECHA >= '15/03/2024' AND FECHA < '2024-03-16 10:00'",
             "SELECT * FROM T WHERE TSQL_FECHA(FECHA) >= '2024-03-15 00:00:00' AND TSQL_FECHA(FECHA) < '2024-03-16 10:00:00'"},
            {"SELECT * FROM T WHERE '20240315' = FECHA", "SELECT * FROM T WHERE '2024-03-15 00:00:00' = TSQL_FECHA(FECHA)"},
            {"SELECT * FROM T WHERE FECHA BETWEEN '01/03/2024' AND '31/03/2024'",
             "SELECT * FROM T WHERE TSQL_FECHA(FECHA) BETWEEN '2024-03-01 00:00:00' AND '2024-03-31 00:00:00'"},
            // Columnas que no son de fecha y literales que no son fechas no cambian.
            {"SELECT * FROM T WHERE NOMBRE = '15/03/2024' AND NUMERO = '20240315'",
             "SELECT * FROM T WHERE NOMBRE = '15/03/2024' AND NUMERO = '20240315'"},
            {"SELECT * FROM T WHERE FECHA > GETDATE()", "SELECT * FROM T WHERE TSQL_FECHA(FECHA) > TSQL_FECHA(GETDATE())"},
            {"INSERT INTO T (FECHA, DIA, NOMBRE) VALUES ('15/03/2024 10:30', '15/03/2024', '15/03/2024')",
             "INSERT INTO T (FECHA, DIA, NOMBRE) VALUES ('2024-03-15 10:30:00', '2024-03-15', '15/03/2024')"},
            {"UPDATE T SET FECHA = '20240315', NUMERO += 2, NOMBRE = '' WHERE NOMBRE = 'a'",
             "UPDATE T SET FECHA = '2024-03-15 00:00:00', NUMERO = NUMERO + (2), NOMBRE = '' WHERE NOMBRE = 'a'"},
            {"UPDATE T SET FECHA = '' WHERE 1 = 1", "UPDATE T SET FECHA = '1900-01-01 00:00:00' WHERE 1 = 1"},
        },
        ConTipos());
    // Sin tipos conocidos, una columna comparada con un literal de fecha con separadores
    // también se normaliza (una columna de texto con ese valor sigue siendo igual).
    ComprobarTabla({
        {"SELECT * FROM T WHERE X >= '15/03/2024' AND Y = '20240315' AND Z = '1/2/3'",
         "SELECT * FROM T WHERE TSQL_FECHA(X) >= '2024-03-15 00:00:00' AND Y = '20240315' AND Z = '1/2/3'"},
    });
    // SET DATEFORMAT cambia la lectura de los literales que siguen en el lote.
    const auto l = TraducirLote("SET DATEFORMAT mdy\r\nSELECT * FROM T WHERE FECHA = '03/15/2024'\r\n"
                                "SELECT CONVERT(datetime, A) FROM T",
                                ConTipos());
    // SET DATEFORMAT leaves an empty text because its effect is spent during translation. The
    // literal '03/15/2024' is rewritten on the spot, but the value of column A is known only when
    // the query runs, so the month-first order travels with the conversion as style 101.
    EXPECT_TXT(Sqls(l), QStringList({"", "SELECT * FROM T WHERE TSQL_FECHA(FECHA) = '2024-03-15 00:00:00'",
                                    "SELECT TSQL_CONVERTIR('datetime', A, 101) FROM T"}));
    // 31/02/2024 has the form of a date but names a day that does not exist. The INSERT has to
    // come back as an error carrying the server's number, 242, so that the invalid text is not
    // stored as it stands.
    const auto malo = TraducirLote("INSERT INTO T (FECHA) VALUES ('31/02/2024')", ConTipos());
    // The checks below index the list, so its size is asserted first; the test stops here instead
    // of reading past the end.
    ASSERT_EQ(malo.size(), 1);
    EXPECT_TXT(malo[0].error, "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.");
    EXPECT_EQ(malo[0].nativo, 242);
}

// Frente a una fecha conocida, un literal se lee como la lee el servidor, en todas sus
// formas; el que no es fecha da el error 241 en vez de compararse como texto, y el que tiene la
// forma de una fecha con un día que no existe, el 242.
TEST(TraductorSQL, LiteralFrenteAUnaFechaSeConvierteOFallaComoEnElServidor)
{
    // Rows that leave out nativo get 241, so only the out-of-range forms need to spell out 242.
    // The number has no use when iso is given.
    struct Forma
    {
        const char* literal;
        const char* iso; // nullptr: el servidor no lo convierte
        long nativo = 241; // sin iso: el error del servidor
    };
    // The digit count decides how an unseparated literal is read: eight are year, month and day,
    // six use a two-digit year (261201 is 2026-12-01), and four are a year that starts on January
    // 1. Three, seven or nine digits are not a date. Fractions of a second are cut, a time alone
    // falls on 1900-01-01, and outer blanks are ignored. The failures differ: month 13, February
    // 31 and a year below the datetime range, such as 1752, give 242, while an hour of 25 gives
    // 241 even though its date is fine.
    const Forma formas[] = {
        {"20261201", "2026-12-01 00:00:00"},
        {"20261201 10:30", "2026-12-01 10:30:00"},
        {"20261201 10:30:15", "2026-12-01 10:30:15"},
        {"20261201 10:30:15.250", "2026-12-01 10:30:15"},
        {"261201", "2026-12-01 00:00:00"},
        {"2026", "2026-01-01 00:00:00"},
        {"2026-12-01", "2026-12-01 00:00:00"},
        {"2026-12-01T10:30:15", "2026-12-01 10:30:15"},
        {"2026-12-01T10:30:15.123", "2026-12-01 10:30:15"},
        {"2026-12-01 10:30", "2026-12-01 10:30:00"},
        {"01/12/2026", "2026-12-01 00:00:00"},
        {"1/12/26 10:30", "2026-12-01 10:30:00"},
        {"01-12-2026", "2026-12-01 00:00:00"},
        {"01.12.2026", "2026-12-01 00:00:00"},
        {" 01/12/2026 ", "2026-12-01 00:00:00"},
        {"10:30", "1900-01-01 10:30:00"},
        {"", "1900-01-01 00:00:00"},
        {"026", nullptr},
        {"a", nullptr},
        {"hoy", nullptr},
        {"2026120", nullptr},
        {"202612011", nullptr},
        {"20261301", nullptr, 242},
        {"2026-13-01", nullptr, 242},
        {"31/02/2026", nullptr, 242},
        {"01/12/2026 25:00", nullptr},
        {"12/2026", nullptr},
        {"1752-12-31", nullptr, 242},
    };
    const QString conversion = "Conversion failed when converting date and/or time from character string.";
    const QString fueraDeRango =
        "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.";
    // Every form is tried in two queries, with the column on the left and with the literal on the
    // left. The second also adds the N prefix and qualifies the column as T.FECHA, so neither may
    // stop the literal from being recognised as facing a date.
    for (const Forma& f : formas) {
        const QString literal = QString::fromUtf8(f.literal);
        SCOPED_TRACE(f.literal);
        // Los dos lados, y por cada comparación.
        const QStringList entradas = {
            "SELECT * FROM T WHERE FECHA >= '" + literal + "'",
            "SELECT * FROM T WHERE N'" + literal + "' <> T.FECHA",
        };
        // These texts are compared only when iso is set. For the rejected forms, the loop below
        // looks at the message and the error number instead.
        const QStringList salidas = {
            QString("SELECT * FROM T WHERE TSQL_FECHA(FECHA) >= '%1'").arg(f.iso),
            QString("SELECT * FROM T WHERE '%1' <> TSQL_FECHA(T.FECHA)").arg(f.iso),
        };
        for (int k = 0; k < entradas.size(); ++k) {
            const auto l = TraducirLote(entradas[k], ConTipos());
            ASSERT_EQ(l.size(), 1);
            // A null iso marks a literal that must be refused. In that branch the message is
            // picked from the number, so a table row cannot pair 241 with the out-of-range text by
            // mistake.
            if (f.iso) {
                EXPECT_TXT(l[0].error, "");
                EXPECT_TXT(l[0].sql, salidas[k]);
            } else {
                EXPECT_TXT(l[0].error, f.nativo == 241 ? conversion : fueraDeRango);
                EXPECT_EQ(l[0].nativo, f.nativo);
            }
        }
    }
    // BETWEEN, IN y NOT IN; un literal entre dos columnas de fecha; SET DATEFORMAT.
    ComprobarTabla(
        {
            {"SELECT * FROM T WHERE FECHA BETWEEN '20261101' AND '30/11/2026 23:59'",
             "SELECT * FROM T WHERE TSQL_FECHA(FECHA) BETWEEN '2026-11-01 00:00:00' AND '2026-11-30 23:59:00'"},
            {"SELECT * FROM T WHERE FECHA IN ('20261201', '02/12/2026') OR FECHA NOT IN (GETDATE(), '2026-12-03', NUMERO)",
             "SELECT * FROM T WHERE TSQL_FECHA(FECHA) IN ('2026-12-01 00:00:00', '2026-12-02 00:00:00') OR "
             "TSQL_FECHA(FECHA) NOT IN (TSQL_FECHA(GETDATE()), '2026-12-03 00:00:00', NUMERO)"},
            {"SELECT * FROM T, U WHERE '20261201' BETWEEN T.FECHA AND U.FECHA",
             "SELECT * FROM T, U WHERE '2026-12-01 00:00:00' BETWEEN TSQL_FECHA(T.FECHA) AND TSQL_FECHA(U.FECHA)"},
            {"SELECT * FROM T WHERE FECHA IN (SELECT FECHA FROM U WHERE NOMBRE = 'a')",
             "SELECT * FROM T WHERE FECHA IN (SELECT FECHA FROM U WHERE NOMBRE = 'a')"},
        },
        ConTipos());
    // One bad literal is enough to fail the statement, even after a good one: '20261201' in the IN
    // list does not save 'a'. The date side need not be a plain column either. ISNULL(FECHA,
    // GETDATE()) is still a date, and in the last query the literal stands in front of BETWEEN
    // with the dates as its limits.
    for (const char* sql : {"SELECT * FROM T WHERE FECHA BETWEEN '20261101' AND '026'",
                            "SELECT * FROM T WHERE FECHA IN ('20261201', 'a')",
                            "SELECT * FROM T WHERE NOMBRE = 'x' AND ISNULL(FECHA, GETDATE()) < 'ayer'",
                            "SELECT * FROM T, U WHERE 'a' BETWEEN T.FECHA AND U.FECHA"}) {
        const auto l = TraducirLote(sql, ConTipos());
        ASSERT_EQ(l.size(), 1);
        EXPECT_TXT(l[0].error, conversion) << sql;
        EXPECT_EQ(l[0].nativo, 241) << sql;
    }
    // With month first, '12/01/2026' is December 1 and is accepted, while '13/01/2026' asks for
    // month 13 and gives 242. Read day first, both would be valid, so this also proves that the
    // setting reached the second statement. The SET itself takes position 0, which is why the
    // checks look at position 1.
    const auto mdy = TraducirLote("SET DATEFORMAT mdy\r\nSELECT * FROM T WHERE FECHA = '12/01/2026' OR FECHA = '13/01/2026'",
                                  ConTipos());
    ASSERT_EQ(mdy.size(), 2);
    EXPECT_TXT(mdy[1].error, fueraDeRango);
    EXPECT_EQ(mdy[1].nativo, 242);
    // En el lote, solo la sentencia con el literal falla (al correr, el lote termina en ella).
    EXPECT_TXT(Sqls(TraducirLote("SELECT 1\r\nSELECT * FROM T WHERE FECHA >= 'a'\r\nSELECT 2", ConTipos())),
               QStringList({"SELECT 1", "<error: " + conversion + ">", "SELECT 2"}));
}

// Un comentario sin cierre: el lote entero falla (113) y no se traduce nada de él; los
// comentarios se anidan, y /* en un literal o entre corchetes no es un comentario.
TEST(TraductorSQL, ComentarioSinCierreRechazaTodoElLote)
{
    for (const char* lote : {"SELECT 1\r\n/*", "INSERT INTO T (ID) VALUES (1)\r\nSELECT 1 /* /* */ sin cierre",
                             "/* sin cierre", "SELECT '*/' /* ']' */ + '/*' /* '"}) {
        const auto l = TraducirLote(lote);
        ASSERT_EQ(l.size(), 1) << lote;
        EXPECT_TXT(l[0].error, "Missing end comment mark '*/'.") << lote;
        EXPECT_EQ(l[0].nativo, 113) << lote;
        // The single error entry stands for the whole batch, so its source text is the whole
        // trimmed input and not just the statement where the comment begins. The INSERT that
        // precedes the comment in the second batch must not appear on its own, or a caller could
        // run half a batch.
        EXPECT_TXT(l[0].original, QString::fromUtf8(lote).trimmed()) << lote;
    }
    // The counterpart with openings that must not trigger the error: a nested comment that does
    // close, one inside a bracketed name, one inside a literal, and one after a double dash, which
    // lasts only to the end of its line. The SELECT 2 on the next line is therefore still a
    // separate statement.
    EXPECT_TXT(Sqls(TraducirLote("SELECT 1 /* /* */ */ AS [a/*b]\r\nSELECT '/*' -- /*\r\nSELECT 2")),
               QStringList({"SELECT 1 /* /* */ */ AS [a/*b]", "SELECT '/*'", "SELECT 2"}));
}

// Definitions keep what SQLite can express and lose the physical storage details: clustering,
// filegroups, fill factor, included columns and schema binding.
TEST(TraductorSQL, CrearModificarYBorrarObjetos)
{
    // An IDENTITY column absorbs the separate primary key constraint, because SQLite allows
    // AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY. Text columns gain COLLATE
    // NOCASE, so comparing them later ignores case without changing the queries. A function used
    // as a default is parenthesised, as SQLite requires for expressions. Dropping two tables or
    // two columns gives two statements joined by a semicolon in one translated text, so whoever
    // runs it has to go through the whole text and not stop at the first statement.
    ComprobarTabla({
        {"CREATE TABLE [dbo].[T] ([ID] [int] IDENTITY(1,1) NOT NULL, [NOMBRE] [varchar](50) COLLATE Modern_Spanish_CI_AS "
         "NULL, [NOTA] nvarchar(max), [FOTO] varbinary(max), [IMPORTE] money CONSTRAINT DF_T_IMPORTE DEFAULT ((0)), "
         "[ALTA] datetime DEFAULT getdate(), CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID] ASC) WITH (PAD_INDEX = OFF) "
         "ON [PRIMARY]) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]",
         "CREATE TABLE [T] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, [NOMBRE] varchar(50) COLLATE NOCASE NULL, "
         "[NOTA] text COLLATE NOCASE, [FOTO] blob, [IMPORTE] money CONSTRAINT DF_T_IMPORTE DEFAULT ((0)), [ALTA] datetime "
         "DEFAULT (getdate()))"},
        {"CREATE TABLE #t (A char(2) NOT NULL PRIMARY KEY, B int REFERENCES dbo.U (ID) ON DELETE CASCADE, "
         "CONSTRAINT CK CHECK (B > 0), UNIQUE (B))",
         "CREATE TEMP TABLE \"#t\" (A char(2) COLLATE NOCASE NOT NULL PRIMARY KEY, B int REFERENCES U (ID) ON DELETE "
         "CASCADE, CONSTRAINT CK CHECK (B > 0), UNIQUE (B))"},
        {"CREATE TABLE T (A int, B int, CONSTRAINT PK PRIMARY KEY NONCLUSTERED (A, B))",
         "CREATE TABLE T (A int, B int, CONSTRAINT PK PRIMARY KEY (A, B))"},
        {"CREATE VIEW dbo.V AS SELECT TOP 100 PERCENT a FROM T with(nolock) ORDER BY a",
         "CREATE VIEW V AS SELECT a FROM T ORDER BY a"},
        {"CREATE VIEW V (x) WITH SCHEMABINDING AS SELECT a FROM dbo.T WITH CHECK OPTION", "CREATE VIEW V (x) AS SELECT a FROM T"},
        {"CREATE UNIQUE NONCLUSTERED INDEX IX_T ON dbo.T (A ASC, B) INCLUDE (C) WITH (FILLFACTOR = 90) ON [PRIMARY]",
         "CREATE UNIQUE INDEX IX_T ON T (A ASC, B)"},
        {"CREATE INDEX IX ON T (A) WHERE A > 0", "CREATE INDEX IX ON T (A) WHERE A > 0"},
        {"DROP INDEX T.IX_T", "DROP INDEX IX_T"},
        {"DROP INDEX IX_U ON dbo.U", "DROP INDEX IX_U"},
        {"DROP TABLE dbo.A, B", "DROP TABLE A; DROP TABLE B"},
        {"DROP VIEW IF EXISTS V", "DROP VIEW IF EXISTS V"},
        {"DROP TABLE #tmp", "DROP TABLE \"#tmp\""},
        {"ALTER TABLE T ADD B varchar(10) NULL DEFAULT 'x' WITH VALUES", "ALTER TABLE T ADD COLUMN B varchar(10) COLLATE NOCASE NULL DEFAULT 'x'"},
        {"ALTER TABLE T DROP COLUMN A, B", "ALTER TABLE T DROP COLUMN A; ALTER TABLE T DROP COLUMN B"},
    });
}

TEST(TraductorSQL, CortaElLoteEnSentencias)
{
    // Solo CR entre sentencias, y sin nada entre ellas.
    auto l = TraducirLote("INSERT INTO T VALUES (1)\rINSERT INTO T VALUES (2)UPDATE T SET A = 3\rSELECT 1");
    // A new statement starts at its keyword, not at a separator. "VALUES (2)UPDATE" is cut between
    // the parenthesis and the word, and a lone carriage return counts as a line end.
    EXPECT_TXT(Originales(l), QStringList({"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)", "UPDATE T SET A = 3", "SELECT 1"}));
    // ";", GO en su línea, comentarios y literales con palabras de sentencia.
    l = TraducirLote("SELECT 'a;b\r\nGO\r\nINSERT';; SELECT 2 -- DELETE\r\nGO\r\n/* UPDATE */ SELECT 3\nGO");
    // The semicolon, GO and INSERT inside the literal belong to the first statement. Outside it,
    // the double semicolon adds no empty entry, GO is consumed as a separator, and comments around
    // a statement are left out of its source text.
    EXPECT_TXT(Originales(l), QStringList({"SELECT 'a;b\r\nGO\r\nINSERT'", "SELECT 2", "SELECT 3"}));
    // Lo que continúa la sentencia no la corta.
    l = TraducirLote("INSERT INTO T (A) SELECT B FROM U UNION ALL SELECT C FROM V\n"
                     "UPDATE T SET A = (SELECT MAX(B) FROM U) WHERE A IN (SELECT A FROM V)\n"
                     "ALTER TABLE T ADD CONSTRAINT X DEFAULT 0 FOR A\n"
                     "ALTER TABLE T DROP COLUMN Z\n"
                     "DROP TABLE IF EXISTS W\n"
                     "SELECT CASE WHEN A = 1 THEN 'x' ELSE 'y' END FROM T\n"
                     "CREATE VIEW V2 AS SELECT 1 AS uno\n"
                     "SET NOCOUNT ON SELECT 4");
    // Statement keywords also occur inside other statements, so the cut depends on what came
    // before: SELECT after INSERT, UNION, an opening parenthesis or CREATE VIEW ... AS continues
    // the statement, as does DROP after ALTER TABLE. After SET NOCOUNT ON, however, a SELECT on
    // the same line begins a new one.
    EXPECT_TXT(Originales(l), QStringList({"INSERT INTO T (A) SELECT B FROM U UNION ALL SELECT C FROM V",
                                          "UPDATE T SET A = (SELECT MAX(B) FROM U) WHERE A IN (SELECT A FROM V)",
                                          "ALTER TABLE T ADD CONSTRAINT X DEFAULT 0 FOR A", "ALTER TABLE T DROP COLUMN Z",
                                          "DROP TABLE IF EXISTS W", "SELECT CASE WHEN A = 1 THEN 'x' ELSE 'y' END FROM T",
                                          "CREATE VIEW V2 AS SELECT 1 AS uno", "SET NOCOUNT ON", "SELECT 4"}));
    // Comments, blanks and stray semicolons yield no entries at all, so callers must be ready for
    // an empty list before they read its first element.
    EXPECT_TRUE(TraducirLote("  -- solo un comentario\r\n ; ").isEmpty());
}

// Transaction commands and session options do not become SQL. They come back with a class and an
// empty text, and whoever runs the batch acts on the class, as Correr does further down when it
// supplies BEGIN, COMMIT or ROLLBACK itself.
TEST(TraductorSQL, TransaccionesYOpcionesSinEjecucion)
{
    const auto l = TraducirLote("BEGIN TRANSACTION \r\r INSERT INTO T VALUES (1)\r"
                                "SET NOCOUNT ON\rSET ANSI_WARNINGS OFF\rSET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\r"
                                "SET XACT_ABORT ON\rSET IDENTITY_INSERT T ON\rSET DATEFIRST 7\rPRINT 'hola'\r"
                                "COMMIT TRANSACTION\rBEGIN TRAN nombre\rROLLBACK TRAN nombre\rCOMMIT");
    QList<Clase> clases;
    for (const auto& s : l) {
        EXPECT_TRUE(s.error.isEmpty()) << s.original.toStdString() << ": " << s.error.toStdString();
        // Anything but a normal statement must have no SQL. Code that simply ran the text of every
        // entry would then do nothing for an option, instead of sending SQLite a command it does
        // not know.
        if (s.clase != Clase::Normal) {
            EXPECT_TRUE(s.sql.isEmpty()) << s.original.toStdString();
        }
        clases << s.clase;
    }
    EXPECT_EQ(clases, QList<Clase>({Clase::IniciarTransaccion, Clase::Normal, Clase::Omitida, Clase::Omitida, Clase::Omitida,
                                    Clase::Omitida, Clase::Omitida, Clase::Omitida, Clase::Omitida,
                                    Clase::ConfirmarTransaccion, Clase::IniciarTransaccion, Clase::DeshacerTransaccion,
                                    Clase::ConfirmarTransaccion}));
    EXPECT_TXT(l[0].original, "BEGIN TRANSACTION");
    EXPECT_TXT(l[10].original, "BEGIN TRAN nombre");
    // cuentaFilas separates statements whose affected rows matter to the caller from those that
    // only manage state. The INSERT counts and the BEGIN does not.
    EXPECT_TRUE(l[1].cuentaFilas);
    EXPECT_FALSE(l[0].cuentaFilas);
}

// Batch variables live as rows of variables_tsql, keyed by the name in lower case and without the
// @, so @N and @n are the same variable. DECLARE writes the row, an assignment updates it, and
// each read turns into a subquery on that row.
TEST(TraductorSQL, VariablesDelLoteEnLaTablaTemporal)
{
    // Assigned values pass through a conversion to the declared type, which is how '01/02/2024'
    // ends up as a date in @Desde. The SELECT that fills two variables becomes a single UPDATE ...
    // FROM: its subquery computes both values first, using the old @N in its WHERE, and the CASE
    // then gives each row its own. If that subquery returns no rows, the UPDATE touches nothing
    // and the variables keep their values.
    const auto l = TraducirLote("DECLARE @Desde datetime, @N AS int = 5\r\n"
                                "set @Desde = '01/02/2024'\r\n"
                                "SET @N += 1\r\n"
                                "SELECT @N = COUNT(*), @Desde = MAX(FECHA) FROM T WHERE A = @N\r\n"
                                "SELECT * FROM T WHERE FECHA >= @Desde AND B = @n + 1",
                                ConTipos());
    EXPECT_TXT(Sqls(l),
              QStringList({"INSERT OR REPLACE INTO variables_tsql (nombre, valor) VALUES ('desde', NULL); INSERT OR REPLACE "
                           "INTO variables_tsql (nombre, valor) VALUES ('n', TSQL_CONVERTIR('int', 5))",
                           "UPDATE variables_tsql SET valor = TSQL_CONVERTIR('datetime', '01/02/2024') WHERE nombre = 'desde'",
                           "UPDATE variables_tsql SET valor = TSQL_CONVERTIR('int', (SELECT valor FROM variables_tsql WHERE "
                           "nombre = 'n') + (1)) WHERE nombre = 'n'",
                           "UPDATE variables_tsql SET valor = CASE nombre WHEN 'n' THEN s.valor1 WHEN 'desde' THEN s.valor2 END "
                           "FROM (SELECT TSQL_CONVERTIR('int', COUNT(*)) AS valor1, TSQL_CONVERTIR('datetime', MAX(FECHA)) AS "
                           "valor2 FROM T WHERE A = (SELECT valor FROM variables_tsql WHERE nombre = 'n')) AS s WHERE nombre "
                           "IN ('n', 'desde')",
                           "SELECT * FROM T WHERE TSQL_FECHA(FECHA) >= TSQL_FECHA((SELECT valor FROM variables_tsql WHERE "
                           "nombre = 'desde')) AND B = (SELECT valor FROM variables_tsql WHERE nombre = 'n') + 1"}));
    // The first four entries really do write to the database, but only to the variables table.
    // Counting those rows would report changes that the batch's author never made to their own
    // tables, so only the last SELECT counts.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(l[i].cuentaFilas) << i;
    EXPECT_TRUE(l[4].cuentaFilas);

    // Two of these lines hold a valid DECLARE followed by a bad SELECT, so five lines give seven
    // entries. The running sum @s = @s + A is refused because an assignment is translated as one
    // UPDATE with a single value per variable, which has no way to carry a total from one row to
    // the next.
    const auto errores = TraducirLote("SELECT @x\rDECLARE @a int, @a int\rDECLARE @t TABLE (a int)\r"
                                      "DECLARE @s int SELECT @s = @s + A FROM T\rDECLARE @m int SELECT @m = 1, A FROM T");
    EXPECT_TXT(Sqls(errores),
              QStringList({"<error: Debe declarar la variable escalar \"@x\".>",
                           "<error: El nombre de variable '@a' ya se declaró. Los nombres de variable deben ser únicos en un "
                           "lote de consultas o en un procedimiento almacenado.>",
                           "<error: La base embebida no admite variables de tipo TABLE.>",
                           "INSERT OR REPLACE INTO variables_tsql (nombre, valor) VALUES ('s', NULL)",
                           "<error: La base embebida no admite acumular filas en una variable (SELECT @s = @s ... FROM).>",
                           "INSERT OR REPLACE INTO variables_tsql (nombre, valor) VALUES ('m', NULL)",
                           "<error: Una instrucción SELECT que asigna un valor a una variable no debe combinarse con "
                           "operaciones de recuperación de datos.>"}));
}

// When a condition governs more than one statement, it is evaluated once and stored as 1 or 0
// under a name such as '#si1'. Each statement in the branches then tests the stored value.
TEST(TraductorSQL, IfConBloqueYElseGuardaLaCondicion)
{
    // The stored flag matters because the block itself may change what the condition looked at:
    // after UPDATE or DELETE has run, evaluating EXISTS again could send control into the other
    // branch. The first WHERE contains an OR, so it is parenthesised before the flag is added;
    // otherwise the AND would bind only to A = 3 and rows with A = 1 would be updated regardless.
    // An INSERT with VALUES has no WHERE, so it is rewritten as a SELECT that can carry one.
    const auto l = TraducirLote("IF EXISTS (SELECT * FROM T WHERE A = 1)\r\nBEGIN\r\n  UPDATE T SET B = 2 WHERE A = 1 OR A = 3\r\n"
                                "  DELETE FROM U\r\nEND\r\nELSE\r\n  INSERT INTO T (A, B) VALUES (1, 2)\r\nSELECT 'fin'");
    EXPECT_TXT(Sqls(l),
              QStringList({"INSERT OR REPLACE INTO variables_tsql (nombre, valor) VALUES ('#si1', CASE WHEN EXISTS (SELECT * "
                           "FROM T WHERE A = 1) THEN 1 ELSE 0 END)",
                           "UPDATE T SET B = 2 WHERE (A = 1 OR A = 3) AND (SELECT valor FROM variables_tsql WHERE nombre = "
                           "'#si1') = 1",
                           "DELETE FROM U WHERE (SELECT valor FROM variables_tsql WHERE nombre = '#si1') = 1",
                           "INSERT INTO T (A, B) SELECT 1, 2 WHERE (SELECT valor FROM variables_tsql WHERE nombre = '#si1') = 0",
                           "SELECT 'fin'"}));
    EXPECT_TXT(Originales(l), QStringList({"IF EXISTS (SELECT * FROM T WHERE A = 1)", "UPDATE T SET B = 2 WHERE A = 1 OR A = 3",
                                          "DELETE FROM U", "INSERT INTO T (A, B) VALUES (1, 2)", "SELECT 'fin'"}));
    // Storing the flag is bookkeeping, like the variable assignments, and must not add to the
    // affected rows.
    EXPECT_FALSE(l[0].cuentaFilas);

    // Un IF dentro de otro: la rama ELSE del interior también pide la condición exterior.
    const auto anidado = TraducirLote("DECLARE @n int\nIF 1 = 1\n  IF @n IS NULL SET @n = 3\n  ELSE SET @n = 4");
    // The inner flag already includes the outer one, so '#si2' = 1 is enough for the inner THEN.
    // Its 0 is ambiguous, however: it can mean that @n is not null or that the outer IF was false.
    // For that reason the inner ELSE must also require '#si1' = 1. The first entry, the DECLARE,
    // is skipped because the previous test covers it.
    EXPECT_TXT(Sqls(anidado).mid(1),
              QStringList({"INSERT OR REPLACE INTO variables_tsql (nombre, valor) VALUES ('#si1', CASE WHEN 1 = 1 THEN 1 "
                           "ELSE 0 END)",
                           "INSERT OR REPLACE INTO variables_tsql (nombre, valor) VALUES ('#si2', CASE WHEN (SELECT valor "
                           "FROM variables_tsql WHERE nombre = '#si1') = 1 AND (SELECT valor FROM variables_tsql WHERE nombre "
                           "= 'n') IS NULL THEN 1 ELSE 0 END)",
                           "UPDATE variables_tsql SET valor = TSQL_CONVERTIR('int', 3) WHERE nombre = 'n' AND (SELECT valor "
                           "FROM variables_tsql WHERE nombre = '#si2') = 1",
                           "UPDATE variables_tsql SET valor = TSQL_CONVERTIR('int', 4) WHERE nombre = 'n' AND (SELECT valor "
                           "FROM variables_tsql WHERE nombre = '#si1') = 1 AND (SELECT valor FROM variables_tsql WHERE nombre "
                           "= '#si2') = 0"}));

    // IF de una sentencia: SELECT y DELETE llevan la condición; el original empieza en el IF.
    const auto simple = TraducirLote("IF 1 = 0 SELECT A FROM T ORDER BY A\nIF 2 > 1 DELETE T");
    // With a single statement and no ELSE, the condition is used once, so no flag is stored. The
    // SELECT is wrapped whole, ORDER BY included, and the condition is applied outside it: with 1
    // = 0 the result keeps its columns but has no rows.
    EXPECT_TXT(Sqls(simple), QStringList({"SELECT * FROM (SELECT A FROM T ORDER BY A) WHERE 1 = 0", "DELETE FROM T WHERE 2 > 1"}));
    EXPECT_TXT(Originales(simple), QStringList({"IF 1 = 0 SELECT A FROM T ORDER BY A", "IF 2 > 1 DELETE T"}));
}

// Rejected constructs must come back with a message and no SQL, so that nothing half translated
// can be run. The texts are compared exactly, which makes them part of the contract with whatever
// shows them to the user.
TEST(TraductorSQL, LoQueNoSePuedeTraducirVuelveConError)
{
    // The subject of the message follows the nearest cause, not the whole statement: FORMAT is
    // named although DATENAME comes after it, and IF 1 = 1 DROP TABLE T blames the DROP inside the
    // IF. Some forms are refused only in certain positions. TOP is translated in the first SELECT
    // of a UNION but not in the last, where a LIMIT would cut the combined result.
    const Caso casos[] = {
        {"MERGE T USING X ON 1 = 1 WHEN MATCHED THEN DELETE;", "La base embebida no admite MERGE."},
        {"EXEC sp_who", "La base embebida no admite EXEC (procedimientos almacenados dentro de un lote)."},
        {"WHILE 1 = 1 BEGIN DELETE T END", "La base embebida no admite WHILE."},
        {"BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH", "La base embebida no admite BEGIN TRY ... BEGIN CATCH."},
        {"DECLARE c CURSOR FOR SELECT A FROM T", "La base embebida no admite cursores."},
        {"CREATE PROCEDURE p AS SELECT 1 SELECT 2", "La base embebida no admite CREATE PROCEDURE."},
        {"ALTER VIEW V AS SELECT 1", "La base embebida no admite ALTER VIEW."},
        {"ALTER TABLE T ALTER COLUMN A bigint", "La base embebida no admite ALTER TABLE ... ALTER COLUMN."},
        {"ALTER TABLE T ADD CONSTRAINT PK PRIMARY KEY (A)", "La base embebida no admite ALTER TABLE ... ADD CONSTRAINT."},
        {"IF 1 = 1 DROP TABLE T", "La base embebida no admite DROP dentro de un IF."},
        {"IF @@ERROR <> 0 ROLLBACK TRAN", "La base embebida no admite ROLLBACK dentro de un IF."},
        {"SELECT TOP 10 PERCENT * FROM T", "La base embebida no admite SELECT TOP n PERCENT."},
        {"SELECT TOP 5 WITH TIES * FROM T ORDER BY a", "La base embebida no admite SELECT TOP ... WITH TIES."},
        {"SELECT A FROM T UNION ALL SELECT TOP 2 B FROM U", "La base embebida no admite TOP en el último SELECT de una UNION."},
        {"SELECT * FROM T CROSS APPLY fn(T.a)", "La base embebida no admite APPLY."},
        {"SELECT * FROM T PIVOT (SUM(A) FOR B IN ([1])) p", "La base embebida no admite PIVOT."},
        {"SELECT A FROM T FOR XML AUTO", "La base embebida no admite FOR XML / FOR BROWSE."},
        {"SELECT * FROM T ORDER BY A OFFSET 5 ROWS FETCH NEXT 5 ROWS ONLY", "La base embebida no admite OFFSET ... FETCH."},
        {"SELECT FORMAT(GETDATE(), 'd'), DATENAME(month, GETDATE())", "La base embebida no admite la función FORMAT."},
        {"SELECT * FROM INFORMATION_SCHEMA.ROUTINES", "La base embebida no admite INFORMATION_SCHEMA.ROUTINES."},
        {"SELECT @@VERSION", "La base embebida no admite la variable global @@VERSION."},
        {"SELECT A ^ B FROM T", "La base embebida no admite el operador ^ (o exclusivo de bits)."},
        {"SET ROWCOUNT 10", "La base embebida no admite SET ROWCOUNT."},
        {"SET IMPLICIT_TRANSACTIONS ON", "La base embebida no admite SET IMPLICIT_TRANSACTIONS ON."},
        {"USE otra", "La base embebida no admite USE."},
        {"UPDATE T SET A = 1 FROM T INNER JOIN U ON T.x = U.x",
         "La base embebida no admite UPDATE ... FROM con la tabla de destino en el FROM."},
        {"DELETE T FROM T JOIN U ON T.x = U.x", "La base embebida no admite DELETE con un segundo FROM (combinaciones)."},
        {"UPDATE TOP (1) T SET A = 1", "La base embebida no admite UPDATE TOP."},
        {"INSERT INTO T (A) OUTPUT inserted.A VALUES (1)", "La base embebida no admite OUTPUT."},
        {"INSERT INTO T (A, B) VALUES (1)",
         "El número de columnas de la instrucción INSERT no coincide con el de valores de la cláusula VALUES."},
        {"CREATE TABLE T (ID int IDENTITY, C int, PRIMARY KEY (C))",
         "La base embebida no admite IDENTITY en una columna que no es la clave primaria."},
        {"CREATE TABLE T (A int, B AS A * 2)", "La base embebida no admite columnas calculadas."},
        {"CREATE TABLE T (V rowversion)", "La base embebida no admite columnas timestamp/rowversion."},
        {"SELECT CAST(A AS xml) FROM T", "La base embebida no admite el tipo de datos xml."},
        {"SELECT 'sin cerrar", "Falta la comilla de cierre después de la cadena de caracteres 'sin cerrar'."},
        {"SELECT (1 + 2", "Falta el paréntesis de cierre."},
        {"ELSE SELECT 1", "Sintaxis incorrecta cerca de la palabra clave 'ELSE'."},
        {"sp_help T", "Sintaxis incorrecta cerca de 'sp_help'."},
    };
    for (const Caso& c : casos) {
        const auto l = TraducirLote(QString::fromUtf8(c.entrada));
        // Only the first entry is examined, and the number of entries is left open, because some
        // inputs could be cut into more than one. The list must not be empty, since the next lines
        // read position 0.
        ASSERT_FALSE(l.isEmpty()) << c.entrada;
        EXPECT_TXT(l[0].error, QString::fromUtf8(c.salida)) << c.entrada;
        EXPECT_TRUE(l[0].sql.isEmpty()) << c.entrada;
    }
    // El error es de esa sentencia: las demás del lote se traducen.
    const auto l = TraducirLote("UPDATE T SET A = 1\rMERGE T USING X ON 1 = 1 WHEN MATCHED THEN DELETE;\rUPDATE T SET B = 2");
    EXPECT_TXT(Sqls(l), QStringList({"UPDATE T SET A = 1", "<error: La base embebida no admite MERGE.>", "UPDATE T SET B = 2"}));
}

// Divisores y textos de largo declarado: lo que podría fallar en el servidor pasa por la
// función que da su error; los literales que ya se sabe que no fallan quedan como están.
TEST(TraductorSQL, DivisoresYTextosQuePuedenNoCaberLlevanSuComprobacion)
{
    // A divisor is wrapped unless it is a literal other than zero: a / 2 stays, a % 0 does not. In
    // a / -b * c only -b goes inside, so the product keeps its place. For text, the limit is the
    // 50 declared for the target column; 'corto' visibly fits and NULL has no length, so both pass
    // unchanged. INSERT ... SELECT first names its results c1 and c2 in tsql_valores, which lets
    // the second be checked by position, whatever shape the inner SELECT has.
    ComprobarTabla(
        {
            {"SELECT a / b, a / 2, a % 0, a / -b * c, a / (b - 1) FROM X",
             "SELECT a / TSQL_DIVISOR(b), a / 2, a % TSQL_DIVISOR(0), a / TSQL_DIVISOR(-b) * c, a / TSQL_DIVISOR((TSQL_RESTA(b, 1))) FROM X"},
            {"INSERT INTO T (NOMBRE, CODIGO, NUMERO) VALUES ('corto', @@ROWCOUNT, 1 / NUMERO)",
             "INSERT INTO T (NOMBRE, CODIGO, NUMERO) VALUES ('corto', TSQL_LARGO(changes(), 50), 1 / TSQL_DIVISOR(NUMERO))"},
            {"UPDATE T SET NOMBRE = NOMBRE + 'x', CODIGO = NULL WHERE NUMERO = 1",
             "UPDATE T SET NOMBRE = TSQL_LARGO(NOMBRE || 'x', 50), CODIGO = NULL WHERE NUMERO = 1"},
            {"INSERT INTO T (NUMERO, NOMBRE) SELECT 1, NOMBRE FROM U",
             "INSERT INTO T (NUMERO, NOMBRE) WITH tsql_valores(c1, c2) AS (SELECT 1, NOMBRE FROM U) "
             "SELECT c1, TSQL_LARGO(c2, 50) FROM tsql_valores"},
        },
        ConTipos());
}

QString Repetir(const char* pieza, int veces)
{
    return QString::fromUtf8(pieza).repeated(veces);
}

// Pila corta de un hilo secundario: el doble de lo que usa la traducción más honda que se admite
// (cien ISNULL anidados: unos 255 KB; con ASan, que agranda cada marco de la pila, unos 1,4 MB).
#if defined(__SANITIZE_ADDRESS__)
#define PILA_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces AddressSanitizer with a macro of its own, Clang through __has_feature. The query
// sits in a nested #if because a compiler without __has_feature could not parse it as part of a
// combined condition.
#define PILA_CON_ASAN 1
#endif
#endif
#ifdef PILA_CON_ASAN
// About twice the 1.4 MB measured with ASan. If a change to the translator makes its stack frames
// larger, this margin is what shrinks first.
constexpr uint kPilaCorta = 3 * 1024 * 1024;
#else
// About twice the 255 KB of the deepest accepted case. It is far below the usual size of a main
// thread's stack, so a depth limit that works only there will be caught.
constexpr uint kPilaCorta = 512 * 1024;
#endif

// Un anidamiento sin fin no agota la pila: pasado el máximo, la sentencia (y lo que sigue
// del lote, que ya no se puede cortar) falla como en el servidor; por debajo se traduce,
// también en un hilo secundario de pila corta.
TEST(TraductorSQL, ElAnidamientoTieneUnMaximoYFallaComoElServidor)
{
    const QString demasiado = QStringLiteral("Alguna parte de la instrucción SQL está anidada a demasiada profundidad. "
                                             "Vuelva a escribir la consulta o divídala en consultas más pequeñas.");
    // Describes one construct that can nest without end. armar writes the input with a given
    // number of levels, and the rest says what to expect of it. Aggregate initialisation lets a
    // row leave out the last member and take its default.
    struct Anidado
    {
        const char* nombre;
        std::function<QString(int)> armar;
        std::function<QString(int)> traducido; // vacío: no se compara el texto
        bool cortaElLote;                      // IF y BEGIN: lo que sigue ya no se puede cortar
        // Just under the limit for most constructs. The subqueries row lowers it to 47, about
        // half, where one level of input is both a parenthesis and a SELECT.
        int admitido = 95;                     // niveles que se traducen
    };
    // The rows without a second function are checked only for the absence of errors, since their
    // output is not a plain repetition of the input. For parentheses and subqueries the expected
    // output is the input itself, and for ISNULL only the function name changes.
    const Anidado casos[] = {
        {"paréntesis", [](int n) { return "SELECT " + Repetir("(", n) + "1" + Repetir(")", n); },
         [](int n) { return "SELECT " + Repetir("(", n) + "1" + Repetir(")", n); }, false},
        {"ISNULL", [](int n) { return "SELECT " + Repetir("ISNULL(", n) + "1" + Repetir(", 0)", n); },
         [](int n) { return "SELECT " + Repetir("IFNULL(", n) + "1" + Repetir(", 0)", n); }, false},
        {"CASE", [](int n) { return "SELECT " + Repetir("CASE WHEN 1 = 1 THEN ", n) + "1" + Repetir(" END", n); }, {}, false},
        {"subconsultas", [](int n) { return "SELECT " + Repetir("(SELECT ", n) + "1" + Repetir(")", n); },
         [](int n) { return "SELECT " + Repetir("(SELECT ", n) + "1" + Repetir(")", n); }, false, 47},
        {"IF", [](int n) { return Repetir("IF 1 = 1 ", n) + "SELECT 1"; }, {}, true},
        {"BEGIN", [](int n) { return Repetir("BEGIN ", n) + "SELECT 1 " + Repetir("END ", n); }, {}, true},
    };
    for (const Anidado& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both depths are far beyond the limit. The whole input must give a single error entry,
        // which shows that the translator gives up cleanly instead of returning the inner levels
        // as extra statements.
        for (int n : {3000, 2000}) {
            const auto l = TraducirLote(c.armar(n));
            ASSERT_EQ(l.size(), 1);
            EXPECT_TXT(l[0].error, demasiado);
            EXPECT_TRUE(l[0].sql.isEmpty());
        }
        // Lo anterior del lote queda; tras un IF o un BEGIN demasiado hondos, lo que sigue es
        // parte del error.
        const auto l = TraducirLote("SELECT 1\n" + c.armar(3000) + "\nSELECT 2");
        // Parentheses, functions, CASE and subqueries end where the next SELECT begins, so the
        // batch gives three entries. After a run of IF or BEGIN the end of the failed statement
        // cannot be found, and the final SELECT 2 is swallowed by the error, leaving two.
        ASSERT_EQ(l.size(), c.cortaElLote ? 2 : 3);
        EXPECT_TXT(l[0].sql, "SELECT 1");
        EXPECT_TXT(l[1].error, demasiado);
        if (!c.cortaElLote) {
            EXPECT_TXT(l[2].sql, "SELECT 2");
        }
        // Casi el máximo se traduce en un hilo de pila corta.
        QList<SentenciaTraducida> hondo;
        // The lambda captures by reference, so hondo and c must outlive the thread. The test reads
        // hondo only after wait has returned, which means the two threads never use it at the same
        // time.
        QThread* hilo = QThread::create([&] { hondo = TraducirLote(c.armar(c.admitido)); });
        // The stack size has an effect only if it is set before start; later the thread already
        // has its stack.
        hilo->setStackSize(kPilaCorta);
        hilo->start();
        ASSERT_TRUE(hilo->wait(60000));
        delete hilo;
        // An empty list would let the loop below pass without checking anything and would make the
        // read of position 0 invalid. The loop looks at every entry because a nested IF or BEGIN
        // does not have to give exactly one.
        ASSERT_FALSE(hondo.isEmpty());
        for (const SentenciaTraducida& s : hondo)
            EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
        if (c.traducido) {
            EXPECT_TXT(hondo[0].sql, c.traducido(c.admitido));
        }
    }
}

// The single-statement entry point tolerates options around the statement. SET NOCOUNT ON followed
// by a SELECT returns the SELECT, and the option alone returns an entry of class Omitida. Two real
// statements are an error with empty SQL, so the second cannot be lost in silence.
TEST(TraductorSQL, TraducirSentenciaEsperaUnaSola)
{
    EXPECT_TXT(TraducirSentencia("SELECT TOP 1 * FROM T").sql, "SELECT * FROM T LIMIT 1");
    const auto conOpcion = TraducirSentencia("SET NOCOUNT ON; SELECT 1");
    EXPECT_TXT(conOpcion.sql, "SELECT 1");
    EXPECT_EQ(conOpcion.clase, Clase::Normal);
    EXPECT_EQ(TraducirSentencia("SET NOCOUNT ON").clase, Clase::Omitida);
    const auto dos = TraducirSentencia("SELECT 1 SELECT 2");
    EXPECT_TXT(dos.error, "El texto tiene 2 sentencias; aquí se espera una sola.");
    EXPECT_TRUE(dos.sql.isEmpty());
}

// ---------------------------------------------------------------- ejecución en memoria

class TraductorEjecucion : public ::testing::Test
{
protected:
    // Googletest builds a new fixture for each test, so each one starts with its own empty
    // database. The functions have to be registered before any translated text runs, because the
    // output calls names such as TSQL_SUMA that SQLite does not have.
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        QString error;
        ASSERT_TRUE(RegistrarFuncionesSQL(m_db, &error)) << error.toStdString();
        // Pins GETDATE() to 2024-03-15 10:30, which makes expected values that depend on today
        // repeatable: the difference in days from 2024-03-16 is always -1. The call takes no
        // connection, so the setting does not go away with the database and TearDown has to undo
        // it.
        FijarRelojSQL([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)); });
    }

    void TearDown() override
    {
        FijarRelojSQL(nullptr);
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // code that uses m_db directly must finalize what it prepares.
        sqlite3_close(m_db);
    }

    // Tipos declarados de la base, como los da el proveedor.
    OpcionesTraduccion TiposDeLaBase()
    {
        OpcionesTraduccion op;
        // Asks the live database, so the answer depends on which tables exist at the moment of
        // translation. Only "main" is searched: temporary tables such as #copia have no known
        // types here, and neither does a missing table or a column declared without a type. The
        // pointer SQLite returns is its own memory, and fromUtf8 copies the text out of it.
        op.tipoColumna = [this](const QString& tabla, const QString& columna) -> QString {
            const char* declarado = nullptr;
            if (sqlite3_table_column_metadata(m_db, "main", tabla.toUtf8().constData(), columna.toUtf8().constData(),
                                              &declarado, nullptr, nullptr, nullptr, nullptr)
                    != SQLITE_OK
                || !declarado)
                return {};
            return QString::fromUtf8(declarado);
        };
        return op;
    }

    // Corre un lote traducido; deja los errores en m_errores y devuelve las filas del último SELECT.
    QStringList Correr(const QString& lote)
    {
        QStringList filas;
        // The whole batch is translated before its first statement runs. A table created in the
        // same batch is therefore unknown to tipoColumna, and an inserted '2024-03-15' is stored
        // exactly as written, with no time added. Tests that need the types create the table in an
        // earlier call.
        for (const SentenciaTraducida& s : TraducirLote(lote, TiposDeLaBase())) {
            if (!s.error.isEmpty()) {
                // A statement that failed to translate is recorded and the batch goes on with the
                // next one, so a test can see all the errors together when it prints m_errores.
                m_errores << s.error;
                continue;
            }
            QString sql = s.sql;
            // Transaction entries come with empty SQL, so the command is chosen here by class.
            // Omitted options keep their empty text, and the loop below does nothing for them.
            if (s.clase == Clase::IniciarTransaccion)
                sql = "BEGIN";
            else if (s.clase == Clase::ConfirmarTransaccion)
                sql = "COMMIT";
            else if (s.clase == Clase::DeshacerTransaccion)
                sql = "ROLLBACK";
            // resto points into this buffer while the text is consumed, so the bytes must be held
            // in a variable that lives as long as the loop.
            const QByteArray texto = sql.toUtf8();
            const char* resto = texto.constData();
            // One translation can contain several statements joined by semicolons, such as ALTER
            // TABLE ... ADD COLUMN followed by its UPDATE. SQLite prepares one at a time and moves
            // resto to the next. Each is prepared only after the one before it has run, which the
            // UPDATE needs in order to see the new column.
            while (resto && *resto) {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(m_db, resto, -1, &st, &resto) != SQLITE_OK) {
                    m_errores << QString::fromUtf8(sqlite3_errmsg(m_db)) + " <- " + sql;
                    // A failed prepare leaves no statement to finalize. Only the rest of this
                    // translated text is abandoned; the outer loop goes on with the next statement
                    // of the batch.
                    break;
                }
                // SQLite returns success with a null statement when the remaining text is only
                // blanks or comments. Stepping it would be misuse, so the loop moves on.
                if (!st)
                    continue;
                // A statement with result columns is a query, even when it returns no rows.
                // Clearing on that condition means that an empty last SELECT gives an empty list
                // and not the rows of an earlier one, while an INSERT or UPDATE after a query
                // leaves its rows in place.
                const bool consulta = sqlite3_column_count(st) > 0;
                if (consulta)
                    filas.clear();
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    QStringList celdas;
                    // Cells are joined with a bar, and a null is written as the word NULL to tell
                    // it apart from an empty text. A stored text 'NULL' would look the same, so
                    // test data should avoid it.
                    for (int i = 0; i < sqlite3_column_count(st); ++i)
                        celdas << (sqlite3_column_type(st, i) == SQLITE_NULL
                                       ? QStringLiteral("NULL")
                                       : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
                    filas << celdas.join('|');
                }
                // The stepping loop also ends on an error, for instance one raised by a checking
                // function halfway through the rows. The message is read before finalizing, while
                // it still belongs to this failure.
                if (rc != SQLITE_DONE)
                    m_errores << QString::fromUtf8(sqlite3_errmsg(m_db)) + " <- " + sql;
                sqlite3_finalize(st);
            }
        }
        return filas;
    }

    sqlite3* m_db = nullptr;
    // Accumulates over all the calls of one test and is never cleared, which is why a single check
    // at the end is enough to cover every batch that was run.
    QStringList m_errores;
};

TEST_F(TraductorEjecucion, ConsultasDeLecturaDanLasFilasDelServidor)
{
    // The inserts leave ID out and rely on the translated IDENTITY to number the rows 1, 2 and 3,
    // which the later ORDER BY and MAX(ID) depend on.
    Correr("CREATE TABLE TA_CONFIGURACION (CLAVE varchar(50), VALOR varchar(50), ID int IDENTITY(1,1) NOT NULL, "
           "CONSTRAINT PK PRIMARY KEY (ID))\r"
           "INSERT TA_CONFIGURACION (CLAVE, VALOR) VALUES ('uno', 'si')\r"
           "INSERT TA_CONFIGURACION (CLAVE, VALOR) VALUES ('Dos', NULL)\r"
           "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('tres', 'ab')");
    // Taken from the highest ID down: 'tres' gives 'ab' + '/' + 'tr' + 's', and 'Dos' has a null
    // VALOR, so ISNULL puts '-' in front of '/Do' and 's'. The limit of two leaves 'uno' out.
    EXPECT_TXT(Correr("SELECT TOP 2 ISNULL(VALOR, '-') + '/' + LEFT(CLAVE, 2) + RIGHT(CLAVE, 1) AS X "
                     "FROM dbo.TA_CONFIGURACION with(nolock) ORDER BY ID DESC"),
              QStringList({"ab/trs", "-/Dos"}));
    // Comparación sin distinguir mayúsculas en las columnas de texto creadas, y con corchetes.
    EXPECT_TXT(Correr("SELECT [VALOR] FROM TA_CONFIGURACION WHERE CLAVE = 'UNO'"), QStringList({"si"}));
    // 'Dos' matches the range [d-u] only if case is ignored, so the count of 3 checks both the
    // bracket range and the collation. The largest CLAVE is 'uno', and the two added blanks do not
    // count because LEN ignores trailing spaces.
    EXPECT_TXT(Correr("SELECT COUNT(*), MAX(ID), LEN(MAX(CLAVE) + '  ') FROM TA_CONFIGURACION WHERE CLAVE LIKE '[d-u]%'"),
              QStringList({"3|3|3"}));
    // The same + gives three results depending on its operands: a converted number plus 1 is 13, a
    // text with digits plus the number 5 is 10, and two texts are joined into 'ab'.
    EXPECT_TXT(Correr("SELECT CONVERT(varchar(10), '2024-03-05 10:00:00', 103), CAST('12' AS int) + 1, '5' + 5, 'a' + 'b'"),
              QStringList({"05/03/2024|13|10|ab"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

TEST_F(TraductorEjecucion, TextosCalculadosSinDistinguirMayusculasYNumerosYFechasComoAntes)
{
    // The blanks around ' ADMIN ' make the trimming visible, the null name exercises ISNULL, and
    // 9, 10 and 100 sort differently as numbers and as texts. The first date is stored without a
    // time because the table does not exist yet when this batch is translated.
    Correr("CREATE TABLE U (ID int, NOMBRE varchar(20), NUMERO int, IMPORTE decimal(18,2), FECHA datetime)\r"
           "INSERT INTO U VALUES (1, ' ADMIN ', 10, 2.5, '2024-03-15'), (2, 'X', 9, 10, '2024-03-15 10:00:00'), "
           "(3, NULL, 100, 0.5, '2024-03-16 00:00:00')");
    // Each condition is placed in a query over U and the matching IDs are compared. SUBSTRING('
    // ADMIN ', 2, 3) gives 'ADM', which lies between 'adm' and 'ADN' only when case is ignored.
    // The numeric rows guard against the opposite mistake: NUMERO > 9.5 must select 10 and 100 but
    // not 9, which a comparison as text would get wrong.
    const Caso casos[] = {
        {"LTRIM(RTRIM(NOMBRE)) = 'admin'", "1"},
        {"ISNULL(NOMBRE, '') = 'x'", "2"},
        {"ISNULL(NOMBRE, 'nulo') IN ('NULO', 'y')", "3"},
        {"UPPER(NOMBRE) = 'x' OR LEFT(LTRIM(NOMBRE), 3) = 'adm'", "1,2"},
        {"LTRIM(NOMBRE) + '!' = 'admin !' OR CONVERT(varchar(10), NOMBRE) = 'x'", "1,2"},
        {"SUBSTRING(NOMBRE, 2, 3) BETWEEN 'adm' AND 'ADN' OR REPLACE(NOMBRE, 'x', 'y') = 'Y'", "1,2"},
        {"(SELECT MAX(NOMBRE) FROM U) = 'x' AND ID = 1", "1"},
        // Números y fechas: el COLLATE que reciben no cambia la comparación.
        {"CONVERT(varchar(10), NUMERO) = '10' OR LTRIM(NUMERO) = 9", "1,2"},
        {"CASE WHEN NUMERO > 0 THEN NUMERO END > (SELECT 9.5)", "1,3"},
        {"CASE WHEN 1 = 1 THEN IMPORTE END = (SELECT 10)", "2"},
        {"CASE WHEN 1 = 1 THEN FECHA END >= (SELECT '2024-03-15 10:00:00')", "2,3"},
    };
    for (const Caso& c : casos)
        EXPECT_TXT(Correr(QStringLiteral("SELECT ID FROM U WHERE %1 ORDER BY ID").arg(QString::fromUtf8(c.entrada))).join(','),
                  c.salida)
            << c.entrada;
    // Agrupar y ordenar por un texto calculado, también por su alias.
    Correr("CREATE TABLE V (ID int, NOMBRE varchar(20))\rINSERT INTO V VALUES (1, 'b '), (2, 'a'), (3, 'B')");
    // Under NOCASE 'b' and 'B' tie, and ID decides between them, giving a, b, B. Binary order
    // would put 'B' before 'a'. The next two checks use the same tie: descending by position keeps
    // b|1 ahead of B|3, and grouping merges rows 1 and 3 into one group whose smallest ID is 1 and
    // whose count is 2.
    EXPECT_TXT(Correr("SELECT RTRIM(NOMBRE) AS N FROM V ORDER BY N, ID"), QStringList({"a", "b", "B"}));
    EXPECT_TXT(Correr("SELECT RTRIM(NOMBRE), ID FROM V ORDER BY 1 DESC, 2"), QStringList({"b|1", "B|3", "a|2"}));
    EXPECT_TXT(Correr("SELECT MIN(ID), COUNT(*) FROM V GROUP BY RTRIM(NOMBRE) ORDER BY 1"), QStringList({"1|2", "2|1"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();

    // Lo que se supone: con COLLATE NOCASE, números y fechas ISO comparan igual que sin él
    // (la afinidad de la columna se conserva).
    struct Comparacion
    {
        const char* izquierda;
        const char* resto;
        int valor;
    };
    // The expected values are plain SQLite behaviour, some of it surprising: a text literal and a
    // number without column affinity are not equal, so '1' = 1 gives 0, and '10' > '9' is 0
    // because the texts are compared character by character. A value read from a column through a
    // subquery keeps its affinity, so NUMERO = '100' gives 1.
    const Comparacion comparaciones[] = {
        {"1", "= 1.0", 1},
        {"'1'", "= 1", 0},
        {"'10'", "> '9'", 0},
        {"(SELECT IMPORTE FROM U WHERE ID = 2)", "= 10", 1},
        {"(SELECT NUMERO FROM U WHERE ID = 3)", "= '100'", 1},
        {"(SELECT FECHA FROM U WHERE ID = 1)", "< '2024-03-15 00:00:00'", 1},
        {"'2024-03-15 10:00:00'", "> '2024-03-15 09:59:59'", 1},
    };
    // These queries go straight to SQLite without the translator. Each runs with and without
    // COLLATE NOCASE after the left operand and must give the same value both times. If that
    // stopped being true, adding the collation to expressions of unknown type would change their
    // results.
    for (const Comparacion& c : comparaciones)
        for (const char* intercalacion : {"", " COLLATE NOCASE"}) {
            const QByteArray sql = QByteArray("SELECT ") + c.izquierda + intercalacion + ' ' + c.resto;
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW) << sql.constData();
            EXPECT_EQ(sqlite3_column_int(st, 0), c.valor) << sql.constData();
            sqlite3_finalize(st);
        }
}

TEST_F(TraductorEjecucion, FechasGuardadasConYSinHoraSeComparanConLiterales)
{
    // The first row is stored without a time, since the types are not known while this batch is
    // translated. That gives the column the mix of shapes that TSQL_FECHA has to even out before
    // comparing.
    Correr("CREATE TABLE T (ID int, FECHA datetime)\r"
           "INSERT INTO T VALUES (1, '2024-03-15')\r"
           "INSERT INTO T VALUES (2, '2024-03-15 10:00:00')\r"
           "INSERT INTO T VALUES (3, '2024-03-16 00:00:00')");
    // Row 1, stored as a bare date, equals midnight once normalised. Row 2, at ten in the morning
    // of the same day, does not match, as a datetime should behave. The next query widens the
    // range to 23:59 and takes in both.
    EXPECT_TXT(Correr("SELECT ID FROM T WHERE FECHA = '15/03/2024' ORDER BY ID"), QStringList({"1"}));
    EXPECT_TXT(Correr("SELECT ID FROM T WHERE FECHA BETWEEN '15/03/2024' AND '15/03/2024 23:59' ORDER BY ID"),
              QStringList({"1", "2"}));
    // The limit works out to midnight on March 16. Row 3 is exactly that instant, so the strict
    // comparison leaves it out.
    EXPECT_TXT(Correr("SELECT ID FROM T WHERE FECHA < DATEADD(day, 1, '2024-03-15') ORDER BY ID"), QStringList({"1", "2"}));
    EXPECT_TXT(Correr("SELECT ID, DATEDIFF(day, FECHA, GETDATE()) FROM T WHERE FECHA >= '20240316'"), QStringList({"3|-1"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

TEST_F(TraductorEjecucion, IfNotExistsInsertaUnaSolaVez)
{
    // The table is created in its own call so that its column types are already available when the
    // following batch is translated.
    Correr("CREATE TABLE TA_CONFIGURACION (GRUPO varchar(20), CLAVE varchar(50), VALOR varchar(50))");
    const QString lote = "IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'KIROCORE_IDBASE') "
                         "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'KIROCORE_IDBASE', '7')\r"
                         "UPDATE TA_CONFIGURACION SET VALOR = '8' WHERE CLAVE = 'KIROCORE_IDBASE'";
    // In the first pass the INSERT finds no such key and adds '7', which the UPDATE changes to
    // '8'. In the second, the condition folded into the INSERT is false, so no duplicate appears,
    // and the UPDATE writes '8' again. One row with DATOS|8 proves both points.
    Correr(lote);
    Correr(lote);
    EXPECT_TXT(Correr("SELECT GRUPO, VALOR FROM TA_CONFIGURACION"), QStringList({"DATOS|8"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

TEST_F(TraductorEjecucion, IfConBloqueYElseCorreUnaRama)
{
    Correr("CREATE TABLE R (ID varchar(5), DESCRIPCION varchar(20), VECES int)");
    const QString lote = "IF EXISTS (SELECT * FROM R WHERE ID = '01')\r\nBEGIN\r\n"
                         "  UPDATE R SET VECES = VECES + 1 WHERE ID = '01'\r\n"
                         "  UPDATE R SET DESCRIPCION = 'otra vez' WHERE ID = '01'\r\n"
                         "END\r\nELSE\r\n  INSERT INTO R (ID, DESCRIPCION, VECES) VALUES ('01', 'primera', 1)";
    // The first run finds no row: both updates in the block test a flag of 0 and do nothing, and
    // the ELSE inserts the row with VECES at 1. In the next two runs the flag is 1, so the block
    // raises VECES to 2 and then 3, and the ELSE, which wants 0, adds no second row.
    Correr(lote);
    EXPECT_TXT(Correr("SELECT ID, DESCRIPCION, VECES FROM R"), QStringList({"01|primera|1"}));
    Correr(lote);
    Correr(lote);
    EXPECT_TXT(Correr("SELECT ID, DESCRIPCION, VECES FROM R"), QStringList({"01|otra vez|3"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

TEST_F(TraductorEjecucion, VariablesDeclaradasAsignadasYLeidas)
{
    Correr("CREATE TABLE T (A int, NOMBRE varchar(20), FECHA datetime)\r"
           "INSERT INTO T VALUES (1, 'uno', '2024-01-10'), (2, 'dos', '2024-02-10'), (3, 'tres', '2024-03-10')");
    // Traced step by step, @N goes from 1 to 2, so the assignment reads the row with A = 3 and
    // 'tres' is cut to 'tre' by varchar(3). Adding '!' gives four characters and is cut back to
    // 'tre'. The literal '01/02/2024' is read as February 1, and two of the three rows are dated
    // on or after it.
    const QStringList filas = Correr("DECLARE @Desde datetime, @N int = 1, @Nombre varchar(3)\r\n"
                                     "SET @Desde = '01/02/2024'\r\n"
                                     "SET @N += 1\r\n"
                                     "SELECT @Nombre = NOMBRE FROM T WHERE A = @N + 1\r\n"
                                     "IF @N = 2 SET @Nombre = @Nombre + '!'\r\n"
                                     "SELECT @N AS n, @Nombre AS nombre, @Desde AS desde, COUNT(*) AS desdeFecha "
                                     "FROM T WHERE FECHA >= @Desde");
    EXPECT_TXT(filas, QStringList({"2|tre|2024-02-01 00:00:00|2"}));
    // Una asignación desde una consulta sin filas no cambia el valor.
    EXPECT_TXT(Correr("DECLARE @v int = 9\rSELECT @v = A FROM T WHERE A > 100\rSELECT @v"), QStringList({"9"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

TEST_F(TraductorEjecucion, EsquemaCreadoYModificadoComoEnElServidor)
{
    // Rows are inserted both before and after the ALTER TABLE statements, because an added column
    // treats them differently. Activo does not admit nulls, so the old rows take its default of 1.
    Correr("CREATE TABLE [dbo].[T] ([ID] [int] IDENTITY(1,1) NOT NULL, [NOMBRE] [varchar](10) NULL, "
           "CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID] ASC)) ON [PRIMARY]\r"
           "INSERT INTO T (NOMBRE) VALUES ('a')\r"
           "INSERT INTO T (NOMBRE) VALUES ('b')\r"
           "ALTER TABLE dbo.T ADD CamposTotaliza nvarchar(250) Null  CONSTRAINT DF_T_CamposTotaliza DEFAULT (0)\r"
           "ALTER TABLE dbo.T ADD Activo bit Not Null  CONSTRAINT DF_T_Activo DEFAULT (1)\r"
           "INSERT INTO T (NOMBRE) VALUES ('c')");
    // Las filas que ya estaban quedan en Null en la columna que admite nulos; las nuevas toman el valor por omisión.
    EXPECT_TXT(Correr("SELECT ID, NOMBRE, CamposTotaliza, Activo FROM T ORDER BY ID"),
              QStringList({"1|a|NULL|1", "2|b|NULL|1", "3|c|0|1"}));
    // SELECT ... INTO no copia la intercalación: en la copia, los textos distinguen mayúsculas.
    Correr("SELECT ID, NOMBRE INTO #copia FROM T WHERE ID > 1\rDELETE #copia WHERE NOMBRE = 'b'");
    // The copy receives rows 2 and 3, and the DELETE removes the one whose name is exactly 'b'.
    // The text has the same case as the stored value, so it matches even without the column's
    // collation.
    EXPECT_TXT(Correr("SELECT * FROM #copia"), QStringList({"3|c"}));
    Correr("CREATE VIEW dbo.V AS SELECT TOP 100 PERCENT NOMBRE FROM dbo.T ORDER BY NOMBRE DESC\r"
           "CREATE INDEX IX_T ON dbo.T (NOMBRE)\rDROP INDEX T.IX_T\rDROP TABLE #copia");
    // The view keeps its descending order once TOP 100 PERCENT is removed, and the outer TOP 1
    // therefore returns 'c'. This relies on SQLite honouring the ORDER BY inside a view when the
    // outer query has none.
    EXPECT_TXT(Correr("SELECT TOP 1 * FROM V"), QStringList({"c"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

TEST_F(TraductorEjecucion, TransaccionDelLoteConMarcas)
{
    Correr("CREATE TABLE T (A int)");
    // The translator gives no SQL for the transaction commands, so this also exercises the
    // substitution made in Correr. If BEGIN were lost, the two inserts would stay and ROLLBACK
    // would leave an error in m_errores. Only the 3 from the committed batch may remain.
    Correr("BEGIN TRANSACTION \r\r INSERT INTO T VALUES (1)\r INSERT INTO T VALUES (2)\rROLLBACK TRANSACTION");
    Correr("BEGIN TRAN\rINSERT INTO T VALUES (3)\rCOMMIT TRAN");
    EXPECT_TXT(Correr("SELECT A FROM T"), QStringList({"3"}));
    EXPECT_TRUE(m_errores.isEmpty()) << m_errores.join('\n').toStdString();
}

} // namespace
