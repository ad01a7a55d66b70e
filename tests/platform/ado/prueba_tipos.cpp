// Tipos ADO, tamaños y valores que da la base incrustada según el tipo declarado.
#include "BaseDePrueba.h"
#include "platform/ado/sqlite/TiposSQLite.h"

namespace {

using prueba::BaseDePrueba;

class TiposAdo : public BaseDePrueba
{
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The first row gives each type a value and the second, made with DEFAULT VALUES, is NULL
        // throughout because no column declares a default. Tests read the rows in insertion order.
        Crear("CREATE TABLE TIPOS ("
              " C_VARCHAR VARCHAR(25), C_CHAR CHAR(4), C_NVARCHAR NVARCHAR(30), C_NCHAR NCHAR(3),"
              " C_TEXT TEXT, C_NTEXT NTEXT, C_INT INT, C_SMALLINT SMALLINT, C_TINYINT TINYINT,"
              " C_BIGINT BIGINT, C_BIT BIT, C_MONEY MONEY, C_SMALLMONEY SMALLMONEY,"
              " C_NUMERIC NUMERIC(18,4), C_DECIMAL DECIMAL(10,2), C_FLOAT FLOAT, C_REAL REAL,"
              " C_DATETIME DATETIME, C_SMALLDATETIME SMALLDATETIME, C_DATE DATE);"
              "INSERT INTO TIPOS VALUES ('abc', 'AB', 'ñandú', 'xyz', 'largo', 'largo n', 70000, -5, 200,"
              " 5000000000, 1, 12.3456, 2.5, 1234.5678, 99.99, 0.125, 1.5,"
              " '2024-02-29 13:45:10', '2024-03-01 08:30:00', '2024-12-31');"
              "INSERT INTO TIPOS DEFAULT VALUES;");
    }
};

// Los números de ADO que leen los programas, no solo los nombres.
static_assert(ado::adVarChar == 200 && ado::adChar == 129 && ado::adVarWChar == 202 && ado::adWChar == 130);
static_assert(ado::adLongVarChar == 201 && ado::adLongVarWChar == 203 && ado::adInteger == 3 && ado::adSmallInt == 2);
static_assert(ado::adUnsignedTinyInt == 17 && ado::adBigInt == 20 && ado::adBoolean == 11 && ado::adCurrency == 6);
static_assert(ado::adNumeric == 131 && ado::adDouble == 5 && ado::adSingle == 4 && ado::adDBTimeStamp == 135);

// What a field must report for one declared type: its ADO description and the class of Variant its
// value arrives in.
struct Esperado
{
    const char* campo;
    int tipo;
    long tamano;
    // In precision and escala, 255 means that the type has none; a true scale of 0, as in DATE, is
    // a different answer.
    int precision;
    int escala;
    vb::VbVarType clase;
};

TEST_F(TiposAdo, LosTiposDeclaradosDanLosCodigosYTamanosDeAdo)
{
    // Fields are looked up by name, so the order here is free. Some classes are less obvious than
    // the types: BIGINT, NUMERIC and DECIMAL arrive as Double. NTEXT's size is half of TEXT's,
    // because it counts two-byte characters.
    const Esperado casos[] = {
        {"C_VARCHAR", ado::adVarChar, 25, 255, 255, vb::vbString},
        {"C_CHAR", ado::adChar, 4, 255, 255, vb::vbString},
        {"C_NVARCHAR", ado::adVarWChar, 30, 255, 255, vb::vbString},
        {"C_NCHAR", ado::adWChar, 3, 255, 255, vb::vbString},
        {"C_TEXT", ado::adLongVarChar, 2147483647, 255, 255, vb::vbString},
        {"C_NTEXT", ado::adLongVarWChar, 1073741823, 255, 255, vb::vbString},
        {"C_INT", ado::adInteger, 4, 10, 255, vb::vbLong},
        {"C_SMALLINT", ado::adSmallInt, 2, 5, 255, vb::vbInteger},
        {"C_TINYINT", ado::adUnsignedTinyInt, 1, 3, 255, vb::vbByte},
        {"C_BIGINT", ado::adBigInt, 8, 19, 255, vb::vbDouble},
        {"C_BIT", ado::adBoolean, 2, 255, 255, vb::vbBoolean},
        {"C_MONEY", ado::adCurrency, 8, 19, 4, vb::vbCurrency},
        {"C_SMALLMONEY", ado::adCurrency, 8, 10, 4, vb::vbCurrency},
        {"C_NUMERIC", ado::adNumeric, 19, 18, 4, vb::vbDouble},
        {"C_DECIMAL", ado::adNumeric, 19, 10, 2, vb::vbDouble},
        {"C_FLOAT", ado::adDouble, 8, 15, 255, vb::vbDouble},
        {"C_REAL", ado::adSingle, 4, 7, 255, vb::vbSingle},
        {"C_DATETIME", ado::adDBTimeStamp, 16, 23, 3, vb::vbDate},
        {"C_SMALLDATETIME", ado::adDBTimeStamp, 16, 16, 0, vb::vbDate},
        {"C_DATE", ado::adDBTimeStamp, 16, 10, 0, vb::vbDate},
    };
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM TIPOS", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // A column added to the table without an entry here fails at this point instead of going
    // unchecked.
    ASSERT_EQ(rs.Fields.Count(), long(std::size(casos)));
    for (const auto& c : casos) {
        // Adds the column name to the message of a failure inside the loop, which otherwise would
        // not say which entry it was.
        SCOPED_TRACE(c.campo);
        ado::Field& f = rs.Fields[c.campo];
        EXPECT_EQ(f.Name(), QString::fromLatin1(c.campo));
        EXPECT_EQ(f.Type(), c.tipo);
        EXPECT_EQ(f.DefinedSize(), c.tamano);
        EXPECT_EQ(f.Precision(), c.precision);
        EXPECT_EQ(f.NumericScale(), c.escala);
        // The class is checked on the first row because there each column has a value; a Null
        // would hide the type.
        EXPECT_EQ(f.Value().type(), c.clase);
    }
    // La segunda fila: todo Null (no Empty).
    rs.MoveNext();
    for (auto& f : rs.Fields) {
        SCOPED_TRACE(f.Name().toStdString());
        EXPECT_TRUE(f.Value().isNull());
        // A Null has size -1, which keeps it apart from an empty text of length 0.
        EXPECT_EQ(f.ActualSize(), -1);
    }
}

TEST_F(TiposAdo, LosValoresSeLeenConSuClaseDeVariant)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT * FROM TIPOS", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(rs.Fields["C_VARCHAR"].Value().toString(), "abc");
    EXPECT_EQ(rs.Fields["C_NVARCHAR"].Value().toString(), QString::fromUtf8("ñandú"));
    // The size is counted in characters: ñandú has 5, although it takes 7 bytes in UTF-8.
    EXPECT_EQ(rs.Fields["C_NVARCHAR"].ActualSize(), 5);
    // 70000 does not fit in 16 bits, so a Long mistaken for an Integer would show here.
    EXPECT_EQ(rs.Fields["C_INT"].Value().toLongLong(), 70000);
    EXPECT_EQ(rs.Fields["C_SMALLINT"].Value().toInt(), -5);
    // 200 would turn into -56 if TINYINT were read as a signed byte.
    EXPECT_EQ(rs.Fields["C_TINYINT"].Value().toInt(), 200);
    EXPECT_EQ(rs.Fields["C_BIGINT"].Value().toDouble(), 5000000000.0);
    EXPECT_TRUE(rs.Fields["C_BIT"].Value().toBool());
    // The raw form of Currency is an integer scaled by 10000: 12.3456 gives 123456 and 2.5 gives
    // 25000. Comparing it avoids any rounding of a Double.
    EXPECT_EQ(rs.Fields["C_MONEY"].Value().currencyRaw(), 123456);
    EXPECT_EQ(rs.Fields["C_SMALLMONEY"].Value().currencyRaw(), 25000);
    EXPECT_DOUBLE_EQ(rs.Fields["C_NUMERIC"].Value().toDouble(), 1234.5678);
    EXPECT_DOUBLE_EQ(rs.Fields["C_FLOAT"].Value().toDouble(), 0.125);
    EXPECT_EQ(rs.Fields["C_DATETIME"].Value().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(rs.Fields["C_SMALLDATETIME"].Value().toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    // A column with only a date gives midnight as its time.
    EXPECT_EQ(rs.Fields["C_DATE"].Value().toDateTime(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
}

TEST_F(TiposAdo, LasExpresionesSinTipoDeclaradoTomanElTipoDeSusValores)
{
    auto cn = Abrir();
    ado::Recordset rs;
    // SQLite gives no declared type for an expression, so the type has to come from the values.
    // The WHERE leaves out the row of NULLs, and COUNT is 1.
    rs.Open("SELECT COUNT(*) AS N, MAX(C_DATETIME) AS F, MAX(C_VARCHAR) AS T, SUM(C_FLOAT) AS S, "
            "MAX(C_TEXT) AS NADA FROM TIPOS WHERE C_INT IS NOT NULL",
            cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    EXPECT_EQ(rs.Fields["N"].Type(), ado::adInteger);
    EXPECT_EQ(rs.Fields["N"].Value().toInt(), 1);
    // The maximum is stored as plain text; it is recognised as a date by its form.
    EXPECT_EQ(rs.Fields["F"].Type(), ado::adDBTimeStamp);
    EXPECT_EQ(rs.Fields["F"].Value().type(), vb::vbDate);
    EXPECT_EQ(rs.Fields["T"].Type(), ado::adVarChar);
    // Without a declared length the size is that of the value, 3 for 'abc', and not the 25 of the
    // column.
    EXPECT_EQ(rs.Fields["T"].DefinedSize(), 3);
    EXPECT_EQ(rs.Fields["S"].Type(), ado::adDouble);
}

TEST_F(TiposAdo, LosCamposSeBuscanPorNombreSinDistinguirMayusculasYPorPosicion)
{
    auto cn = Abrir();
    ado::Recordset rs;
    rs.Open("SELECT C_VARCHAR AS [Nombre Con Blancos], C_INT FROM TIPOS", cn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    EXPECT_EQ(rs.Fields["nombre con blancos"].Value().toString(), "abc");
    EXPECT_EQ(rs.Fields["NOMBRE CON BLANCOS"].Name(), "Nombre Con Blancos");
    EXPECT_EQ(rs.Fields[1].Name(), "C_INT");
    // Parentheses and square brackets are two spellings of the same lookup.
    EXPECT_EQ(rs.Fields("c_int").Value().toInt(), 70000);
    EXPECT_EQ(prueba::ErrorDe([&] { rs.Fields["NO_EXISTE"]; }), 3265);
    // Positions start at 0, so with two columns the index 2 is already outside and gives the same
    // 3265 as an unknown name.
    EXPECT_EQ(prueba::ErrorDe([&] { rs.Fields[2]; }), 3265);
    rs.Close();

    // Un nombre fuera de ASCII se encuentra igual como literal UTF-8 que como QString.
    rs.Open("SELECT C_INT AS [Año Ñandú] FROM TIPOS", cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // Upper and lower case must also match outside ASCII, Ñ with ñ and Ú with ú, which a
    // byte-by-byte comparison of the UTF-8 would miss.
    EXPECT_EQ(rs.Fields["AÑO ñANDÚ"].Value().toInt(), 70000);
    EXPECT_EQ(rs.Fields("año ñandú").Name(), QString::fromUtf8("Año Ñandú"));
    EXPECT_EQ(rs.Fields.Buscar(QString::fromUtf8("AÑO ÑANDÚ")), 0);
    // Only case is ignored, not accents: u does not match ú.
    EXPECT_EQ(prueba::ErrorDe([&] { rs.Fields["Año Ñandu"]; }), 3265);
}

// Un valor guardado fuera del rango de VB no llega como un número que dio la vuelta: leerlo
// es el error 6 (desbordamiento); los valores en el límite se leen.
TEST_F(TiposAdo, LosValoresFueraDeRangoDesbordanAlLeerlos)
{
    // Money holds a 64-bit integer scaled by 10000, so the largest whole amount is
    // 922337203685477; row 4 sits on that limit and rows 1 to 3 go far beyond it. The dates try
    // huge numbers of both signs, the first and last days of VB's range, and a date stored as a
    // number.
    Crear("CREATE TABLE EXTREMOS (N INTEGER, C_MONEY MONEY, C_DATETIME DATETIME, C_DATE DATE);"
          "INSERT INTO EXTREMOS VALUES (1, 9223372036854775807, 1e300, -1e300);"
          "INSERT INTO EXTREMOS VALUES (2, -9223372036854775808, -1e300, 1e300);"
          "INSERT INTO EXTREMOS VALUES (3, 1e300, 9223372036854775807, 'nan');"
          "INSERT INTO EXTREMOS VALUES (4, 922337203685477, '9999-12-31 23:59:59', '0100-01-01');"
          "INSERT INTO EXTREMOS VALUES (5, -123456789.1234, 2415018.5, '2024-02-29');");
    struct Caso
    {
        int fila;
        const char* campo;
        long error; // 0: se lee
    };
    const Caso casos[] = {
        {1, "C_MONEY", 6}, {1, "C_DATETIME", 6}, {1, "C_DATE", 6},
        {2, "C_MONEY", 6}, {2, "C_DATETIME", 6}, {2, "C_DATE", 6},
        {3, "C_MONEY", 6}, {3, "C_DATETIME", 6},
        {4, "C_MONEY", 0}, {4, "C_DATETIME", 0}, {4, "C_DATE", 0},
        {5, "C_MONEY", 0}, {5, "C_DATETIME", 0}, {5, "C_DATE", 0},
    };
    // The same cases run with the default cursor and with a client one, as both must detect the
    // overflow in the same way.
    for (const bool cursorCliente : {false, true}) {
        auto cn = Abrir();
        ado::Recordset rs;
        if (cursorCliente)
            rs.CursorLocation(ado::adUseClient);
        rs.Open("SELECT * FROM EXTREMOS ORDER BY N", cn, ado::adOpenStatic, ado::adLockReadOnly);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::to_string(c.fila) + " " + c.campo + (cursorCliente ? " cliente" : " servidor"));
            rs.MoveFirst();
            // Move counts from the current row, so MoveFirst has to come before it: row 4 is
            // reached with Move(3).
            rs.Move(c.fila - 1);
            // Open and the moves are outside the lambda: a value out of range must not prevent
            // reaching the row, only reading that field.
            EXPECT_EQ(prueba::ErrorDe([&] { rs.Fields[c.campo].Value(); }), c.error);
        }
        rs.MoveFirst();
        rs.Move(3);
        // 922337203685477 times 10000, just under the 64-bit maximum of 9223372036854775807.
        EXPECT_EQ(rs.Fields["C_MONEY"].Value().currencyRaw(), 9223372036854770000LL);
        EXPECT_EQ(rs.Fields["C_DATETIME"].Value().toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(rs.Fields["C_DATE"].Value().toDateTime(), QDateTime(QDate(100, 1, 1), QTime(0, 0)));
        rs.MoveNext();
        EXPECT_EQ(rs.Fields["C_MONEY"].Value().currencyRaw(), -1234567891234LL);
        // A number in a date column is taken as a Julian day: 2415018.5 is midnight of 30 December
        // 1899, the day zero of VB dates.
        EXPECT_EQ(rs.Fields["C_DATETIME"].Value().toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    }
}

// Un solo lector de tipos declarados para el esquema, CONVERT y el traductor.
TEST(TipoDeclarado, SeLeeUnaVezConSusArgumentosYSuFamilia)
{
    using ado::sqlite::FamiliaTipoSQL;
    // nombre is the name reduced to its common form and escrito the name as it was written, both
    // in lower case and without arguments. They differ for synonyms: "double precision" gives
    // float but keeps its own spelling.
    struct Caso
    {
        const char* texto;
        const char* nombre;
        const char* escrito;
        // -1 means that the argument was not given. MAX is no number either, so it leaves largo at
        // -1 and sets max instead.
        int largo, escala;
        bool max;
        FamiliaTipoSQL familia;
    };
    // The first argument goes to largo even when it is a precision, as in time(7) or
    // numeric(18,4). Blanks around names, parentheses and commas do not count. An unlisted type
    // such as xml keeps its name but has no family, and an empty text is accepted and gives empty
    // names.
    const Caso casos[] = {
        {"varchar(25)", "varchar", "varchar", 25, -1, false, FamiliaTipoSQL::Texto},
        {" NUMERIC ( 18 , 4 ) ", "numeric", "numeric", 18, 4, false, FamiliaTipoSQL::Decimal},
        {"NVARCHAR(MAX)", "nvarchar", "nvarchar", -1, -1, true, FamiliaTipoSQL::Texto},
        {"double precision", "float", "double precision", -1, -1, false, FamiliaTipoSQL::Flotante},
        {"character varying(10)", "varchar", "character varying", 10, -1, false, FamiliaTipoSQL::Texto},
        {"INTEGER", "integer", "integer", -1, -1, false, FamiliaTipoSQL::Entero},
        {"bit", "bit", "bit", -1, -1, false, FamiliaTipoSQL::Bit},
        {"time(7)", "time", "time", 7, -1, false, FamiliaTipoSQL::Fecha},
        {"smallmoney", "smallmoney", "smallmoney", -1, -1, false, FamiliaTipoSQL::Decimal},
        {"xml", "xml", "xml", -1, -1, false, FamiliaTipoSQL::Ninguna},
        {"", "", "", -1, -1, false, FamiliaTipoSQL::Ninguna},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const ado::sqlite::TipoDeclarado t = ado::sqlite::LeerTipoDeclarado(QString::fromUtf8(c.texto));
        EXPECT_EQ(t.nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(t.escrito, QString::fromUtf8(c.escrito));
        EXPECT_EQ(t.largo, c.largo);
        EXPECT_EQ(t.escala, c.escala);
        EXPECT_EQ(t.max, c.max);
        EXPECT_EQ(t.familia, c.familia);
        // Asking for the family straight from the text must agree with the full reading, so that
        // callers of either one classify a column alike.
        EXPECT_EQ(ado::sqlite::FamiliaDeTipoSQL(QString::fromUtf8(c.texto)), c.familia);
    }
}

} // namespace
