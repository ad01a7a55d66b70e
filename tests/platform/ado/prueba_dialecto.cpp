// Texto de SQL Server sobre la base incrustada: traducción al ejecutar, vistas del
// catálogo y procedimientos almacenados por Command.
#include "BaseDePrueba.h"
#include "TextosPrueba.h"
#include "ZonaHoraria.h"

namespace {

using prueba::BaseDePrueba;
using prueba::ErrorDe;

// Sends SQL Server text through the ADO classes to an embedded SQLite database and checks the
// rows, affected counts and error objects that come back. Two fixtures seed their tables in SetUp,
// and the tests open a connection with Abrir and run text through a Recordset, the Connection or a
// Command. Failures are caught by ErrorDe, whose result is 0 when nothing was raised, and the
// detail is then read from the connection's Errors list. The stored data is read back with Leer as
// rows of values joined by '|', with NULL written out. Where several cases share a table, they
// rebuild it, restore it, or build on each other in order.
class DialectoAdo : public BaseDePrueba
{
protected:
    // This override replaces the base SetUp, so the base one has to be called explicitly, and
    // before Crear makes its tables.
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // One row is full and the other has NULL in all columns but Campo, so the tests can tell a
        // value from a missing one. NOCASE on Campo lets a lower-case key find its row. The second
        // table maps a procedure name to the statement it stands for, with @Campo as the parameter
        // name inside the text.
        Crear("CREATE TABLE TA_CONFIGURACION (Campo VARCHAR(50) COLLATE NOCASE, Valor VARCHAR(50), ValorAux VARCHAR(50),"
              " FECHA DATETIME);"
              "INSERT INTO TA_CONFIGURACION VALUES ('DeshabilitaBusquedaCodigo', 'si', 'aux', '2024-03-15 10:00:00');"
              "INSERT INTO TA_CONFIGURACION VALUES ('Otro', NULL, NULL, NULL);"
              "CREATE TABLE dervola_procedimientos (NOMBRE VARCHAR(128) PRIMARY KEY COLLATE NOCASE, SENTENCIA TEXT);"
              "INSERT INTO dervola_procedimientos VALUES ('sp1_getCfg',"
              " 'SELECT Valor, ValorAux FROM TA_CONFIGURACION WHERE Campo = @Campo');");
    }
};

TEST_F(DialectoAdo, ElTextoDeSqlServerSeTraduceAlEjecutar)
{
    auto cn = Abrir();
    ado::Recordset rs;
    // The text mixes TOP, ISNULL, '+' between texts, LEFT, GETDATE, the dbo prefix, a nolock hint
    // and a day-first date. The full row is at 10:00 on 15 March, later than the literal's
    // midnight, so it stays; the row with a NULL date drops out. X is then 'si' + '-' + the first
    // five letters of Campo: "si-Desha".
    rs.Open("SELECT TOP 1 ISNULL(Valor, '') + '-' + LEFT(Campo, 5) AS X, GETDATE() AS AHORA "
            "FROM dbo.TA_CONFIGURACION with(nolock) WHERE FECHA >= '15/03/2024' ORDER BY Campo",
            cn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields["X"].Value().toString(), "si-Desha");
    // AHORA is computed, so no column declaration gives it a type. It must still reach the caller
    // as a date, both in the field type and in the Variant, and not as text.
    EXPECT_EQ(rs.Fields["AHORA"].Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs.Fields["AHORA"].Value().type(), vb::vbDate);
}

TEST_F(DialectoAdo, LasVistasDelCatalogoDeSqlServerExisten)
{
    auto cn = Abrir();
    // ORDINAL_POSITION fixes the row order, which matters because the result is compared as an
    // ordered list.
    ado::Recordset rs = cn->Execute("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                                    "WHERE TABLE_SCHEMA = 'dbo' AND TABLE_NAME = 'TA_CONFIGURACION' ORDER BY ORDINAL_POSITION");
    QStringList columnas;
    while (!rs.EOF()) {
        // A date column has no character length, so the view gives NULL there and the test writes
        // "-"; for example FECHA becomes "FECHA datetime -".
        const vb::Variant largo = rs.Fields[2].Value();
        columnas << rs.Fields[0].Value().toString() + " " + rs.Fields[1].Value().toString() + " "
                + (largo.isNull() ? QString("-") : largo.toString());
        rs.MoveNext();
    }
    EXPECT_EQ(columnas, QStringList({"Campo varchar 50", "Valor varchar 50", "ValorAux varchar 50", "FECHA datetime -"}));

    rs = cn->Execute("SELECT name FROM sysobjects WHERE xtype = 'U' AND name = 'TA_CONFIGURACION'");
    EXPECT_EQ(rs.RecordCount(), 1);
    // Counts columns by joining the two views on id, so the ids must agree between them; the table
    // was declared with four columns.
    rs = cn->Execute("SELECT count(*) FROM syscolumns c JOIN sysobjects o ON o.id = c.id WHERE o.name = 'TA_CONFIGURACION'");
    EXPECT_EQ(rs.Fields[0].Value().toInt(), 4);
    rs = cn->Execute("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE'");
    // SetUp created two tables, yet one is listed: the table that holds the procedure texts must
    // stay out of the catalogue that programs see.
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(DialectoAdo, UnaSentenciaQueNoSePuedeTraducirFallaComoErrorDelServidor)
{
    auto cn = Abrir();
    long afectados = 0;
    // The three statements are separated by a bare carriage return. The middle one has no
    // translation, but the updates on both sides of it still run, and the failure is raised for
    // the batch as a whole. Date conversion errors behave differently: they end the batch at once.
    EXPECT_EQ(ErrorDe([&] {
                  cn->Execute("UPDATE TA_CONFIGURACION SET Valor = 'no' WHERE Campo = 'Otro'\r"
                              "MERGE TA_CONFIGURACION USING X ON 1 = 1 WHEN MATCHED THEN DELETE;\r"
                              "UPDATE TA_CONFIGURACION SET ValorAux = 'b' WHERE Campo = 'Otro'",
                              afectados);
              }),
              ado::hrErrorTextoComando);
    // ASSERT and not EXPECT, because the next lines index Errors[0] and need the entry to exist.
    ASSERT_EQ(cn->Errors.Count(), 1);
    EXPECT_EQ(cn->Errors[0].NativeError(), 102);
    EXPECT_EQ(cn->Errors[0].Description(), "La base embebida no admite MERGE.");
    EXPECT_EQ(cn->Errors[0].Source(), "Microsoft OLE DB Provider for SQL Server");
    // The count is filled in even though Execute fails: one row from the first update plus one
    // from the last makes 2.
    EXPECT_EQ(afectados, 2);
    EXPECT_EQ(Leer("SELECT Valor, ValorAux FROM TA_CONFIGURACION WHERE Campo = 'Otro'"), QStringList({"no|b"}));
}

// Lo que el servidor rechaza y SQLite guardaría: un texto más largo que su columna (8152) y
// una división por cero (8134, donde SQLite daría Null). La sentencia falla y no cambia nada.
TEST_F(DialectoAdo, UnTextoQueNoCabeYUnaDivisionPorCeroFallanComoEnElServidor)
{
    const QString truncado = QStringLiteral("String or binary data would be truncated.");
    const QString porCero = QStringLiteral("Divide by zero error encountered.");
    // The seeded row as Leer prints it. A failing case must leave the table exactly like this,
    // with no partial insert or update.
    const QStringList inicial = {"10|AB|xy|0|1.5"};
    // One statement, the native error it must give, and the full table content expected
    // afterwards.
    struct Caso
    {
        const char* sentencia;
        long nativo; // 0: se ejecuta
        QStringList filas;
    };
    // COD holds 4 characters and NOMBRE 5, and the seeded N is 0. The length is checked on the
    // computed value: 'AB' + 'CDE' has 5 characters, 'AB' + 'XYZ' too, and the number 12345
    // becomes 5 digits. In the two-row insert 'ABCD' fits, but 'ABCDEF' makes the whole statement
    // fail. The zero divisors come from a constant, from N, from N * 2 and from the compound '/='.
    const Caso casos[] = {
        {"INSERT INTO LARGOS (ID, COD) VALUES (1, 'ABCDE')", 8152, inicial},
        {"INSERT INTO LARGOS (ID, COD) VALUES (1, 'AB' + 'CDE')", 8152, inicial},
        {"INSERT INTO LARGOS (COD, ID) VALUES ('ABCD', 1), ('ABCDEF', 2)", 8152, inicial},
        {"UPDATE LARGOS SET COD = COD + 'XYZ' WHERE ID = 10", 8152, inicial},
        {"UPDATE LARGOS SET NOMBRE = N'ñandúes' WHERE ID = 10", 8152, inicial},
        {"UPDATE LARGOS SET COD = 12345 WHERE ID = 10", 8152, inicial},
        {"UPDATE LARGOS SET N = 7 / 0 WHERE ID = 10", 8134, inicial},
        {"UPDATE LARGOS SET N = ID % N WHERE ID = 10", 8134, inicial},
        {"UPDATE LARGOS SET X = 7.0 / (N * 2) WHERE ID = 10", 8134, inicial},
        {"UPDATE LARGOS SET N /= N WHERE ID = 10", 8134, inicial},
        {"INSERT INTO LARGOS (ID, X) SELECT 11, 1 / N FROM LARGOS", 8134, inicial},
        {"INSERT INTO LARGOS (ID, COD) SELECT 1, COD + 'XYZ' FROM LARGOS", 8152, inicial},
        // Lo que el servidor acepta sigue igual: blancos finales que sobran se cortan, la
        // división entera trunca, y un divisor que no es cero (o Null) divide.
        {"INSERT INTO LARGOS (ID, COD, NOMBRE) VALUES (1, 'ABCD  ', N'ñandú')", 0, {"1|ABCD|ñandú|NULL|NULL", "10|AB|xy|0|1.5"}},
        {"UPDATE LARGOS SET N = 7 / 2, X = 7.0 / 2, COD = COD + 'CD' WHERE ID = 10", 0, {"10|ABCD|xy|3|3.5"}},
        {"UPDATE LARGOS SET N = 7 % 3, X = X / NULL WHERE ID = 10", 0, {"10|AB|xy|1|NULL"}},
        {"INSERT INTO LARGOS (ID, COD) SELECT ID + 1, COD + 'CD  ' FROM LARGOS", 0, {"10|AB|xy|0|1.5", "11|ABCD|NULL|NULL|NULL"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia);
        // The table is rebuilt for each case, because the accepted statements change rows and the
        // next case expects the seeded row again.
        Crear("DROP TABLE IF EXISTS LARGOS;"
              "CREATE TABLE LARGOS (ID INT, COD VARCHAR(4), NOMBRE NVARCHAR(5), N INT, X FLOAT);"
              "INSERT INTO LARGOS VALUES (10, 'AB', 'xy', 0, 1.5);");
        auto cn = Abrir();
        long afectados = 0;
        // ErrorDe turns the outcome into a number, so accepted and rejected statements follow the
        // same path to the check of the rows below.
        const long error = ErrorDe([&] { cn->Execute(QString::fromUtf8(c.sentencia), afectados); });
        if (c.nativo == 0) {
            EXPECT_EQ(error, 0);
        } else {
            // Truncation and division by zero share this result code; the native number and the
            // description tell them apart.
            EXPECT_EQ(error, ado::hrDatosDesbordados);
            ASSERT_EQ(cn->Errors.Count(), 1);
            EXPECT_EQ(cn->Errors[0].NativeError(), c.nativo);
            EXPECT_EQ(cn->Errors[0].Description(), c.nativo == 8152 ? truncado : porCero);
        }
        // The order is by ID, so a new row 1 is listed before the seeded row 10, and a new row 11
        // after it.
        EXPECT_EQ(Leer("SELECT ID, COD, NOMBRE, N, X FROM LARGOS ORDER BY ID"), c.filas);
    }
    // También al leer: SELECT 1 / 0 no da Null.
    auto cn = Abrir();
    // Nothing is written here, so the check on division has to work in a plain query too, outside
    // INSERT and UPDATE.
    EXPECT_EQ(ErrorDe([&] { cn->Execute("SELECT 1 / 0 AS X"); }), ado::hrDatosDesbordados);
    ASSERT_EQ(cn->Errors.Count(), 1);
    EXPECT_EQ(cn->Errors[0].NativeError(), 8134);
}

TEST_F(DialectoAdo, ProcedimientoAlmacenadoConUnParametroDeEntrada)
{
    auto cn = Abrir();
    ado::Command cmd;
    cmd.ActiveConnection(cn);
    cmd.CommandType(ado::adCmdStoredProc);
    cmd.CommandText("sp1_getCfg");
    // The parameter carries the same name as the @Campo marker in the stored text. Its value is in
    // lower case and still finds 'DeshabilitaBusquedaCodigo' through the column's NOCASE
    // collation.
    cmd.Parameters.Append(cmd.CreateParameter("@Campo", ado::adChar, ado::adParamInput, 50,
                                              vb::Variant("deshabilitabusquedacodigo")));
    ado::Recordset rs = cmd.Execute(nullptr, ado::adOptionUnspecified);
    // BOF is true on an empty recordset, so false here proves that a row came back before the
    // fields are read.
    ASSERT_FALSE(rs.BOF());
    EXPECT_EQ(rs.Fields["Valor"].Value().toString(), "si");
    EXPECT_EQ(rs.Fields["ValorAux"].Value().toString(), "aux");

    // Un valor con comillas no cambia la sentencia.
    cmd.Parameters[0].Value(vb::Variant("x' OR '1' = '1"));
    // The same Command runs again with a new value. Pasted into the text, these quotes would make
    // the condition true for both rows; bound as a value, they match no Campo and the recordset is
    // empty.
    EXPECT_TRUE(cmd.Execute().BOF());

    // The command type is still a stored procedure, so the new text is looked up as a procedure
    // name and is not run as SQL.
    cmd.CommandText("sp_NoExiste");
    EXPECT_EQ(ErrorDe([&] { cmd.Execute(); }), ado::hrErrorTextoComando);
    EXPECT_EQ(cn->Errors[0].NativeError(), 2812);
    EXPECT_EQ(cn->Errors[0].Description(), "Could not find stored procedure 'sp_NoExiste'.");
}

TEST_F(DialectoAdo, LasFilasAfectadasSonSoloLasDelUsuario)
{
    auto cn = Abrir();
    // Run twice below: the first time 'Tercero' is missing and one row goes in, the second time it
    // exists and the count is 0.
    const QString siNoExiste = "IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE Campo = 'Tercero') "
                               "INSERT INTO TA_CONFIGURACION (Campo) VALUES ('Tercero')";
    // The batches run in this order on one connection, and later ones depend on earlier ones. In
    // the first, @v takes the NULL in Otro's Valor, and the UPDATE then writes it to both rows.
    // The count is 2 because DECLARE, SET and the assigning SELECT add nothing. In the fourth, the
    // IF is true, so one row is updated and the DELETE under ELSE does not run. ALTER TABLE
    // affects no rows and reports -1.
    const struct
    {
        QString lote;
        long filas;
    } casos[] = {
        {"DECLARE @v varchar(10) = 'x', @n int\r\nSET @n = 1\r\nSELECT @v = Valor FROM TA_CONFIGURACION WHERE Campo = 'Otro'\r\n"
         "UPDATE TA_CONFIGURACION SET ValorAux = @v",
         2},
        {siNoExiste, 1},
        {siNoExiste, 0},
        {"IF EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE Campo = 'Otro')\r\nBEGIN\r\n"
         "  UPDATE TA_CONFIGURACION SET Valor = 'b' WHERE Campo = 'Otro'\r\nEND\r\nELSE\r\n  DELETE FROM TA_CONFIGURACION",
         1},
        {"ALTER TABLE TA_CONFIGURACION ADD Extra varchar(5) NULL CONSTRAINT DF_Extra DEFAULT 'x'", -1},
    };
    for (const auto& c : casos) {
        // A starting value that no case expects, so a call that leaves the count untouched fails
        // the comparison.
        long afectados = -99;
        cn->Execute(c.lote, afectados);
        EXPECT_EQ(afectados, c.filas) << c.lote.toStdString();
    }
    // Extra is NULL in the three existing rows although its default is 'x'. SQL Server leaves old
    // rows NULL when it adds a nullable column with a default, while a plain SQLite ADD COLUMN
    // would show 'x' in them.
    EXPECT_EQ(Leer("SELECT Campo, Valor, ValorAux, Extra FROM TA_CONFIGURACION ORDER BY Campo"),
              QStringList({"DeshabilitaBusquedaCodigo|si|NULL|NULL", "Otro|b|NULL|NULL", "Tercero|NULL|NULL|NULL"}));
}

// Fechas de una tabla y de una vista sobre ella comparadas con literales: los que el
// servidor lee como fecha dan las filas de la misma comparación de fechas en SQLite; los
// que no, su error 241.
class FechasAdo : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The dates sit around a month change: row 2 is on the evening of 30 November, row 3
        // exactly at midnight on 1 December and row 4 later that day. Some are stored without a
        // time, and row 6 is NULL, so it matches no comparison. The view changes the order and the
        // letter case of the columns, so the date type has to be followed through it to the table.
        Crear("CREATE TABLE VENTAS (ID INT, FECHA DATETIME, CLIENTE VARCHAR(20) COLLATE NOCASE);"
              "INSERT INTO VENTAS VALUES (1, '2026-11-15', 'a'), (2, '2026-11-30 18:00:00', 'b'),"
              " (3, '2026-12-01 00:00:00', 'c'), (4, '2026-12-01 10:30:00', 'd'), (5, '2026-12-20', 'e'), (6, NULL, 'f');"
              "CREATE VIEW VT_VENTAS AS SELECT v.FECHA AS Fecha, v.ID AS Id, v.CLIENTE AS Cliente FROM VENTAS v;");
    }

    // Returns the first column of the result as text, in the order the query gives, whatever that
    // column is; some tests use it for CLIENTE. It catches nothing, so an SQL error reaches the
    // ErrorDe around the call.
    QStringList Ids(const std::shared_ptr<ado::Connection>& cn, const QString& sql)
    {
        ado::Recordset rs;
        rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
        QStringList ids;
        for (; !rs.EOF(); rs.MoveNext())
            ids << rs.Fields[0].Value().toString();
        return ids;
    }
};

TEST_F(FechasAdo, LiteralFrenteAFechaDeTablaOVistaComoEnElServidor)
{
    struct Forma
    {
        const char* literal;
        const char* fecha; // la misma fecha para datetime() de SQLite
    };
    // Eight digits are year, month and day, six are the same with a two-digit year, and four are a
    // year alone, so "2026" means 1 January. Slashes are read day first: "01/12/2026" is 1
    // December. Outer blanks are ignored.
    const Forma aceptadas[] = {
        {"20261201", "2026-12-01"},
        {"20261201 10:30", "2026-12-01 10:30"},
        {"2026-12-01T10:30:00", "2026-12-01 10:30"},
        {"2026-12-01T10:30:00.000", "2026-12-01 10:30"},
        {"2026-11-30", "2026-11-30"},
        {"01/12/2026", "2026-12-01"},
        {"  30/11/2026 18:00 ", "2026-11-30 18:00"},
        {"261201", "2026-12-01"},
        {"2026", "2026-01-01"},
        {"", "1900-01-01"},
    };
    // Antes de 1900: como texto quedaría después de '' (la fecha vacía es 1900-01-01).
    Crear("INSERT INTO VENTAS VALUES (90, '1899-12-31', 'g');");
    auto cn = Abrir();
    for (const Forma& f : aceptadas) {
        SCOPED_TRACE(f.literal);
        const QString literal = QString::fromUtf8(f.literal);
        // SQLite itself works out the expected rows. datetime() on both sides brings dates with
        // and without a time to one form; for 1 December this gives rows 3, 4 and 5.
        const QStringList esperadas =
            Leer(QString("SELECT ID FROM VENTAS WHERE datetime(FECHA) >= datetime('%1') ORDER BY ID").arg(f.fecha).toUtf8());
        // If datetime() could not read f.fecha it would give NULL and no rows, and two empty lists
        // would compare as equal. This check rules that out.
        ASSERT_FALSE(esperadas.isEmpty());
        EXPECT_EQ(Ids(cn, "SELECT Id FROM VT_VENTAS with(nolock) WHERE Fecha >= '" + literal + "' ORDER BY Id"), esperadas);
        // The same condition with the literal on the left and the operator turned round, on the
        // table and not the view; it must select the same rows.
        EXPECT_EQ(Ids(cn, "SELECT ID FROM VENTAS WHERE '" + literal + "' <= FECHA ORDER BY ID"), esperadas);
        // Row 90 is what makes the empty literal tell here: only 1899-12-31 lies before
        // 1900-01-01.
        EXPECT_EQ(Ids(cn, "SELECT Id FROM VT_VENTAS WHERE Fecha < '" + literal + "' ORDER BY Id"),
                  Leer(QString("SELECT ID FROM VENTAS WHERE datetime(FECHA) < datetime('%1') ORDER BY ID").arg(f.fecha).toUtf8()));
        // This list may be empty and is not checked for it: at midnight on 30 November there is no
        // row, since row 2 is at 18:00.
        const QStringList iguales =
            Leer(QString("SELECT ID FROM VENTAS WHERE datetime(FECHA) = datetime('%1') ORDER BY ID").arg(f.fecha).toUtf8());
        EXPECT_EQ(Ids(cn, "SELECT Id FROM VT_VENTAS WHERE Fecha IN ('" + literal + "') ORDER BY Id"), iguales);
    }
    // The two ends are written in different forms and each is read on its own. 23:59 on the 30th
    // takes in row 2 at 18:00 and leaves out row 3 at the next midnight.
    EXPECT_EQ(Ids(cn, "SELECT Id FROM VT_VENTAS WHERE Fecha BETWEEN '20261101' AND '30/11/2026 23:59' ORDER BY Id"),
              QStringList({"1", "2"}));

    // Lo que no es fecha es el error 241; la forma de una fecha con un día que no existe, el 242.
    struct Rechazo
    {
        const char* literal;
        long nativo;
    };
    const QString no241 = QStringLiteral("Conversion failed when converting date and/or time from character string.");
    const QString no242 =
        QStringLiteral("The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.");
    // Three digits, seven digits or a letter have no date form and give 241. The rest look like
    // dates but fail on the calendar or the range: there is no month 13, 2025 is not a leap year,
    // and 1700 is before 1753, where datetime starts.
    for (const Rechazo& r : {Rechazo{"026", 241}, {"a", 241}, {"2026120", 241}, {"2026-13-01", 242}, {"31/11/2026", 242},
                             {"2024-02-30", 242}, {"20240230", 242}, {"29/02/2025 10:00", 242}, {"1700-01-01", 242}}) {
        SCOPED_TRACE(r.literal);
        // Each text is tried on the right of a view column and on the left of a table column next
        // to another condition, so the error must not depend on the side or on the rest of the
        // WHERE.
        for (const QString& sql : {QString("SELECT Id FROM VT_VENTAS WHERE Fecha >= '%1'"),
                                   QString("SELECT ID FROM VENTAS WHERE CLIENTE = 'a' AND '%1' < FECHA")}) {
            EXPECT_EQ(ErrorDe([&] { Ids(cn, sql.arg(r.literal)); }), ado::hrConversion);
            // The connection is shared by all the cases, so a count of 1 also means that errors of
            // earlier statements do not pile up.
            ASSERT_EQ(cn->Errors.Count(), 1);
            EXPECT_EQ(cn->Errors[0].NativeError(), r.nativo);
            EXPECT_EQ(cn->Errors[0].Description(), r.nativo == 241 ? no241 : no242);
            EXPECT_EQ(cn->Errors[0].SQLState(), r.nativo == 241 ? "22007" : "22008");
            EXPECT_EQ(cn->Errors[0].Source(), "Microsoft OLE DB Provider for SQL Server");
        }
    }
}

// Un mismo error de fecha se lee igual venga de donde venga: un literal frente a una fecha (el
// parámetro de una consulta), CONVERT y CAST, DATEADD, o un valor para una columna de fecha.
// Cada camino guarda su número nativo.
TEST_F(FechasAdo, UnMismoErrorDeFechaSeLeeIgualEnCadaCamino)
{
    const QString no241 = QStringLiteral("Conversion failed when converting date and/or time from character string.");
    const QString no242 =
        QStringLiteral("The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.");
    // The native number and the message vary separately: 1010 occurs with both texts, so the case
    // needs a flag of its own to choose the message.
    struct Caso
    {
        const char* sql;
        long nativo;
        bool fueraDeRango;
    };
    // The first five have the shape of a date with a day or month that does not exist, the others
    // are no date at all. Comparisons and column values give 242 or 241; CONVERT, CAST, DATEADD
    // and YEAR give 1010 for both kinds.
    const Caso casos[] = {
        {"SELECT Id FROM VT_VENTAS WHERE Fecha >= '31/02/2026'", 242, true},
        {"SELECT CONVERT(datetime, '31/02/2026', 103)", 1010, true},
        {"SELECT CAST('2026-02-31' AS datetime)", 1010, true},
        {"INSERT INTO VENTAS (ID, FECHA) VALUES (7, '31/02/2026')", 242, true},
        {"UPDATE VENTAS SET FECHA = '2026-13-01' WHERE ID = 1", 242, true},
        {"SELECT Id FROM VT_VENTAS WHERE Fecha >= 'abc'", 241, false},
        {"SELECT CONVERT(datetime, 'abc')", 1010, false},
        {"SELECT DATEADD(day, 1, 'abc')", 1010, false},
        {"SELECT YEAR('abc')", 1010, false},
        {"INSERT INTO VENTAS (ID, FECHA) VALUES (7, 'abc')", 241, false},
    };
    auto cn = Abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ErrorDe([&] { cn->Execute(QString::fromUtf8(c.sql)); }), ado::hrConversion);
        EXPECT_EQ(cn->Errors.Count(), 1);
        // The count is checked with EXPECT and guarded here, so a case without an error entry does
        // not stop the cases after it.
        if (cn->Errors.Count() > 0) {
            EXPECT_TXT(cn->Errors[0].Description(), c.fueraDeRango ? no242 : no241);
            EXPECT_EQ(cn->Errors[0].NativeError(), c.nativo);
        }
    }
    // Neither INSERT of row 7 left anything behind, and the next line shows that the rejected
    // UPDATE did not touch row 1.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM VENTAS"), QStringList({"6"}));
    EXPECT_EQ(Leer("SELECT FECHA FROM VENTAS WHERE ID = 1"), QStringList({"2026-11-15"}));
}

// Un error de conversión de fechas termina el lote como en el servidor: lo que sigue no corre y
// la transacción abierta se deshace sin llegar a su COMMIT; sin transacción, lo anterior queda.
TEST_F(FechasAdo, UnErrorDeFechaTerminaElLote)
{
    // One connection serves all the batches, so a transaction left open by one of them would
    // disturb the next BEGIN TRAN.
    auto cn = Abrir();
    struct Caso
    {
        const char* lote;
        long nativo; // 0: el lote corre sin error
        QStringList clientes; // los de las filas 1 y 2 después del lote
    };
    // With a transaction, the 'x' already written to row 1 is undone, so the names stay a and b.
    // In the third batch there is none: 'x' stays, and the update to 'z' after the error does not
    // run. In the last batch row 99 does not exist, so the branch with the bad date is skipped,
    // ELSE writes 'z' and the COMMIT is reached.
    const Caso casos[] = {
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = 'x' WHERE ID = 1; UPDATE VENTAS SET CLIENTE = 'y' WHERE FECHA = 'abc';"
         " COMMIT TRAN",
         241, {"a", "b"}},
        {"BEGIN TRANSACTION \r\r\rUPDATE VENTAS SET CLIENTE = 'x' WHERE ID = 1\rDELETE FROM VENTAS WHERE FECHA < '2024-02-30'"
         "\rUPDATE VENTAS SET CLIENTE = 'z' WHERE ID = 2\rCOMMIT TRANSACTION",
         242, {"a", "b"}},
        {"UPDATE VENTAS SET CLIENTE = 'x' WHERE ID = 1; SELECT ID FROM VENTAS WHERE FECHA > 'abc';"
         " UPDATE VENTAS SET CLIENTE = 'z' WHERE ID = 2",
         241, {"x", "b"}},
        // En la rama de un IF que corre, igual; en una que no corre, no hay error.
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = 'x' WHERE ID = 1;"
         " IF EXISTS (SELECT * FROM VENTAS WHERE ID = 2) UPDATE VENTAS SET CLIENTE = 'y' WHERE FECHA = 'abc';"
         " COMMIT TRAN",
         241, {"a", "b"}},
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = 'x' WHERE ID = 1;"
         " IF EXISTS (SELECT * FROM VENTAS WHERE ID = 99) BEGIN UPDATE VENTAS SET CLIENTE = 'y' WHERE FECHA = 'abc' END"
         " ELSE UPDATE VENTAS SET CLIENTE = 'z' WHERE ID = 2; COMMIT TRAN",
         0, {"x", "z"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        const QString lote = QString::fromUtf8(c.lote);
        if (c.nativo) {
            EXPECT_EQ(ErrorDe([&] { cn->Execute(lote); }), ado::hrConversion);
            ASSERT_EQ(cn->Errors.Count(), 1);
            EXPECT_EQ(cn->Errors[0].NativeError(), c.nativo);
        } else {
            cn->Execute(lote);
            // The earlier batches left an error on this same connection, so an empty list shows
            // that a successful run starts clean.
            EXPECT_EQ(cn->Errors.Count(), 0);
        }
        // Lo mismo en otra conexión y en la del lote: no quedó ninguna transacción abierta.
        EXPECT_EQ(Leer("SELECT CLIENTE FROM VENTAS WHERE ID IN (1, 2) ORDER BY ID"), c.clientes);
        EXPECT_EQ(Ids(cn, "SELECT CLIENTE FROM VENTAS WHERE ID IN (1, 2) ORDER BY ID"), c.clientes);
        // The second batch contains a DELETE with an impossible date; the six rows must still be
        // there.
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM VENTAS"), QStringList({"6"}));
        // Puts the seeded names back for the next case. Reading them with Leer also shows that
        // this write was committed and not held in a leftover transaction.
        cn->Execute("UPDATE VENTAS SET CLIENTE = 'a' WHERE ID = 1; UPDATE VENTAS SET CLIENTE = 'b' WHERE ID = 2");
        EXPECT_EQ(Leer("SELECT CLIENTE FROM VENTAS WHERE ID IN (1, 2) ORDER BY ID"), QStringList({"a", "b"}));
    }
}

// Un filtro por fecha da las filas de la misma comparación de valores de calendario, con y sin
// hora, en los fines de mes, el 29 de febrero y los días de cambio de hora de la zona del equipo.
TEST_F(FechasAdo, ElFiltroPorFechaNoDependeDeLaZonaDelEquipo)
{
    // The rows stand in pairs just before and just after a limit: the end of February in a leap
    // year, the end of a year, and the hours around clock changes in March, October and November.
    // In central European time 02:30 on 29 March 2026 does not exist, yet here it is an ordinary
    // stored value. Row 18 is NULL and must not appear.
    Crear("CREATE TABLE BORDES (ID INT, FECHA DATETIME);"
          "INSERT INTO BORDES VALUES (1, '2024-02-28 23:59:59'), (2, '2024-02-29'), (3, '2024-02-29 12:00:00'),"
          " (4, '2024-03-01'), (5, '2024-12-31 23:59:59'), (6, '2025-01-01'), (7, '2026-03-29 01:59:59'),"
          " (8, '2026-03-29 02:00:00'), (9, '2026-03-29 02:30:00'), (10, '2026-03-29 03:00:00'),"
          " (11, '2026-10-25 02:30:00'), (12, '2026-10-25 03:00:00'), (13, '2018-11-03 23:59:59'),"
          " (14, '2018-11-04'), (15, '2018-11-04 00:30:00'), (16, '2018-11-04 01:00:00'), (17, '2026-03-29'),"
          " (18, NULL);");
    struct Filtro
    {
        const char* literal; // como lo escribe el usuario
        const char* iso;     // la misma fecha para datetime() de SQLite
    };
    // The literals fall on stored values or between them: 02:59:59 on 29 March lies between row 9
    // at 02:30 and row 10 at 03:00, so '=' finds nothing while '<' and '>=' split the table there.
    const Filtro filtros[] = {
        {"29/02/2024", "2024-02-29"},           {"29/02/2024 12:00", "2024-02-29 12:00"},
        {"31/12/2024 23:59:59", "2024-12-31 23:59:59"}, {"29/03/2026", "2026-03-29"},
        {"29/03/2026 02:00", "2026-03-29 02:00"}, {"29/03/2026 02:30", "2026-03-29 02:30"},
        {"2026-03-29T02:59:59", "2026-03-29 02:59:59"}, {"25/10/2026 02:30", "2026-10-25 02:30"},
        {"04/11/2018", "2018-11-04"},           {"20181104 00:30", "2018-11-04 00:30"},
    };
    for (const char* zona : prueba::kZonasConYSinCambioDeHora) {
        SCOPED_TRACE(zona);
        // This object lives until the end of the iteration, and the connection is opened after it,
        // so the opening and the queries both happen under the zone being tested.
        const prueba::ZonaHoraria cambio(zona);
        auto cn = Abrir();
        for (const Filtro& f : filtros) {
            SCOPED_TRACE(f.literal);
            for (const char* op : {">=", "<", "="}) {
                // The expected rows come from SQLite's datetime() without a zone modifier, which
                // works on the written date and time and so gives the same answer in each zone.
                const QStringList esperadas = Leer(
                    QString("SELECT ID FROM BORDES WHERE datetime(FECHA) %1 datetime('%2') ORDER BY ID").arg(op, f.iso).toUtf8());
                EXPECT_TXT(Ids(cn, QString("SELECT ID FROM BORDES WHERE FECHA %1 '%2' ORDER BY ID").arg(op, f.literal)),
                           esperadas)
                    << op;
            }
        }
    }
}

// En un comando de texto con parámetros, la condición de un IF de una sola sentencia lee sus
// parámetros: un error de fecha en la rama que corre termina el lote como en la forma con
// BEGIN ... END, y los parámetros que siguen son los suyos aunque la rama no corra.
TEST_F(FechasAdo, ElIfDeUnaSentenciaLeeLosParametrosDelComando)
{
    auto cn = Abrir();
    struct Caso
    {
        const char* lote;
        QList<vb::Variant> valores;
        long nativo; // 0: el lote corre sin error
        QStringList clientes; // los de las filas 1 y 2 después del lote
    };
    // Added to the end of each batch, so the last two values in each case always belong to this
    // UPDATE. They show whether the markers before it were counted correctly.
    const QString resto = QStringLiteral("; UPDATE VENTAS SET CLIENTE = ? WHERE ID = ?; COMMIT TRAN");
    // Values go to the markers from left to right. In the fifth case 'x' goes to row 1, 1 makes
    // the IF true, 'w' goes to row 2 and 'z' to row 1, giving z and w. In the last one the IF is
    // false, but 'w' and 2 still belong to the skipped UPDATE, so the final one gets 'z' and 2,
    // giving x and z.
    const Caso casos[] = {
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = ? WHERE ID = 1; IF ? = 1 UPDATE VENTAS SET CLIENTE = 'y' WHERE FECHA = 'abc'",
         {"x", 1, "z", 2}, 241, {"a", "b"}},
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = ? WHERE ID = 1; IF ? = 1 DELETE FROM VENTAS WHERE FECHA < '2024-02-30'",
         {"x", 1, "z", 2}, 242, {"a", "b"}},
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = ? WHERE ID = 1; IF ? = 1 BEGIN UPDATE VENTAS SET CLIENTE = 'y' WHERE FECHA = 'abc' END",
         {"x", 1, "z", 2}, 241, {"a", "b"}},
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = ? WHERE ID = 1; IF ? = 1 UPDATE VENTAS SET CLIENTE = 'y' WHERE FECHA = 'abc'",
         {"x", 0, "z", 2}, 0, {"x", "z"}},
        // La condición y la sentencia con parámetros propios, cada uno en su lugar.
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = ? WHERE ID = 1; IF ? = 1 UPDATE VENTAS SET CLIENTE = ? WHERE ID = ?",
         {"x", 1, "w", 2, "z", 1}, 0, {"z", "w"}},
        {"BEGIN TRAN; UPDATE VENTAS SET CLIENTE = ? WHERE ID = 1; IF ? = 1 UPDATE VENTAS SET CLIENTE = ? WHERE ID = ?",
         {"x", 0, "w", 2, "z", 2}, 0, {"x", "z"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        // A new Command for each case, because Append adds to the parameters already there and the
        // numbering would shift.
        ado::Command cmd;
        cmd.ActiveConnection(cn);
        cmd.CommandType(ado::adCmdText);
        cmd.CommandText(QString::fromUtf8(c.lote) + resto);
        // The name is empty because position alone links a value to its marker. The type comes
        // from the Variant, so the numbers reach "IF ? = 1" as integers.
        for (const vb::Variant& v : c.valores)
            cmd.Parameters.Append(cmd.CreateParameter("", v.type() == vb::vbString ? ado::adVarChar : ado::adInteger,
                                                      ado::adParamInput, 20, v));
        if (c.nativo) {
            EXPECT_EQ(ErrorDe([&] { cmd.Execute(); }), ado::hrConversion);
            EXPECT_EQ(cn->Errors.Count(), 1);
            if (cn->Errors.Count() > 0)
                EXPECT_EQ(cn->Errors[0].NativeError(), c.nativo);
        } else {
            EXPECT_EQ(ErrorDe([&] { cmd.Execute(); }), 0);
            EXPECT_EQ(cn->Errors.Count(), 0);
        }
        EXPECT_EQ(Leer("SELECT CLIENTE FROM VENTAS WHERE ID IN (1, 2) ORDER BY ID"), c.clientes);
        EXPECT_EQ(Ids(cn, "SELECT CLIENTE FROM VENTAS WHERE ID IN (1, 2) ORDER BY ID"), c.clientes);
        cn->Execute("UPDATE VENTAS SET CLIENTE = 'a' WHERE ID = 1; UPDATE VENTAS SET CLIENTE = 'b' WHERE ID = 2");
    }
}

// Un comentario sin cierre deja todo el lote sin correr: ni lo que viene antes.
TEST_F(FechasAdo, ComentarioSinCierreNoCorreNadaDelLote)
{
    auto cn = Abrir();
    // The second batch opens two comments and closes one, so the outer one is still open at the
    // end. The third would delete all rows and commit before the broken comment is reached, which
    // is why the whole text has to be scanned before the first statement runs.
    for (const char* lote : {"INSERT INTO VENTAS (ID) VALUES (7)\r\nSELECT 1\r\n/*",
                             "INSERT INTO VENTAS (ID) VALUES (7) /* /* */ y sigue",
                             "BEGIN TRAN\r\nDELETE FROM VENTAS\r\nCOMMIT\r\n/* fin"}) {
        SCOPED_TRACE(lote);
        long afectados = -99;
        EXPECT_EQ(ErrorDe([&] { cn->Execute(lote, afectados); }), ado::hrErrorTextoComando);
        ASSERT_EQ(cn->Errors.Count(), 1);
        EXPECT_EQ(cn->Errors[0].NativeError(), 113);
        EXPECT_EQ(cn->Errors[0].Description(), "Missing end comment mark '*/'.");
        EXPECT_EQ(cn->Errors[0].SQLState(), "42000");
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM VENTAS"), QStringList({"6"}));
    }
    // Comentarios anidados y cerrados, y /* dentro de un literal o de corchetes, corren.
    cn->Execute("INSERT INTO VENTAS (ID, CLIENTE) VALUES (7, '/*') /* /* */ */\r\n"
                "INSERT INTO VENTAS (ID, [CLIENTE]) SELECT 8 AS [x/*y], 'z' -- /*");
    EXPECT_EQ(Leer("SELECT ID, CLIENTE FROM VENTAS WHERE ID > 6 ORDER BY ID"), QStringList({"7|/*", "8|z"}));
}

TEST_F(DialectoAdo, ComandoDeTextoConParametrosPosicionales)
{
    auto cn = Abrir();
    ado::Command cmd;
    cmd.ActiveConnection(cn);
    cmd.CommandType(ado::adCmdText);
    cmd.CommandText("UPDATE TA_CONFIGURACION SET ValorAux = ? WHERE Campo = ?");
    // The names "a" and "b" do not occur in the statement. The order of the Append calls decides:
    // the first value goes to SET, the second to WHERE.
    cmd.Parameters.Append(cmd.CreateParameter("a", ado::adVarChar, ado::adParamInput, 50, vb::Variant("nuevo")));
    cmd.Parameters.Append(cmd.CreateParameter("b", ado::adVarChar, ado::adParamInput, 50, vb::Variant("Otro")));
    long afectados = 0;
    cmd.Execute(&afectados);
    EXPECT_EQ(afectados, 1);
    EXPECT_EQ(Leer("SELECT ValorAux FROM TA_CONFIGURACION WHERE Campo = 'Otro'"), QStringList({"nuevo"}));
    // A Command with text but no connection must fail with ADO's own number 3709, before any SQL
    // is run.
    ado::Command sinConexion;
    sinConexion.CommandText("SELECT 1");
    EXPECT_EQ(ErrorDe([&] { sinConexion.Execute(); }), 3709);
}

} // namespace
