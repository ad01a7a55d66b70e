// Sentencia de una consulta: sentencia entera, definición del archivo, sentencia
// opcional, columnas fijas y columnas leídas de la tabla.
#include "tests/lookup/EntornoConsultas.h"

#include "lookup/CondicionBusqueda.h"

namespace {

// The first three fields are what goes in. sentencia is the expected result, and the last two are
// the search column and the condition as they must be after the call, which changes both in place.
// The test of AgregarCondicionBusqueda uses only sql and sentencia.
struct Caso {
    const char* sql;
    const char* where;
    const char* campoBusqueda;
    const char* sentencia;
    const char* campoDespues;
    const char* whereDespues;
};

} // namespace

class ArmarSentencia : public EntornoConsultas
{
protected:
    // The base has to be open before the tables are created, so the inherited SetUp goes first.
    void SetUp() override
    {
        EntornoConsultas::SetUp();
        consultas = Consultas();
        consultas->gUsarMascarasConsultas = true;
        // Each record covers one situation: a single column, no columns, a condition of its own,
        // and VT_CLIENTES twice, where the columns of the second record must never appear in a
        // sentence.
        consultas->gRutaMascaraConsultas = Definiciones(
            Registro("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|") + Registro("MA_UNICA", "|CODIGO|") +
            Registro("MA_VACIA", "") + Registro("MA_CONDICION", "|NOMBRE|CODIGO|", "ACTIVO = 1") +
            Registro("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", "PRECIO1 > 0") +
            Registro("VT_CLIENTES", "|OTRA|COSA|") + Registro("MA_SINORDEN", "||CODIGO|NOMBRE|"));
        // These tables serve the cases whose columns are read from the base. ID is left out of the
        // columns when there are others; T_SOLOID has nothing but ID and FECHAHORA_GRABACION, and
        // its sentence ends up with an asterisk.
        Ejecutar(QStringLiteral("CREATE TABLE T_PRUEBA (ID INTEGER, CODIGO TEXT, NOMBRE TEXT, PRECIO NUMERIC)"));
        Ejecutar(QStringLiteral("CREATE TABLE TA_SELECTORES (ID INTEGER, CODIGO TEXT, DESCRIPCION TEXT)"));
        Ejecutar(QStringLiteral("CREATE TABLE T_SOLOID (ID INTEGER, FECHAHORA_GRABACION DATETIME)"));
    }

    // Calls ArmarSentencia with a marker already in the output, so a test can see whether the call
    // wrote to it. campo and where are references and come back changed; the return value stays in
    // armada for the caller to check.
    QString Armar(const QString& sql, QString& campo, QString& where, const QString& opcional = {})
    {
        QString sentencia = QStringLiteral("(sin armar)");
        armada = consultas->ArmarSentencia(sql, campo, where, opcional, sentencia);
        return sentencia;
    }

    std::unique_ptr<Lib_ClsCons3> consultas;
    bool armada = false;
};

TEST_F(ArmarSentencia, EjemplosBlancoPorBlanco)
{
    // The blanks are compared exactly, including the double ones. VT_CLIENTES without a condition
    // gets Dada_De_Baja = 0, which is not handed back in where; with CODIGO > 10 that filter is
    // absent and where comes back as " (CODIGO > 10) ". V_MA_ARTICULOS is read from
    // VT_MA_ARTICULOS, both as a table name and inside a whole sentence.
    const Caso casos[] = {
        {"VT_CLIENTES", "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY "
         "RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"vt_clientes ", "CODIGO > 10", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (CODIGO > 10)  ORDER BY "
         "RAZON_SOCIAL",
         "RAZON_SOCIAL", " (CODIGO > 10) "},
        {"V_TA_Unidad", "", "", "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad  ORDER BY IdUnidad", "IdUnidad",
         ""},
        {"SELECT CODIGO, NOMBRE FROM V_MA_ARTICULOS", "SUSPENDIDO = 0", "",
         "SELECT CODIGO, NOMBRE FROM VT_MA_ARTICULOS WHERE  (SUSPENDIDO = 0) ", "", " (SUSPENDIDO = 0) "},
        // Una sentencia en minúsculas; un nombre que contiene SELECT es una tabla.
        {"select codigo from vt_clientes", "", "X", "select codigo from vt_clientes", "X", ""},
        {"TA_SELECTORES", "", "", "SELECT TOP 1000 CODIGO,DESCRIPCION FROM TA_SELECTORES  ORDER BY DESCRIPCION",
         "DESCRIPCION", ""},
        // Ya entre paréntesis o de un carácter no se envuelve; con un blanco delante sí.
        {"V_TA_Unidad", "(A = 1)", "", "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad WHERE  (A = 1) ORDER BY IdUnidad",
         "IdUnidad", "(A = 1)"},
        {"V_TA_Unidad", " (A = 1)", "",
         "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad WHERE   ( (A = 1))  ORDER BY IdUnidad", "IdUnidad",
         " ( (A = 1)) "},
        {"V_TA_DEPOSITO", "X", "", "SELECT TOP 1000 Descripcion,Unidad,IdDeposito FROM V_TA_DEPOSITO WHERE  X ORDER BY IdDeposito",
         "IdDeposito", "X"},
        // La definición: sus columnas, la primera manda si no se da otra; la primera de dos gana.
        {"MA_UNICA", "", "CODIGO", "SELECT TOP 1000 CODIGO FROM MA_UNICA  with(nolock)  ORDER BY CODIGO", "CODIGO", ""},
        {"MA_VACIA", "", "ID", "SELECT TOP 1000 * FROM MA_VACIA  with(nolock)  ORDER BY ID", "ID", ""},
        {"MA_SINORDEN", "", "", "SELECT TOP 1000 ,CODIGO,NOMBRE FROM MA_SINORDEN with(nolock) ", "", ""},
        // La condición de la definición y la de quien llama valen las dos.
        {"MA_CONDICION", "", "", "SELECT TOP 1000 NOMBRE,CODIGO FROM MA_CONDICION  with(nolock)  WHERE ACTIVO = 1 ORDER BY NOMBRE",
         "NOMBRE", ""},
        {"MA_CONDICION", "CODIGO > 10", "",
         "SELECT TOP 1000 NOMBRE,CODIGO FROM MA_CONDICION  with(nolock)  WHERE (ACTIVO = 1) AND ( (CODIGO > 10) ) ORDER BY "
         "NOMBRE",
         "NOMBRE", " (CODIGO > 10) "},
        {"V_MA_ARTICULOS", "", "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE PRECIO1 > 0 ORDER BY DESCRIPCION",
         "DESCRIPCION", ""},
        // Sin definición: la sentencia opcional tal cual.
        {"MA_OTRA", "", "C", "SELECT 1", "C", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        QString campo = QString::fromUtf8(c.campoBusqueda);
        QString where = QString::fromUtf8(c.where);
        // Only MA_OTRA, which has no definition, gets an optional sentence; the other cases must
        // work without one.
        const QString opcional = QString::fromUtf8(c.sql) == QLatin1String("MA_OTRA") ? QStringLiteral("SELECT 1") : QString();
        // The call has to come first: it fills armada, campo and where, which the next three
        // checks read.
        EXPECT_EQ(Armar(QString::fromUtf8(c.sql), campo, where, opcional), QString::fromUtf8(c.sentencia));
        EXPECT_TRUE(armada);
        EXPECT_EQ(campo, QString::fromUtf8(c.campoDespues));
        EXPECT_EQ(where, QString::fromUtf8(c.whereDespues));
    }
}

// A single column is not taken as the search column by itself, and with no columns there is
// nothing to choose. The user gets a notice, the call returns false and the output keeps its
// marker. The same two tables work in the previous test because the caller names a column there.
TEST_F(ArmarSentencia, SinColumnaDeBusquedaAvisa)
{
    for (const char* tabla : {"MA_UNICA", "MA_VACIA"}) {
        // The expected message is registered before the call, once per table, since each call
        // shows its own.
        Guion()
            .EsperarMsgBox(ui::vbOK)
            .Texto(QStringLiteral("Debe configurar la consulta para esta tabla"))
            .Titulo(QStringLiteral("Aviso al operador"))
            .Estilo(ui::vbInformation);
        QString campo, where;
        EXPECT_EQ(Armar(QString::fromLatin1(tabla), campo, where), QStringLiteral("(sin armar)"));
        EXPECT_FALSE(armada);
    }
}

TEST_F(ArmarSentencia, ColumnasLeidasDeLaTabla)
{
    // With this off the definitions in the file are not used, even though SetUp has written them.
    consultas->gUsarMascarasConsultas = false;
    // T_PRUEBA is ordered by NOMBRE, the second of its columns, and not by the first as with a
    // definition. A column given by the caller is used as it is, even if the table does not have
    // it.
    const Caso casos[] = {
        {"T_PRUEBA", "", "", "SELECT TOP 1000 CODIGO,NOMBRE,PRECIO FROM T_PRUEBA  ORDER BY NOMBRE", "NOMBRE", ""},
        {"V_MV_TROPA_STOCK", "", "",
         "SELECT TOP 1000 id,idTropa,categoria,secuencia,lado,kg,comprador,fecha,idPlanilla FROM V_MV_TROPA_STOCK  ORDER BY id",
         "id", ""},
        {"T_SOLOID", "", "CODIGO", "SELECT TOP 1000  *  FROM T_SOLOID  ORDER BY CODIGO", "CODIGO", ""},
        {"T_PRUEBA", "CODIGO = 'A'", "", "SELECT TOP 1000 CODIGO,NOMBRE,PRECIO FROM T_PRUEBA WHERE   (CODIGO = 'A')  ORDER BY NOMBRE",
         "NOMBRE", " (CODIGO = 'A') "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        QString campo = QString::fromUtf8(c.campoBusqueda);
        QString where = QString::fromUtf8(c.where);
        const QString sentencia = Armar(QString::fromUtf8(c.sql), campo, where);
        EXPECT_EQ(sentencia, QString::fromUtf8(c.sentencia));
        EXPECT_EQ(campo, QString::fromUtf8(c.campoDespues));
        // La sentencia corre en la base (la columna de búsqueda de quien llama no existe).
        if (QString::fromUtf8(c.campoBusqueda).isEmpty()) {
            EXPECT_NO_THROW(Cnn().Execute(sentencia));
        }
    }
}

TEST_F(ArmarSentencia, LimiteDeFilas)
{
    // Only a usable number replaces the limit: 250 is taken, while zero, a blank and a text fall
    // back to 1000.
    const std::pair<const char*, const char*> casos[] = {{"250", "250"}, {"0", "1000"}, {" ", "1000"}, {"abc", "1000"}};
    for (const auto& [valor, limite] : casos) {
        // The key has to be in upper case in the map, because the lookup in Consultas converts the
        // requested key to upper case before searching.
        auto c = Consultas({{QStringLiteral("TOPCONSART"), QString::fromLatin1(valor)}});
        QString campo, where, sentencia;
        ASSERT_TRUE(c->ArmarSentencia(QStringLiteral("V_TA_Unidad"), campo, where, {}, sentencia));
        EXPECT_EQ(sentencia, QStringLiteral("SELECT TOP %1 Descripcion,IdUnidad FROM V_TA_Unidad  ORDER BY IdUnidad")
                                 .arg(QString::fromLatin1(limite)));
    }
    // Sin configuración alguna.
    Lib_ClsCons3 sinCfg;
    QString campo, where, sentencia;
    ASSERT_TRUE(sinCfg.ArmarSentencia(QStringLiteral("V_TA_Unidad"), campo, where, {}, sentencia));
    EXPECT_TRUE(sentencia.startsWith(QLatin1String("SELECT TOP 1000 ")));
}

// SELECT must be the first whole word, in any case and after optional blanks, and a tab is enough
// to end it. TA_SELECTORES, V_SELECT and SELECTORES are therefore table names.
TEST(CondicionBusqueda, SentenciaEntera)
{
    const std::pair<const char*, bool> casos[] = {{"SELECT 1", true},         {"  select a from b", true},
                                                  {"TA_SELECTORES", false},   {"V_SELECT", false},
                                                  {"SELECTORES", false},      {"Select\tx from y", true}};
    for (const auto& [texto, es] : casos)
        EXPECT_EQ(EsSentenciaSelect(QString::fromLatin1(texto)), es) << texto;
}

// The condition has to go inside the outer sentence, before its GROUP BY or ORDER BY. It is joined
// with AND if that sentence already has a WHERE and starts one if not.
TEST(CondicionBusqueda, LaCondicionRecortaTodasLasFilas)
{
    // AND binds tighter than OR. Without the added parentheses, X = 1 OR Y = 2 AND c would let
    // through every row with X = 1, whether it meets c or not.
    const Caso casos[] = {
        {"SELECT A FROM T ORDER BY A", "", "", "SELECT A FROM T  WHERE c ORDER BY A", "", ""},
        {"SELECT A FROM T", "", "", "SELECT A FROM T WHERE c ", "", ""},
        {"SELECT A FROM T WHERE X = 1 ORDER BY A", "", "", "SELECT A FROM T WHERE X = 1  AND c ORDER BY A", "", ""},
        // GROUP BY y lo que sigue quedan detrás.
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A", "", "",
         "SELECT A, COUNT(*) FROM T  WHERE c GROUP BY A ORDER BY A", "", ""},
        // Un "where" o un "order by" de una sub-consulta, un literal o un nombre no cuentan.
        {"SELECT A, (SELECT TOP 1 B FROM U WHERE U.X = T.X ORDER BY B) AS C FROM T", "", "",
         "SELECT A, (SELECT TOP 1 B FROM U WHERE U.X = T.X ORDER BY B) AS C FROM T WHERE c ", "", ""},
        {"SELECT NOWHERE, 'where' FROM T", "", "", "SELECT NOWHERE, 'where' FROM T WHERE c ", "", ""},
        // Un OR existente conserva su sentido.
        {"SELECT A FROM T WHERE X = 1 OR Y = 2 ORDER BY A", "", "",
         "SELECT A FROM T WHERE (X = 1 OR Y = 2)  AND c ORDER BY A", "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AgregarCondicionBusqueda(QString::fromUtf8(c.sql), QStringLiteral("c"), QStringLiteral("AND"),
                                           QStringLiteral("WHERE")),
                  QString::fromUtf8(c.sentencia))
            << c.sql;
    // The apostrophe is doubled so that it does not end the literal, and the result already
    // includes its outer quotes. The percent sign is left alone and still works as a wildcard in a
    // LIKE.
    EXPECT_EQ(LiteralSQL(QStringLiteral("O'Brien%")), QStringLiteral("'O''Brien%'"));
}
