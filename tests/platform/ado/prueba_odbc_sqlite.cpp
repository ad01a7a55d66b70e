// El proveedor ODBC de punta a punta con el controlador ODBC de SQLite (SQLite3).
#include "platform/ado/Ado.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own database file, an open connection and an empty table T with columns of
// many types. Tests write through m_cn and, where it matters that data was really saved, read it
// back through a second connection from Abrir.
class OdbcSQLite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts depend on the regional settings, such as the decimal comma in
        // "12,3456", so they are reset before any value is converted.
        vb::RestablecerRegional();
        ASSERT_TRUE(m_dir.isValid());
        m_cadena = "Driver={SQLite3};Database=" + m_dir.filePath("odbc.db");
        m_cn = Abrir();
        // Several tests lean on these constraints: UNIQUE on NOM provokes error 19, AUTOINCREMENT
        // supplies the ID to read back after an insert, and the default of ALTA shows values
        // filled in by the database.
        m_cn->Execute("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NOM VARCHAR(20) NOT NULL UNIQUE,"
                      " C CHAR(5), M MONEY, F DATETIME, D DECIMAL(10,2), B BIT, X FLOAT, N INT, S SMALLINT,"
                      " TX TEXT, NV NVARCHAR(30), DT DATE, ALTA VARCHAR(10) DEFAULT 'nueva')");
    }

    // Each call opens a separate connection to the same file. It cannot see what another
    // connection has not committed yet, which makes it a fair witness of what was saved.
    std::shared_ptr<ado::Connection> Abrir()
    {
        auto cn = ado::Connection::Crear();
        cn->Open(m_cadena);
        return cn;
    }

    // Filas de una consulta como "v1|v2|..." (Null como "NULL").
    QStringList Filas(const QString& sql, const std::shared_ptr<ado::Connection>& cn = {})
    {
        ado::Recordset rs;
        // Without an explicit connection the query runs on m_cn, and so also sees the changes of
        // its own open transaction.
        rs.Open(sql, cn ? cn : m_cn, ado::adOpenStatic, ado::adLockReadOnly);
        QStringList filas;
        while (!rs.EOF()) {
            QStringList celdas;
            // Null gets its own word so that it cannot be confused with an empty string in the
            // joined row.
            for (auto& f : rs.Fields)
                celdas << (f.Value().isNull() ? QStringLiteral("NULL") : f.Value().toString());
            filas << celdas.join('|');
            rs.MoveNext();
        }
        return filas;
    }

    // Número del error que lanza la acción (0 si no lanza).
    static long ErrorDe(const std::function<void()>& accion)
    {
        // Only VbError is turned into a number. Another kind of exception goes through and makes
        // the test fail, instead of passing for "no error".
        try {
            accion();
        } catch (const vb::VbError& e) {
            return e.Number();
        }
        return 0;
    }

    // Members are destroyed in reverse order, so m_cn lets go of its connection before the folder
    // holding the database is removed.
    QTemporaryDir m_dir;
    QString m_cadena;
    std::shared_ptr<ado::Connection> m_cn;
};

TEST_F(OdbcSQLite, TiposYValoresDeLasColumnas)
{
    m_cn->Execute("INSERT INTO T (NOM, C, M, F, D, B, X, N, S, TX, NV, DT) VALUES ('ñandú', 'AB', 12.3456,"
                  " '2024-02-29 13:45:10', 99.99, 1, 0.125, 70000, -5, 'largo', 'úñ', '2024-12-31')");
    // Only NOM is given, so the second row has Null in the columns with neither a default nor an
    // automatic value.
    m_cn->Execute("INSERT INTO T (NOM) VALUES ('vacía')");
    ado::Recordset rs;
    rs.Open("SELECT * FROM T ORDER BY ID", m_cn, ado::adOpenStatic, ado::adLockReadOnly);
    ASSERT_EQ(rs.RecordCount(), 2);

    struct Esperado
    {
        const char* campo;
        int tipo;
        long tamano; // -1: no se mira
        vb::VbVarType clase;
        const char* texto; // CStr con la configuración regional de las pruebas
    };
    // The declared type and the class of the value can differ: D is adNumeric but arrives as a
    // Double. N holds 70000, which does not fit in a 16-bit vbInteger, so it must come as vbLong,
    // while SMALLINT does map to vbInteger. C is CHAR(5) and its two letters come back without
    // padding.
    const Esperado casos[] = {
        {"ID", ado::adInteger, 4, vb::vbLong, "1"},
        {"NOM", ado::adVarChar, 20, vb::vbString, "ñandú"},
        {"C", ado::adChar, 5, vb::vbString, "AB"},
        {"M", ado::adCurrency, 8, vb::vbCurrency, "12,3456"},
        {"F", ado::adDBTimeStamp, 16, vb::vbDate, "29/02/2024 13:45:10"},
        {"D", ado::adNumeric, 19, vb::vbDouble, "99,99"},
        {"B", ado::adBoolean, 2, vb::vbBoolean, "Verdadero"},
        {"X", ado::adDouble, 8, vb::vbDouble, "0,125"},
        {"N", ado::adInteger, 4, vb::vbLong, "70000"},
        {"S", ado::adSmallInt, 2, vb::vbInteger, "-5"},
        {"TX", ado::adLongVarChar, -1, vb::vbString, "largo"},
        {"NV", ado::adVarWChar, 30, vb::vbString, "úñ"},
        {"DT", ado::adDBDate, 6, vb::vbDate, "31/12/2024"},
    };
    for (const auto& c : casos) {
        ado::Field& f = rs.Fields[c.campo];
        EXPECT_EQ(f.Type(), c.tipo) << c.campo;
        if (c.tamano >= 0) {
            EXPECT_EQ(f.DefinedSize(), c.tamano) << c.campo;
        }
        EXPECT_EQ(f.Value().type(), c.clase) << c.campo;
        EXPECT_EQ(f.Value().toString().toStdString(), c.texto) << c.campo;
    }
    // Currency is an integer scaled by 10000, so 12.3456 must be exactly 123456. The raw value
    // reveals a rounding that the formatted text could hide.
    EXPECT_EQ(rs.Fields["M"].Value().currencyRaw(), 123456);

    rs.MoveNext();
    for (const auto& c : casos) {
        const vb::Variant v = rs.Fields[c.campo].Value();
        // QByteArray makes this compare the characters; with two plain const char pointers, ==
        // would compare addresses.
        if (QByteArray(c.campo) == "ID" || QByteArray(c.campo) == "NOM")
            EXPECT_FALSE(v.isNull()) << c.campo;
        else
            EXPECT_TRUE(v.isNull()) << c.campo;
    }
    // ALTA is not in casos because, although the insert left it out, its default keeps it from
    // being Null.
    EXPECT_EQ(rs.Fields["ALTA"].Value().toString(), "nueva");
}

TEST_F(OdbcSQLite, LosErroresTraenEstadoNativoYDescripcion)
{
    // This row makes the second case below a duplicate.
    m_cn->Execute("INSERT INTO T (NOM) VALUES ('a')");
    struct Caso
    {
        const char* sql;
        long nativo;
        const char* descripcion;
    };
    // The native number is SQLite's own result code, 1 for a general error and 19 for a broken
    // constraint, and the driver repeats it in parentheses at the end of the message.
    const Caso casos[] = {
        {"SELECT * FROM NADA", 1, "[SQLite]no such table: NADA (1)"},
        {"INSERT INTO T (NOM) VALUES ('a')", 19, "[SQLite]UNIQUE constraint failed: T.NOM (19)"},
        {"SELEC 1", 1, "[SQLite]near \"SELEC\": syntax error (1)"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ErrorDe([&] { m_cn->Execute(c.sql); }), ado::hrErrorNoEspecificado) << c.sql;
        // Exactly one error on every pass also shows that the error of the previous statement does
        // not pile up.
        ASSERT_EQ(m_cn->Errors.Count(), 1) << c.sql;
        const ado::Error& e = m_cn->Errors[0];
        EXPECT_EQ(e.SQLState(), "HY000") << c.sql;
        EXPECT_EQ(e.NativeError(), c.nativo) << c.sql;
        EXPECT_EQ(e.Description().toStdString(), c.descripcion) << c.sql;
        EXPECT_EQ(e.Source(), "Microsoft OLE DB Provider for ODBC Drivers") << c.sql;
    }
    // La operación siguiente limpia la colección.
    m_cn->Execute("SELECT 1");
    EXPECT_EQ(m_cn->Errors.Count(), 0);
}

// Un lote sigue tras la sentencia que falla, como en el servidor; un ";" dentro de un
// literal no corta la sentencia.
TEST_F(OdbcSQLite, UnLoteSigueTrasLaSentenciaQueFalla)
{
    // Starts at a value no count can have, so the 2 checked below proves that the total is written
    // even though Execute throws. The first and third inserts add one row each and the duplicate
    // adds none.
    long afectadas = -7;
    EXPECT_EQ(ErrorDe([&] {
                  m_cn->Execute("INSERT INTO T (NOM) VALUES ('a;b');\n"
                                "INSERT INTO T (NOM) VALUES ('a;b');\n"
                                "INSERT INTO T (NOM) VALUES ('c')",
                                afectadas);
              }),
              ado::hrErrorNoEspecificado);
    ASSERT_EQ(m_cn->Errors.Count(), 1);
    EXPECT_EQ(m_cn->Errors[0].NativeError(), 19);
    EXPECT_EQ(afectadas, 2);
    EXPECT_EQ(Filas("SELECT NOM FROM T ORDER BY ID"), QStringList({"a;b", "c"}));

    // El primer resultado con filas es el del recordset.
    ado::Recordset rs = m_cn->Execute("UPDATE T SET N = 1; SELECT COUNT(*) AS CUANTAS FROM T WHERE N = 1; SELECT 9");
    // UPDATE returns no rows and is skipped, so the recordset is the COUNT, and the final SELECT 9
    // does not replace it. Both rows received N = 1, hence 2.
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields["CUANTAS"].Value().toInt(), 2);
}

TEST_F(OdbcSQLite, TransaccionesConfirmanYDeshacen)
{
    // BeginTrans returns the nesting level. The rollback takes it back to zero, which is why the
    // next BeginTrans gives 1 again and the nested one 2.
    EXPECT_EQ(m_cn->BeginTrans(), 1);
    m_cn->Execute("INSERT INTO T (NOM) VALUES ('deshecha')");
    m_cn->RollbackTrans();
    EXPECT_EQ(Filas("SELECT NOM FROM T"), QStringList());

    EXPECT_EQ(m_cn->BeginTrans(), 1);
    EXPECT_EQ(m_cn->BeginTrans(), 2);
    m_cn->Execute("INSERT INTO T (NOM) VALUES ('confirmada')");
    m_cn->CommitTrans(); // la interna no confirma nada todavía
    m_cn->CommitTrans();
    // Read through another connection, so the row appears only if the outer commit really reached
    // the file.
    EXPECT_EQ(Filas("SELECT NOM FROM T", Abrir()), QStringList({"confirmada"}));

    // Both commits have brought the level to zero, so there is nothing left to commit or roll back
    // and each call must raise its own error.
    EXPECT_EQ(ErrorDe([&] { m_cn->CommitTrans(); }), ado::hrSinTransaccion);
    EXPECT_EQ(ErrorDe([&] { m_cn->RollbackTrans(); }), ado::hrSinTransaccion);
}

TEST_F(OdbcSQLite, RecordsetActualizableEscribeYRefrescaLaIdentidad)
{
    m_cn->Execute("INSERT INTO T (NOM, N) VALUES ('uno', 1)");
    ado::Recordset rs;
    // The keyset cursor with optimistic locking is what lets this recordset write, unlike the
    // static read-only one in Filas.
    rs.Open("SELECT ID, NOM, N, ALTA FROM T ORDER BY ID", m_cn, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields["NOM"] = vb::Variant("dos");
    rs.Fields["N"] = vb::Variant(2);
    rs.Update();
    // Neither ID nor ALTA was assigned, so Update has to read the new row back from the database.
    // 'uno' took ID 1, which leaves 2 for this one.
    EXPECT_EQ(rs.Fields["ID"].Value().toInt(), 2);
    EXPECT_EQ(rs.Fields["ALTA"].Value().toString(), "nueva");

    rs.MoveFirst();
    rs.Fields["N"] = vb::Variant(10);
    rs.Update();
    // The last row is 'dos', so the delete undoes the insert above and only 'uno' remains, with N
    // changed from 1 to 10.
    rs.MoveLast();
    rs.Delete();
    EXPECT_EQ(Filas("SELECT ID, NOM, N FROM T ORDER BY ID", Abrir()), QStringList({"1|uno|10"}));

    // Un resultado agrupado no tiene tabla donde escribir.
    ado::Recordset agrupado;
    agrupado.Open("SELECT NOM, COUNT(*) AS CUANTOS FROM T GROUP BY NOM", m_cn, ado::adOpenKeyset, ado::adLockOptimistic);
    // Assigning the field is accepted; the lack of a base table only comes out in Update, when
    // there is a row to write.
    agrupado.Fields["NOM"] = vb::Variant("otro");
    EXPECT_EQ(ErrorDe([&] { agrupado.Update(); }), ado::hrErrorNoEspecificado);
    EXPECT_EQ(m_cn->Errors[0].Description(), "Insufficient base table information for updating or refreshing.");

    // Una fila que ya no está como se leyó no se encuentra.
    rs.MoveFirst();
    // The row is deleted behind the back of rs, which still holds its copy. Update then finds no
    // row to change and must report it rather than finish as if it had written.
    m_cn->Execute("DELETE FROM T");
    rs.Fields["N"] = vb::Variant(11);
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), ado::hrFilaNoLocalizada);
}

// Sin clave primaria la fila se ubica por todos sus valores; si dos filas son iguales la
// escritura no toca ninguna.
TEST_F(OdbcSQLite, SinClavePrimariaSeUbicaPorLosValores)
{
    m_cn->Execute("CREATE TABLE CONF (CLAVE VARCHAR(10), VALOR VARCHAR(10), FECHA DATETIME)");
    // The rows cover three ways of matching: 'a' has values in all its columns, 'b' has Nulls,
    // which in SQL never match with "=", and the two 'c' rows cannot be told apart.
    m_cn->Execute("INSERT INTO CONF VALUES ('a', '1', '2024-01-02 03:04:05'); INSERT INTO CONF VALUES ('b', NULL, NULL);"
                  "INSERT INTO CONF VALUES ('c', '3', NULL); INSERT INTO CONF VALUES ('c', '3', NULL)");
    ado::Recordset rs;
    rs.Open("SELECT * FROM CONF ORDER BY CLAVE", m_cn, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.Fields["VALOR"] = vb::Variant("10");
    rs.Update();
    rs.MoveNext();
    rs.Fields["VALOR"] = vb::Variant("20");
    rs.Update();
    rs.MoveNext();
    // The search values of this row fit both 'c' rows. The update must fail and leave both at 3,
    // not change the two or pick one.
    rs.Fields["VALOR"] = vb::Variant("30");
    EXPECT_EQ(ErrorDe([&] { rs.Update(); }), ado::hrErrorNoEspecificado);
    EXPECT_EQ(Filas("SELECT CLAVE, VALOR FROM CONF ORDER BY CLAVE", Abrir()),
              QStringList({"a|10", "b|20", "c|3", "c|3"}));
}

TEST_F(OdbcSQLite, ListasDeEsquema)
{
    m_cn->Execute("CREATE TABLE T_X (A INT)");
    ado::Recordset tablas = m_cn->OpenSchema(ado::adSchemaTables);
    QStringList nombres;
    while (!tablas.EOF()) {
        nombres << tablas.Fields["TABLE_NAME"].Value().toString();
        tablas.MoveNext();
    }
    EXPECT_TRUE(nombres.contains("T"));
    EXPECT_TRUE(nombres.contains("T_X"));

    // "_" no hace de comodín: TAX no entra al pedir T_X.
    m_cn->Execute("CREATE TABLE TAX (B INT)");
    // The restrictions go by position: catalog, schema, table and column, and an empty Variant
    // does not filter. TAX also has one column, so treating "_" as a wildcard would give 2 rows
    // instead of 1.
    ado::Recordset columnas =
        m_cn->OpenSchema(ado::adSchemaColumns, {vb::Variant(), vb::Variant(), vb::Variant("T_X"), vb::Variant()});
    EXPECT_EQ(columnas.RecordCount(), 1);
    // The lower-case "t" finds table T, so the name is compared without regard to case, and the
    // exact column list below shows that T_X and TAX stay out.
    ado::Recordset t = m_cn->OpenSchema(ado::adSchemaColumns, {vb::Variant(), vb::Variant(), vb::Variant("t"), vb::Variant()});
    QStringList lista;
    while (!t.EOF()) {
        lista << t.Fields["COLUMN_NAME"].Value().toString() + ":" + t.Fields["ORDINAL_POSITION"].Value().toString();
        if (t.Fields["COLUMN_NAME"].Value().toString() == "NOM") {
            // The schema reports NOM as adChar, although a recordset over the same column gives
            // adVarChar. The length of 20 is the same in both.
            EXPECT_EQ(t.Fields["DATA_TYPE"].Value().toInt(), ado::adChar);
            EXPECT_EQ(t.Fields["CHARACTER_MAXIMUM_LENGTH"].Value().toInt(), 20);
        }
        t.MoveNext();
    }
    EXPECT_EQ(lista.join(' ').toStdString(),
              "ID:1 NOM:2 C:3 M:4 F:5 D:6 B:7 X:8 N:9 S:10 TX:11 NV:12 DT:13 ALTA:14");
}

TEST_F(OdbcSQLite, FallasProvocadasEnLaConexion)
{
    // Arms a failure for inserts into T that is used up after one hit. It reports hrIntegridad and
    // state 23000, while a real duplicate in SQLite gives the unspecified error and HY000.
    m_cn->Fallas().FallarSentencia("INSERT INTO T", ado::nativoClaveDuplicada, {}, 1);
    EXPECT_EQ(ErrorDe([&] { m_cn->Execute("INSERT INTO T (NOM) VALUES ('x')"); }), ado::hrIntegridad);
    EXPECT_EQ(m_cn->Errors[0].NativeError(), ado::nativoClaveDuplicada);
    EXPECT_EQ(m_cn->Errors[0].SQLState(), "23000");
    m_cn->Execute("INSERT INTO T (NOM) VALUES ('x')"); // la falla era una sola vez

    m_cn->Fallas().PerderEnlace();
    EXPECT_EQ(ErrorDe([&] { m_cn->Execute("SELECT 1"); }), ado::hrErrorNoEspecificado);
    EXPECT_EQ(m_cn->Errors[0].NativeError(), ado::nativoRed);
    // The connection is closed after the lost link so that it can be opened again, with one failed
    // opening armed first.
    m_cn->Close();
    m_cn->Fallas().FallarAperturas(1);
    EXPECT_EQ(ErrorDe([&] { m_cn->Open(m_cadena); }), ado::hrErrorNoEspecificado);
    EXPECT_EQ(m_cn->Errors[0].NativeError(), ado::nativoServidorNoExiste);
    // The single armed failure was spent on the previous attempt, so the same string now opens.
    m_cn->Open(m_cadena);
    // One 'x' means that the provoked failure wrote nothing, and that the later insert outlived
    // the lost link and the reopening.
    EXPECT_EQ(Filas("SELECT NOM FROM T"), QStringList({"x"}));
}

} // namespace
